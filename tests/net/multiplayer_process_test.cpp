// Multiplayer networks across processes: a host and clients, each a small engine program driven
// line by line (or the test's own client), inside the test network; a host stopped by a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "net_announcements.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kProcessPort = 47300;

// The engine program with its standard input and output as pipes; killed when the object goes.
class Program {
 public:
  Program() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(ZYR_MULTIPLAYER_PROGRAM, ZYR_MULTIPLAYER_PROGRAM, nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Program() {
    if (to_) fclose(to_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (from_) fclose(from_);
  }
  // One command and its answer line.
  std::string operator()(const std::string& command) {
    fprintf(to_, "%s\n", command.c_str());
    fflush(to_);
    char line[4096] = {};
    if (!fgets(line, sizeof line, from_)) return "<ended>";
    std::string answer = line;
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
  }
  // Repeats the command until it answers expected, for up to limit.
  bool Until(const std::string& command, const std::string& expected, std::chrono::milliseconds limit = 30s) {
    for (auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(20ms))
      if ((*this)(command) == expected) return true;
    return false;
  }
  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

class MultiplayerProcessTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork());
    zyrtest::ReadyForAnnouncements();
  }
};

TEST_F(MultiplayerProcessTest, AHostAndTwoClientsPlayOneGame) {
  Program decoy, host, first, second;
  ASSERT_NE(decoy("host Game wrong " + std::to_string(kProcessPort + 1)), "0");
  ASSERT_NE(host("host game host " + std::to_string(kProcessPort)), "0");
  host("seti lives 3 0");
  host("setf shot 5 1");

  // By name: "Game" is another network. By address: the same host.
  first("joinname game first");
  ASSERT_EQ(first("joined"), "2");
  EXPECT_TRUE(first.Until("clients", "2:first 1:host"));
  EXPECT_EQ(first("geti 1 lives"), "3");
  EXPECT_EQ(first("getf 1 shot"), "5");
  EXPECT_EQ(first("getf 1 shot"), "0");  // mode 1 reads once
  EXPECT_EQ(decoy("num"), "1");
  first("seti score 7 0");

  second("joinaddr 127.0.0.1 " + std::to_string(kProcessPort) + " second");
  ASSERT_EQ(second("joined"), "3");
  EXPECT_TRUE(second.Until("clients", "3:second 1:host 2:first"));
  EXPECT_TRUE(second.Until("geti 2 score", "7"));
  EXPECT_TRUE(first.Until("clients", "2:first 1:host 3:second"));

  // User messages, routed through the host.
  first("send 0 everyone");
  second("send 2 direct");
  host("send 3 private");
  EXPECT_EQ(host("messages 1"), "2:everyone");
  EXPECT_EQ(first("messages 1"), "3:direct");
  const std::string atSecond = second("messages 2");
  EXPECT_TRUE(atSecond == "2:everyone 1:private" || atSecond == "1:private 2:everyone") << atSecond;
  EXPECT_EQ(first("messages 0"), "");

  // Kick the first; after it is gone, delete it.
  host("kick 2");
  EXPECT_TRUE(first.Until("active", "0"));
  EXPECT_TRUE(second.Until("disconnected 2", "1"));
  host("delete 2");
  EXPECT_TRUE(host.Until("num", "2"));

  // Closing the host ends the client, which marks the others disconnected.
  host("close");
  EXPECT_TRUE(second.Until("active", "0"));
  EXPECT_EQ(second("disconnected 1"), "1");
}

TEST_F(MultiplayerProcessTest, AJoinWhileTheHostIsStoppedIsReportedAndNeverAdopted) {
  zyrtest::ReportLog log;
  Program host, other;
  ASSERT_NE(host("host game host " + std::to_string(kProcessPort)), "0");
  // The system takes the connection and the name; the stopped host answers nothing in time.
  kill(host.Pid(), SIGSTOP);
  const uint32_t late = zyr::JoinNetwork("127.0.0.1", kProcessPort, "late");
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::IsNetworkActive(late) == 0; }));
  EXPECT_TRUE(log.Has("Failed to join network, the host did not complete the handshake"));
  kill(host.Pid(), SIGCONT);
  other("joinaddr 127.0.0.1 " + std::to_string(kProcessPort) + " other");
  EXPECT_EQ(other("joined"), "2");
  // Once the host reads the honest client's message it has taken in every earlier connection.
  other("send 1 hello");
  EXPECT_EQ(host("messages 1"), "2:hello");
  EXPECT_EQ(host("clients"), "1:host 2:other");
  zyr::CloseNetwork(late);
}

// Slow: the host's ping time-out and the client's keep-alive time-out are 20 s. The host and
// the client that see them are this program's, so that their reports are seen.
TEST_F(MultiplayerProcessTest, SlowAStoppedPeerIsDroppedAfterThePingTimeOutWithAReport) {
  zyrtest::ReportLog log;
  const uint32_t host = zyr::HostNetwork("game", "host", kProcessPort);
  zyr::SetNetworkLatency(host, 1);
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kProcessPort));
  Program stopped, other, stoppedHost;
  stopped("joinaddr 127.0.0.1 " + std::to_string(kProcessPort) + " stopped");
  ASSERT_EQ(stopped("joined"), "2");
  other("joinaddr 127.0.0.1 " + std::to_string(kProcessPort) + " other");
  ASSERT_EQ(other("joined"), "3");
  ASSERT_NE(stoppedHost("host game host " + std::to_string(kProcessPort + 1)), "0");
  const uint32_t client = zyr::JoinNetwork("127.0.0.1", kProcessPort + 1, "client");
  zyr::SetNetworkLatency(client, 1);
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(client) == 2; }));
  kill(stopped.Pid(), SIGSTOP);
  kill(stoppedHost.Pid(), SIGSTOP);
  const auto start = Clock::now();
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientDisconnected(host, 2) == 1; }));
  EXPECT_GT(Clock::now() - start, 17s);
  EXPECT_TRUE(other.Until("disconnected 2", "1"));
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::IsNetworkActive(client) == 0; }));
  EXPECT_TRUE(log.Has("Closed the network connection to 127.0.0.1, it answered no ping for 20 s"));
  EXPECT_TRUE(log.Has("Closed the network connection to 127.0.0.1, it answered no keep-alive for 20 s"));
  kill(stopped.Pid(), SIGCONT);
  kill(stoppedHost.Pid(), SIGCONT);
  zyr::CloseNetwork(client);
  zyr::CloseNetwork(host);
}

}  // namespace
