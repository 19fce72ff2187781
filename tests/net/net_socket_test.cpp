// TCP sockets and socket listeners on the loopback of the test network, with socat, nc and
// plain system sockets as peers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/zyrstring.h"
#include "network/cnetworklistener.h"
#include "network/zyrsocket.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/packet_capture.h"
#include "support/take_text.h"
#include "support/temp_folder.h"
#include "tcp_peer.h"
#include "zyr.h"

namespace {

using zyrtest::Take;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zyrtest::TcpPeer;

// The log is a member, so it collects from before SetUp until the fixture is destroyed, with a
// fresh list for each test. The waiting helpers do not fail by themselves when time runs out: they
// return the last state seen, and the caller must check it.
class NetSocketTest : public zyrtest::NetTest {
 protected:
  // Waits until the socket's connect has ended one way or the other.
  static int WaitConnected(uint32_t id) {
    // The state is 0 while connecting, 1 once connected and -1 after a failure or an end, so a
    // result of 0 here means that the 30 s ran out.
    const auto end = Clock::now() + 30s;
    while (zyr::GetSocketConnected(id) == 0 && Clock::now() < end) std::this_thread::sleep_for(5ms);
    return zyr::GetSocketConnected(id);
  }
  // Waits for the listener's next connection; 0 when none comes.
  static uint32_t WaitListenerConnection(uint32_t listener) {
    uint32_t socket = 0;
    // The pause is the loop's step, so the listener is asked at once the first time and a waiting
    // connection costs one pause at most.
    for (auto end = Clock::now() + 30s; !socket && Clock::now() < end; std::this_thread::sleep_for(5ms))
      socket = zyr::GetSocketListenerConnection(listener);
    return socket;
  }
  // Gives the count really waiting, which can be below the wanted one after a time-out or above
  // it, so the tests compare the result exactly.
  static uint32_t WaitAvailable(uint32_t id, uint32_t bytes) {
    const auto end = Clock::now() + 30s;
    while (zyr::GetSocketBytesAvailable(id) < bytes && Clock::now() < end) std::this_thread::sleep_for(5ms);
    return zyr::GetSocketBytesAvailable(id);
  }
  zyrtest::ReportLog log;
};

TEST_F(NetSocketTest, AStringGoesOutAsItsLengthAndBytes) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "zyr_socat_received";
  std::filesystem::remove(file);
  zyrtest::ChildProcess socat({"socat", "-u", "TCP-LISTEN:46001,reuseaddr,fork,bind=127.0.0.1",
                               "OPEN:" + file.string() + ",creat,append"});
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", 46001));
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46001, 3000);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(WaitConnected(id), 1);
  EXPECT_EQ(zyr::SendSocketString(id, "abc"), 1);
  // 4 bytes of length and 3 of text are counted as waiting in the send buffer, since nothing has
  // been flushed yet.
  EXPECT_EQ(zyr::GetSocketPtr(id)->GetSendCount(), 7u);
  EXPECT_EQ(zyr::FlushSocket(id), 1);
  zyr::DeleteSocket(id);
  std::string bytes;
  // socat writes the file at its own pace, so it is read again from the start until the 7 bytes
  // are there.
  for (auto end = Clock::now() + 30s; bytes.size() < 7 && Clock::now() < end; std::this_thread::sleep_for(10ms)) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The length 7 is given because the text holds zero bytes, at which a plain conversion would
  // stop. The literal is split because a hex escape takes in every hex digit that follows, so
  // "abc" would otherwise become part of the last \x00.
  EXPECT_EQ(bytes, std::string("\x03\x00\x00\x00" "abc", 7));
  std::filesystem::remove(file);
}

