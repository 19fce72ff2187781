#include "support/net_namespace.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/wait_until.h"

extern char** environ;

namespace zyrtest {
namespace {

constexpr const char* kInterface = "zyrtest0";

// The namespace the program started in, taken before it leaves it.
ino_t startNamespace = 0;

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// 0 when it cannot be read (PID 1 may belong to someone else).
ino_t NamespaceOf(const char* process) {
  struct stat info {};
  return stat((std::string("/proc/") + process + "/ns/net").c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string MakeTestNetwork() {
  if (geteuid() != 0) return "the net tests need root to make a network namespace";
  startNamespace = NamespaceOf("thread-self");
  if (unshare(CLONE_NEWNET) != 0) return "unshare(CLONE_NEWNET) failed";
  // The kernel may lack the dummy driver (containers): a veth pair is the same for the tests.
  const bool made = Run(std::string("ip link add ") + kInterface + " type dummy") ||
                    Run(std::string("ip link add ") + kInterface + " type veth peer name zyrtest1 && ip link set zyrtest1 up");
  if (!made) return "cannot make the test interface";
  if (!Run("ip link set lo up") || !Run(std::string("ip link set ") + kInterface + " up") ||
      !Run(std::string("ip addr add 192.0.2.1/24 dev ") + kInterface) ||
      !Run(std::string("ip -6 addr add 2001:db8::1/64 dev ") + kInterface + " nodad"))
    return "cannot set up the test interface";
  if (!InTestNetwork()) return "the namespace could not be verified";
  return "";
}

// A TCP socket of the namespace as the kernel's tables list it.
struct TcpEntry {
  std::string address;  // the local address in the table's hexadecimal form
  int port;
  std::string state;    // "0A" listening, "01" established
  long waiting;         // of a listening socket: the connections queued for its accept
};

std::vector<TcpEntry> TcpTable() {
  std::vector<TcpEntry> entries;
  for (const char* table : {"/proc/thread-self/net/tcp", "/proc/thread-self/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues;
      fields >> slot >> local >> remote >> state >> queues;
      const size_t colon = local.find(':'), queue = queues.find(':');
      if (colon == std::string::npos || queue == std::string::npos) continue;
      entries.push_back({local.substr(0, colon), std::stoi(local.substr(colon + 1), nullptr, 16), state,
                         std::stol(queues.substr(queue + 1), nullptr, 16)});
    }
  }
  return entries;
}

}  // namespace

const std::string& EnterTestNetwork() {
  static const std::string why = MakeTestNetwork();
  return why;
}

bool InTestNetwork() {
  const ino_t own = NamespaceOf("thread-self");
  return own && own != startNamespace && own != NamespaceOf("1") && if_nametoindex(kInterface) != 0;
}

void NetTest::SetUp() {
  const std::string& why = EnterTestNetwork();
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(InTestNetwork());
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // Servers only ever start inside the namespace.
  if (!InTestNetwork()) return;
  // A server must not outlive a test program that crashed: it dies with its parent thread.
  std::vector<char*> args = {const_cast<char*>("setpriv"), const_cast<char*>("--pdeathsig"), const_cast<char*>("KILL")};
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0) pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

bool WaitForListener(const char* address, int port) {
  in_addr target{};
  inet_pton(AF_INET, address, &target);
  char bound[9];
  std::snprintf(bound, sizeof bound, "%08X", target.s_addr);  // as the kernel's table writes it
  return WaitUntil([&] {
    for (const TcpEntry& entry : TcpTable())
      if (entry.state == "0A" && entry.port == port &&
          (entry.address == bound || entry.address.find_first_not_of('0') == std::string::npos))
        return true;
    return false;
  });
}

bool WaitForAccepted(int port, int connections) {
  return WaitUntil([&] {
    int established = 0;
    long waiting = 0;
    for (const TcpEntry& entry : TcpTable()) {
      if (entry.port != port) continue;
      if (entry.state == "01") ++established;
      if (entry.state == "0A") waiting += entry.waiting;
    }
    return established == connections && waiting == 0;
  });
}

}  // namespace zyrtest
