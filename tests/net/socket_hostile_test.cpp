// Socket commands and listeners against slow and hostile peers: a string is read whole or the
// connection ends, a command waits on a peer that sends part of a string or reads slowly or not
// at all only within its bound, and a listener that cannot accept backs off.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/cnetworklistener.h"
#include "network/zyrsocket.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/take_text.h"
#include "support/wait_until.h"
#include "tcp_peer.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;
using zyrtest::TcpPeer;


// Closes the peer's connection if the test has not finished within 60 s, so that a command
// stuck on the peer returns; fired() tells whether it had to.
class Watchdog {
 public:
  explicit Watchdog(TcpPeer& peer)
      : m_thread([this, &peer] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, 60s, [this] { return m_finished; })) {
            m_fired = true;
            peer.Close();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
  }
  bool fired() const { return m_fired; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::atomic<bool> m_fired{false};
  std::thread m_thread;
};

uint32_t ConnectTo(TcpPeer& peer, int port) {
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", port, 3000);
  EXPECT_TRUE(peer.Accept());
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetSocketConnected(id) != 0; }));
  return id;
}

// A socket connected to a peer on the port, guarded by a watchdog, deleted at the end.
struct PeerConnection {
  explicit PeerConnection(int port) : peer(port), id(ConnectTo(peer, port)), watchdog(peer) {}
  ~PeerConnection() { zyr::DeleteSocket(id); }
  TcpPeer peer;
  const uint32_t id;
  Watchdog watchdog;
};

class SocketHostileTest : public zyrtest::NetTest {
 protected:
  // The command came back by itself, not through the watchdog, and ended the connection with
  // the report.
  void ExpectEndedWith(const PeerConnection& connection, const std::string& report) {
    EXPECT_FALSE(connection.watchdog.fired());
    EXPECT_EQ(zyr::GetSocketConnected(connection.id), -1);
    EXPECT_TRUE(log.Has(report));
  }
  zyrtest::ReportLog log;
};

// The frame of a program that reads a string and then an integer once 4 bytes wait.
TEST_F(SocketHostileTest, AStringThatArrivesInPiecesIsReadWholeBeforeTheValueAfterIt) {
  PeerConnection link(46101);
  // The length and the text up to the middle of a character; the rest and the integer 100 ms later.
  link.peer.Send(std::string("\x03\0\0\0" "a\xC3", 6));
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetSocketBytesAvailable(link.id) >= 4; }));
  std::thread rest([&] {
    std::this_thread::sleep_for(100ms);
    link.peer.Send(std::string("\xA9" "\x2A\0\0\0", 5));
  });
  const std::string text = zyrtest::Take(zyr::GetSocketString(link.id));
  const int value = zyr::GetSocketInteger(link.id);
  rest.join();
  EXPECT_EQ(text, "a\xC3\xA9");
  EXPECT_EQ(value, 42);
  EXPECT_EQ(zyr::GetSocketConnected(link.id), 1);
  EXPECT_FALSE(link.watchdog.fired());
}

// However long the string it announces, a peer that goes silent inside it holds the read for the
// 2 s in which no byte arrives, not for the time its length would allow (34 s for 1 MB).
TEST_F(SocketHostileTest, APeerThatStallsInsideAStringEndsTheSocketWithAReport) {
  const struct {
    int port;
    std::string sent;
  } cases[] = {
      {46104, std::string("\x64\0\0\0abc", 7)},             // 100 bytes announced, 3 sent
      {46106, std::string("\0\0\x10\0" "0123456789", 14)},  // 1 MB announced, 10 sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent.size());
    log.Clear();
    PeerConnection link(c.port);
    link.peer.Send(c.sent);
    ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetSocketBytesAvailable(link.id) == c.sent.size(); }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zyrtest::Take(zyr::GetSocketString(link.id)), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    ExpectEndedWith(link, "Failed to receive socket string, 127.0.0.1 stopped sending");
    EXPECT_TRUE(link.peer.SeesEnd());
  }
}

TEST_F(SocketHostileTest, SendingToAPeerThatNeverReadsEndsTheSocketWithAReport) {
  PeerConnection link(46102);
  const std::string text(1396, 's');
  int sent = 0;
  while (sent < 100000 && zyr::SendSocketString(link.id, text.c_str()) == 1) ++sent;
  EXPECT_LT(sent, 100000);
  ExpectEndedWith(link, "Failed to send socket data, 127.0.0.1 stopped receiving");
}

// The TCP buffers of sockets made in the test's own network while it lives, restored after: a
// few kilobytes, so that a slow reader holds a sender back at once.
class SmallTcpBuffers {
 public:
  SmallTcpBuffers() {
    for (const char* name : kSettings) {
      std::getline(std::ifstream(name), m_saved.emplace_back());
      std::ofstream(name) << "4096 8192 16384";
    }
  }
  ~SmallTcpBuffers() {
    for (size_t i = 0; i < m_saved.size(); ++i) std::ofstream(kSettings[i]) << m_saved[i];
  }

 private:
  static constexpr const char* kSettings[] = {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"};
  std::vector<std::string> m_saved;
};

// A reader that keeps taking 1 KB every 100 ms, a third of the least rate a command allows:
// each send call makes progress, yet the command as a whole runs out of time.
TEST_F(SocketHostileTest, ASendCommandToASlowReaderEndsWithinItsBound) {
  const SmallTcpBuffers buffers;
  PeerConnection link(46105);
  std::atomic<bool> done{false};
  std::atomic<size_t> taken{0};
  std::thread reader([&] {
    for (; !done; std::this_thread::sleep_for(100ms)) taken += link.peer.ReadSome(1024).size();
  });
  const std::string text(192 * 1024, 's');
  EXPECT_EQ(zyr::SendSocketString(link.id, text.c_str()), 0);
  done = true;
  reader.join();
  EXPECT_GT(taken.load(), 0u);
  ExpectEndedWith(link, "Failed to send socket data, 127.0.0.1 stopped receiving");
}

TEST_F(SocketHostileTest, AListenerThatCannotAcceptBacksOffAndReportsOnce) {
  zyr::cNetworkListener listener;
  ASSERT_EQ(listener.AcceptConnections("127.0.0.1", 46103), 1);
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  // Every descriptor below a lowered limit in use: the connection waits in the backlog and
  // each accept fails.
  rlimit original{};
  getrlimit(RLIMIT_NOFILE, &original);
  rlimit lowered = original;
  lowered.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> filler;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) filler.push_back(fd);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(46103);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return log.Has("Failed to accept connection"); }));
  // A listener that spins reports again at once; one that backs off stays at one report.
  EXPECT_FALSE(zyrtest::WaitUntil([&] { return log.Count("Failed to accept connection") > 2; }, 2s));
  for (int fd : filler) close(fd);
  setrlimit(RLIMIT_NOFILE, &original);
  zyr::ZYRSocket* accepted = nullptr;
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return (accepted = listener.GetNewConnection()) != nullptr; }));
  delete accepted;
  close(client);
  EXPECT_LE(log.Count("Failed to accept connection"), 2);
}

}  // namespace