// 350 integers of 4 bytes fill the 1400-byte buffer, yet a full buffer is not sent by itself. The
// 351st finds no room, pushes the 1400 bytes out and then waits alone until the flush sends its 4
// bytes.
TEST_F(NetSocketTest, ValuesWaitInTheBufferUntilItIsFull) {
  TcpPeer peer(46002);
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46002, 3000);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(id), 1);
  for (int i = 0; i < 350; ++i) ASSERT_EQ(zyr::SendSocketInteger(id, i), 1);
  EXPECT_EQ(peer.Read().size(), 0u);
  EXPECT_EQ(zyr::SendSocketInteger(id, 350), 1);
  const std::string first = peer.Read();
  ASSERT_EQ(first.size(), 1400u);
  int32_t last;
  // Bytes 1396 to 1399 are the last integer of the first batch, number 349, which shows that 350
  // did not slip in.
  std::memcpy(&last, first.data() + 1396, 4);
  EXPECT_EQ(last, 349);
  EXPECT_EQ(zyr::FlushSocket(id), 1);
  EXPECT_EQ(peer.Read().size(), 4u);
  zyr::DeleteSocket(id);
}

TEST_F(NetSocketTest, LargeDataGoesStraightOutInWholePiecesAndTheRestWaits) {
  TcpPeer peer(46003);
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46003, 3000);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(id), 1);
  std::string data(3000, 0);
  // The pattern repeats every 256 bytes and 1400 is no multiple of that, so a piece sent twice or
  // in the wrong order would not compare equal.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  zyr::ZYRSocket* socket = zyr::GetSocketPtr(id);
  // 3000 bytes are two pieces of 1400 and a rest of 200. The 2800 go out without a flush, the 200
  // stay in the send buffer.
  EXPECT_TRUE(socket->SendData(data.data(), 3000));
  EXPECT_EQ(peer.Read(), data.substr(0, 2800));
  EXPECT_EQ(socket->GetSendCount(), 200u);
  // 2800 / 3000 is 93.33 percent, and the progress drops the fraction.
  EXPECT_EQ(socket->GetProgress(), 93.0f);  // 2800 of 3000
  EXPECT_TRUE(socket->Flush());
  EXPECT_EQ(peer.Read(), data.substr(2800));
  zyr::DeleteSocket(id);
}

TEST_F(NetSocketTest, AGrownBufferKeepsWhatBothSidesHoldAndWaitsUntilItIsFull) {
  TcpPeer peer(46013);
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46013, 3000);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(id), 1);
  zyr::ZYRSocket* socket = zyr::GetSocketPtr(id);
  // Puts 12 bytes into the send buffer, so that the resize below has unsent data to carry over as
  // well as the unread 8 on the receiving side.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(zyr::SendSocketInteger(id, i), 1);
  const int32_t incoming[2] = {7, 8};
  peer.Send(std::string(reinterpret_cast<const char*>(incoming), sizeof incoming));
  ASSERT_EQ(WaitAvailable(id, 8), 8u);
  EXPECT_EQ(zyr::GetSocketInteger(id), 7);  // the 8 waits in the receive buffer

  socket->SetBufferSize(1u << 16);
  // Together with the first three these make 353 integers, 1412 bytes: more than the old 1400 but
  // far below the new 65536. Nothing may therefore reach the peer before the flush.
  for (int i = 3; i < 353; ++i) ASSERT_EQ(zyr::SendSocketInteger(id, i), 1);
  EXPECT_EQ(peer.Read().size(), 0u);
  EXPECT_EQ(socket->GetSendCount(), 1412u);
  EXPECT_TRUE(socket->Flush());
  const std::string sent = peer.Read();
  ASSERT_EQ(sent.size(), 1412u);
  for (int i = 0; i < 353; ++i) {
    int32_t value;
    std::memcpy(&value, sent.data() + 4 * i, 4);
    ASSERT_EQ(value, i);
  }
  // The 8 received before the resize is still there in full, and after it is read no byte is left
  // over.
  EXPECT_TRUE(socket->HasBytes(4));
  EXPECT_EQ(zyr::GetSocketInteger(id), 8);
  EXPECT_FALSE(socket->HasBytes(1));
  zyr::DeleteSocket(id);
}

