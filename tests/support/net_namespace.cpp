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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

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

// True when a table of the namespace's TCP sockets holds one listening on the port, bound to the
// address (in the table's hexadecimal form) or to every address.
bool Listening(const char* table, const std::string& address, int port) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const size_t colon = local.find(':');
    if (state != "0A" || colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    const std::string bound = local.substr(0, colon);
    if (bound == address || bound.find_first_not_of('0') == std::string::npos) return true;
  }
  return false;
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
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (Listening("/proc/thread-self/net/tcp", bound, port) || Listening("/proc/thread-self/net/tcp6", bound, port))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace zyrtest