TEST_F(NetSocketTest, TypedReadsWaitForTheirWholeValue) {
  TcpPeer peer(46004);
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46004, 3000);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(id), 1);
  // Three of an integer's four bytes. Neither the integer nor the string, which needs a 4-byte
  // length first, can be read, and both attempts leave the 3 bytes where they are. A result of 0
  // or an empty string therefore does not show by itself that a value was read.
  peer.Send(std::string("\x2A\x00\x00", 3));
  ASSERT_EQ(WaitAvailable(id, 3), 3u);
  EXPECT_EQ(zyr::GetSocketInteger(id), 0);
  EXPECT_EQ(Take(zyr::GetSocketString(id)), "");
  EXPECT_EQ(zyr::GetSocketBytesAvailable(id), 3u);
  // The zero completes the integer 2A 00 00 00, lowest byte first, which is 42. The FF behind it
  // comes back as -1 because socket bytes are signed, unlike the bytes of a network message.
  peer.Send(std::string("\x00\xFF", 2));
  ASSERT_EQ(WaitAvailable(id, 5), 5u);
  EXPECT_EQ(zyr::GetSocketInteger(id), 42);
  EXPECT_EQ(zyr::GetSocketByte(id), -1);
  EXPECT_EQ(zyr::GetSocketByte(id), 0);  // nothing waits
  zyr::DeleteSocket(id);
}

TEST_F(NetSocketTest, AnOverlongStringLengthEndsTheConnection) {
  TcpPeer peer(46006);
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46006, 3000);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(id), 1);
  // Lowest byte first this is 0x00100001, one more than the limit of 1048576. No text follows, so
  // the refusal rests on the length alone and does not wait for the bytes it announces.
  peer.Send(std::string("\x01\x00\x10\x00", 4));  // 1,048,577 bytes
  ASSERT_EQ(WaitAvailable(id, 4), 4u);
  zyr::ZYRString text;
  EXPECT_EQ(zyr::GetSocketPtr(id)->RecvString(text), -1);
  EXPECT_TRUE(log.Has("Received string of 1048577 bytes exceeds the limit of 1048576 bytes"));
  EXPECT_EQ(zyr::GetSocketConnected(id), -1);
  EXPECT_EQ(peer.Read(), "");  // the peer sees the connection end
  zyr::DeleteSocket(id);
}

// A close by the peer is a normal end, not an error: the state becomes -1, later sends return 0
// and the log stays empty.
TEST_F(NetSocketTest, APeersCloseEndsTheSocket) {
  zyrtest::ChildProcess nc({"nc", "-l", "127.0.0.1", "46007"});
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", 46007));
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46007, 3000);
  ASSERT_EQ(WaitConnected(id), 1);
  EXPECT_EQ(Take(zyr::GetSocketRemoteIP(id)), "127.0.0.1");
  // nc has to end in the middle of the test, so its destructor is called by hand. The object made
  // in its place gives the automatic destructor at the end of the scope something valid to
  // destroy; without it the same object would be destroyed twice.
  nc.~ChildProcess();
  new (&nc) zyrtest::ChildProcess({"true"});
  EXPECT_EQ(zyr::GetSocketPtr(id)->RecvInt(), 0);
  EXPECT_EQ(zyr::GetSocketConnected(id), -1);
  EXPECT_EQ(zyr::SendSocketInteger(id, 1), 0);  // ended: no message
  EXPECT_TRUE(log.All().empty()) << testing::PrintToString(log.All());
  zyr::DeleteSocket(id);
}

// The connection attempts (SYN segments) to a loopback port from the counter's making on.
class SynCounter {
 public:
  // The capture is a member and starts with the counter, so make the counter before the connect it
  // is to observe.
  explicit SynCounter(int port) : port_(port) {}
  // The send times in seconds of the attempts so far.
  std::vector<double> Times() {
    // New packets are added to the times kept from earlier calls, so the result covers the
    // counter's whole life.
    for (const zyrtest::PacketCapture::Packet& packet : capture_.Take()) {
      const uint8_t* tcp = packet.TransportHeader();
      // Byte 13 of the TCP header holds the flags. SYN without ACK picks the opening segment of an
      // attempt and leaves out a listener's SYN+ACK answer.
      if (packet.Transport() == IPPROTO_TCP && packet.DestinationPort() == port_ && (tcp[13] & (TH_SYN | TH_ACK)) == TH_SYN)
        times_.push_back(packet.time);
    }
    return times_;
  }
  int Count() { return int(Times().size()); }

 private:
  int port_;
  zyrtest::PacketCapture capture_;
  std::vector<double> times_;
};

TEST_F(NetSocketTest, ARefusedConnectIsRetriedEvery100MsUntilTheTimeOutLessATenth) {
  SynCounter attempts(46008);
  const auto start = Clock::now();
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46008, 1000);
  // ConnectSocket returns while the attempt is still running, so the state is 0 here and the
  // outcome must be waited for.
  EXPECT_EQ(zyr::GetSocketConnected(id), 0);
  EXPECT_EQ(WaitConnected(id), -1);
  // Given up only once its deadline, the time-out less a tenth, had passed.
  EXPECT_GE(Clock::now() - start, 900ms);
  EXPECT_TRUE(log.Has("Failed to connect to 127.0.0.1"));
  // Retried every 100 ms by the capture's own clock: no gap shorter (less a millisecond for
  // that clock), so at most 10 attempts fit before the deadline, and most gaps not much longer.
  const std::vector<double> times = attempts.Times();
  // Needed before the median below: with fewer than two attempts there would be no gap, and the
  // code would read from an empty list.
  ASSERT_GE(times.size(), 2u);
  EXPECT_LE(times.size(), 10u);
  std::vector<double> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_GE(gaps[i], 0.099) << "after attempt " << i;
  // This finds the median and reorders the gaps, so it must come after the loop that names them by
  // attempt. The median lets a few slow gaps on a busy machine pass, where a limit on the largest
  // would fail.
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  EXPECT_LT(gaps[gaps.size() / 2], 0.15);
  zyr::DeleteSocket(id);
}

// The deadline is 100 ms less a tenth, so 90 ms. The first retry would come after 100 ms, too
// late, which leaves the one attempt.
TEST_F(NetSocketTest, ABlockingConnectWithTimeOut100MakesOneAttempt) {
  SynCounter attempts(46009);
  zyr::ZYRSocket socket;
  EXPECT_FALSE(socket.Connect("127.0.0.1", 46009, 100));
  EXPECT_EQ(attempts.Count(), 1);
  EXPECT_TRUE(log.Has("Failed to connect to 127.0.0.1"));
  EXPECT_TRUE(socket.HasEnded());
}

// A loopback listener whose accept queue is full drops every further connection attempt: a
// connect to it waits until its time-out watcher closes it.
TEST_F(NetSocketTest, TimeOut0FiresTheWatcherAtOnce) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(46010);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int queued = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // On Linux a backlog of 0 still lets one connection wait. The connect below takes that place and
  // is never accepted, so the queue stays full for the rest of the test.
  ASSERT_EQ(listen(listener, 0), 0);
  ASSERT_EQ(connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // Each connect with time-out 0 has failed while one begun before it with 2 s still waits.
  const std::function<bool()> timeOut0Fails[] = {
      [] {
        // The first case goes through the background connect and its ID, the second through the
        // blocking call, so both ways of connecting are held to the same time-out.
        const uint32_t id = zyr::ConnectSocket("127.0.0.1", 46010, 0);
        const int state = WaitConnected(id);
        zyr::DeleteSocket(id);
        return state == -1;
      },
      [] {
        zyr::ZYRSocket blocking;
        return !blocking.Connect("127.0.0.1", 46010, 0);
      },
  };
  for (const std::function<bool()>& fails : timeOut0Fails) {
    // Without this the second round could pass on the report left by the first.
    log.Clear();
    zyr::ZYRSocket longer;
    ASSERT_TRUE(longer.ConnectASync("127.0.0.1", 46010, 2000));
    EXPECT_TRUE(fails());
    // The longer connect started first and still waits, so the failure came from the time-out of 0
    // and not from the network refusing the connection.
    EXPECT_TRUE(longer.IsConnecting());
    EXPECT_TRUE(log.Has("Socket Timeout Exceeded"));
    longer.Close();  // its connect call returns at once
  }
  close(queued);
  close(listener);
}

TEST_F(NetSocketTest, DeletingASocketThatStillConnectsEndsItsThreads) {
  // The connect call under way finishes first (the address is unanswered for about 3 s).
  const uint32_t id = zyr::ConnectSocket("192.0.2.77", 46011, 3000);
  // Gives the background connect time to get under way, so that the delete meets it in the middle
  // of its call.
  std::this_thread::sleep_for(50ms);
  zyr::DeleteSocket(id);
  EXPECT_EQ(zyr::GetSocketExists(id), 0);
}

TEST_F(NetSocketTest, MisuseIsReported) {
  // ID 0 is refused because the form of ConnectSocket that picks its own ID returns 0 for failure.
  // This form takes the ID from the caller and returns 1 or 0.
  EXPECT_EQ(zyr::ConnectSocket(0, "127.0.0.1", 1, 100), 0);
  TcpPeer peer(46012);
  EXPECT_EQ(zyr::ConnectSocket(7, "127.0.0.1", 46012, 3000), 1);
  EXPECT_EQ(zyr::ConnectSocket(7, "127.0.0.1", 46012, 3000), 0);
  ASSERT_TRUE(peer.Accept());
  ASSERT_EQ(WaitConnected(7), 1);
  zyr::ZYRSocket unconnected;
  EXPECT_FALSE(unconnected.SendInt(1));
  zyr::ZYRString text;
  EXPECT_EQ(unconnected.RecvString(text), -1);
  // A connect on a connected socket is refused before it touches the connection, so the state
  // below is still 1.
  EXPECT_FALSE(zyr::GetSocketPtr(7)->Connect("127.0.0.1", 46012, 100));
  EXPECT_EQ(zyr::GetSocketConnected(7), 1);
  zyr::DeleteSocket(7);
  zyr::DeleteSocket(7);  // silent
  EXPECT_EQ(zyr::GetSocketInteger(7), 0);
  // The whole log is compared, so this also fixes the order of the reports and shows that the
  // second delete added none.
  EXPECT_EQ(log.All(), (std::vector<std::string>{
                           "Failed to create socket, socket ID must be greater than 0",
                           "Failed to create socket, a socket with ID 7 already exists",
                           "Tried to send int on an unconnected socket",
                           "Tried to receive string on an unconnected socket",
                           "Failed to connect socket to 127.0.0.1, socket is already connected to 127.0.0.1, you must "
                           "close a socket before connecting it again.",
                           "Failed to get socket integer, socket ID 7 does not exist",
                       }));
}

// A plain blocking connect. The caller owns the returned descriptor and must close it; on failure
// it is closed here and -1 returned. Pass localPort with AF_INET only, as the own address is read
// into an IPv4 structure.
int ConnectRaw(int family, const char* ip, int port, int* localPort = nullptr) {
  const int fd = socket(family, SOCK_STREAM, 0);
  sockaddr_storage address{};
  socklen_t length;
  if (family == AF_INET) {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
    in4->sin_family = AF_INET;
    in4->sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, ip, &in4->sin_addr);
    length = sizeof *in4;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(uint16_t(port));
    inet_pton(AF_INET6, ip, &in6->sin6_addr);
    length = sizeof *in6;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  if (localPort) {
    sockaddr_in own{};
    socklen_t size = sizeof own;
    getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size);
    *localPort = ntohs(own.sin_port);
  }
  return fd;
}

TEST_F(NetSocketTest, ListenersHandOutTheNewestConnectionFirst) {
  const uint32_t id = zyr::CreateSocketListener("anyip4", 46020);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(zyr::GetSocketListenerConnection(id), 0u);
  // The kernel picks each client's own port, and the listening side sees it as the remote port.
  // That is how the accepted sockets are told apart below.
  int olderPort = 0, newerPort = 0;
  const int older = ConnectRaw(AF_INET, "127.0.0.1", 46020, &olderPort);
  const int newer = ConnectRaw(AF_INET, "127.0.0.1", 46020, &newerPort);
  // The listener accepts in turn: once it has taken a later connection from the kernel, the
  // first two wait in its list. The later one comes out first or last.
  const int later = ConnectRaw(AF_INET, "127.0.0.1", 46020);
  ASSERT_TRUE(zyrtest::WaitForAccepted(46020, 3));
  const std::vector<uint32_t> sockets = {WaitListenerConnection(id), WaitListenerConnection(id),
                                         WaitListenerConnection(id)};
  // Stops the test when a connection is missing, since the loop below uses the socket behind each
  // ID without checking the pointer.
  ASSERT_EQ(std::count(sockets.begin(), sockets.end(), 0u), 0);
  std::vector<int> order;
  uint32_t first = 0;
  for (uint32_t socket : sockets) {
    const int port = int(zyr::GetSocketPtr(socket)->GetRemotePort());
    // Keeps the two ports whose order is certain and leaves out the later connection, wherever it
    // came in the list.
    if (port == olderPort || port == newerPort) order.push_back(port);
    if (port == newerPort) first = socket;
  }
  EXPECT_EQ(order, (std::vector<int>{newerPort, olderPort}));
  ASSERT_NE(first, 0u);
  EXPECT_EQ(Take(zyr::GetSocketRemoteIP(first)), "127.0.0.1");
  EXPECT_EQ(zyr::GetSocketConnected(first), 1);
  EXPECT_EQ(zyr::SendSocketString(first, "hi"), 1);
  EXPECT_EQ(zyr::FlushSocket(first), 1);
  char bytes[6];
  // MSG_WAITALL blocks until all 6 bytes have come, 4 of length and 2 of text, even if they arrive
  // in parts.
  EXPECT_EQ(recv(newer, bytes, 6, MSG_WAITALL), 6);
  EXPECT_EQ(std::memcmp(bytes, "\x02\x00\x00\x00hi", 6), 0);
  for (uint32_t socket : sockets) zyr::DeleteSocket(socket);
  // A connection not yet taken goes with its listener.
  const int untaken = ConnectRaw(AF_INET, "127.0.0.1", 46020);
  ASSERT_TRUE(zyrtest::WaitForAccepted(46020, 1));
  zyr::DeleteSocketListener(id);
  // A result of 0 is an orderly end of the stream, so the connection was closed along with the
  // listener.
  EXPECT_EQ(recv(untaken, bytes, 1, 0), 0);
  for (int fd : {older, newer, later, untaken}) close(fd);
}

TEST_F(NetSocketTest, AnIPv6ListenerTakesIPv6Only) {
  const uint32_t id = zyr::CreateSocketListener("anyip6", 46021);
  ASSERT_NE(id, 0u);
  // On Linux an IPv6 socket bound to any address can also take IPv4 connections unless it is
  // limited to IPv6. The refusal here shows that this listener is limited.
  EXPECT_EQ(ConnectRaw(AF_INET, "127.0.0.1", 46021), -1);
  const int fd = ConnectRaw(AF_INET6, "::1", 46021);
  ASSERT_GE(fd, 0);
  const uint32_t socket = WaitListenerConnection(id);
  ASSERT_NE(socket, 0u);
  EXPECT_EQ(Take(zyr::GetSocketRemoteIP(socket)), "::1");
  close(fd);
  zyr::DeleteSocket(socket);
  zyr::DeleteSocketListener(id);
}

TEST_F(NetSocketTest, ASecondListenNamesBothPortsAndKeepsTheFirst) {
  zyr::cNetworkListener listener;
  EXPECT_EQ(listener.AcceptConnections(46022), 1);
  EXPECT_EQ(listener.AcceptConnections(46023), 0);
  EXPECT_TRUE(log.Has("Failed to listen on port 46023, this socket is already listening on port 46022"));
  // The refused second call must not disturb the first port, so a connection to 46022 still has to
  // succeed.
  const int fd = ConnectRaw(AF_INET, "127.0.0.1", 46022);
  EXPECT_GE(fd, 0);
  close(fd);
  // A bound port refuses a second listener, which is not registered.
  EXPECT_EQ(zyr::CreateSocketListener(9, "127.0.0.1", 46022), 0);
  EXPECT_TRUE(log.Has("Failed to bind listening socket"));
  // The same ID works now, which shows that the failed bind left no entry behind. The next call
  // uses a free port, so its refusal can come from the ID alone.
  EXPECT_EQ(zyr::CreateSocketListener(9, "127.0.0.1", 46024), 1);
  EXPECT_EQ(zyr::CreateSocketListener(9, "127.0.0.1", 46025), 0);
  EXPECT_TRUE(log.Has("Failed to create socket listener, a listener with ID 9 already exists"));
  zyr::DeleteSocketListener(9);
}

}  // namespace
