// LAN announcements and UDP sockets inside the test network; a packet capture watches the test
// interface. Broadcast and multicast traffic never leaves the namespace: these tests refuse to
// run outside it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>
#include <thread>

#include "core/registries.h"
#include "network/broadcast.h"
#include "network/cnetworkmessage.h"
#include "network/udpsocket.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/packet_capture.h"
#include "support/take_text.h"
#include "zyr.h"

namespace {

using zyrtest::Take;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every test works with real sockets on the test interface, and the messages it receives are its
// own to delete.
class NetBroadcastTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    // The routing change below must not happen for a skipped test or outside the test network, so
    // both checks come first.
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork()) << "broadcasts run only inside the test network";
    // Limited broadcasts need a route; inside the namespace the test interface is the default.
    std::system("ip route replace default dev zyrtest0 >/dev/null 2>&1");
    // Link-local addresses serve as sources once the kernel's duplicate check has passed.
    for (int i = 0; i < 600 && std::system("ip -6 addr show tentative | grep -q inet6") == 0; ++i)
      std::this_thread::sleep_for(50ms);
  }
  // The next message of a broadcast or UDP listener within 30 s, or 0.
  static uint32_t WaitMessage(uint32_t (*get)(uint32_t), uint32_t listener) {
    // The getter is passed in, so that broadcast and UDP listeners share this loop. The caller
    // owns the message it gets and deletes it.
    for (auto end = Clock::now() + 30s; Clock::now() < end; std::this_thread::sleep_for(5ms))
      if (const uint32_t message = get(listener)) return message;
    return 0;
  }
  static zyr::cNetworkPacket Payload(const char* text) {
    zyr::cNetworkPacket packet;
    packet.AddString(text);
    return packet;
  }
  zyrtest::ReportLog log;
};

struct Datagram {
  // Seconds since the epoch, which makes it comparable with the system clock.
  double time;
  std::string destination;
};

// The captured UDP datagrams to the port.
std::vector<Datagram> DatagramsTo(const std::vector<zyrtest::PacketCapture::Packet>& packets, int port) {
  std::vector<Datagram> datagrams;
  for (const zyrtest::PacketCapture::Packet& packet : packets) {
    // Capturing sees everything on the interface, so other protocols and the traffic of other
    // ports are left out here.
    if (packet.Transport() != IPPROTO_UDP || packet.DestinationPort() != port) continue;
    char text[INET6_ADDRSTRLEN];
    // The bytes start at the IP header. The destination address lies at offset 16 in an IPv4
    // header, and in an IPv6 header at 24, behind 8 bytes of fields and the 16-byte source.
    inet_ntop(packet.ipv6 ? AF_INET6 : AF_INET, packet.bytes.data() + (packet.ipv6 ? 24 : 16), text, sizeof text);
    datagrams.push_back({packet.time, text});
  }
  return datagrams;
}

TEST_F(NetBroadcastTest, AnnouncementsReachBothListenersAndStopWithTheBroadcaster) {
  // Started before the broadcasters, so that their first datagrams are captured too.
  zyrtest::PacketCapture capture;
  const uint32_t listener4 = zyr::CreateBroadcastListener(45631);
  const uint32_t listener6 = zyr::CreateBroadcastListener("anyip6", 45632);
  ASSERT_NE(listener4, 0u);
  ASSERT_NE(listener6, 0u);
  const zyr::cNetworkPacket payload = Payload("game on");
  zyr::Broadcaster ipv4, ipv6;
  // The first argument chooses the family, 0 for IPv4 and 1 for IPv6. The last is the number of
  // datagrams, where 0 means to go on until Stop.
  ipv4.SetData(0, 45631, &payload, 1000, 0);
  ipv6.SetData(1, 45632, &payload, 1000, 0);
  ipv4.Start();
  ipv6.Start();

  const uint32_t message4 = WaitMessage(zyr::GetBroadcastMessage, listener4);
  ASSERT_NE(message4, 0u) << testing::PrintToString(log.All());
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(message4)), "game on");
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(message4)), "192.0.2.1");
  EXPECT_NE(zyr::GetNetworkMessageFromPort(message4), 0u);
  const uint32_t message6 = WaitMessage(zyr::GetBroadcastMessage, listener6);
  ASSERT_NE(message6, 0u) << testing::PrintToString(log.All());
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(message6)), "game on");
  // A result of 0 means that the text starts with the link-local prefix, since rfind from position
  // 0 can match nowhere else.
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(message6)).rfind("fe80:", 0), 0u);
  // The IPv6 listener takes no IPv4 traffic.
  while (const uint32_t more = zyr::GetBroadcastMessage(listener6)) {
    EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(more)).find('.'), std::string::npos);
    zyr::DeleteNetworkMessage(more);
  }

  // Both are told to stop before either is joined, so the two waits overlap.
  ipv4.Stop();
  ipv6.Stop();
  ipv4.Join();
  ipv6.Join();
  // Taken after both joins, when neither thread can send any more, so each datagram must carry an
  // earlier time. It is the system clock and not the steady one because the capture's times count
  // from the epoch.
  const double stopped = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::this_thread::sleep_for(2s);  // time for a datagram that the stop failed to prevent
  const std::vector<zyrtest::PacketCapture::Packet> captured = capture.Take();
  for (const auto& [port, destination] : {std::pair{45631, "255.255.255.255"}, std::pair{45632, "ff02::5a:5952"}}) {
    const std::vector<Datagram> datagrams = DatagramsTo(captured, port);
    // Without this the loop below would pass on an empty capture and prove nothing.
    EXPECT_FALSE(datagrams.empty()) << destination;
    for (const Datagram& datagram : datagrams) {
      EXPECT_EQ(datagram.destination, destination);
      EXPECT_LT(datagram.time, stopped) << "nothing goes out after the stop";
    }
  }
  for (uint32_t message : {message4, message6}) zyr::DeleteNetworkMessage(message);
  zyr::DeleteBroadcastListener(listener4);
  zyr::DeleteBroadcastListener(listener6);
}

TEST_F(NetBroadcastTest, PayloadsOfMoreThan512BytesAreRefused) {
  zyr::cNetworkPacket largest, tooLarge;
  // 128 integers of 4 bytes make exactly 512, the largest payload allowed; the copy with one more
  // byte has 513.
  for (int i = 0; i < 128; ++i) largest.AddInt(i);
  tooLarge.Copy(largest);
  tooLarge.AddByte(1);
  const uint32_t listener = zyr::CreateBroadcastListener(45631);
  zyr::Broadcaster broadcaster;
  broadcaster.SetData(0, 45631, &largest, 1000, 1);
  EXPECT_TRUE(log.All().empty());
  // The refused call leaves the earlier data in place, so the broadcaster started below still
  // sends the 512 bytes.
  broadcaster.SetData(0, 45631, &tooLarge, 1000, 1);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Attempted to broadcast more than 512 bytes"});
  broadcaster.Start();
  const uint32_t message = WaitMessage(zyr::GetBroadcastMessage, listener);
  ASSERT_NE(message, 0u);
  EXPECT_EQ(zyr::networkMessageRegistry.GetItem(message)->m_packet.GetSize(), 512u);
  zyr::DeleteNetworkMessage(message);
  zyr::DeleteBroadcastListener(listener);
}

// The broadcaster sleeps its interval, at least one second, after every datagram, and its sleep
// never ends early: the i-th datagram cannot arrive before i seconds, nor can the thread end
// before three. Those bounds hold however late this thread sees what happened.
TEST_F(NetBroadcastTest, IntervalsAreAtLeastOneSecondAndACountEndsTheThread) {
  const uint32_t listener = zyr::CreateBroadcastListener(45631);
  const zyr::cNetworkPacket payload = Payload("three");
  zyr::Broadcaster broadcaster;
  // 250 ms is below the smallest interval and is raised to a second. The 3 is the count after
  // which the thread ends by itself.
  broadcaster.SetData(0, 45631, &payload, 250, 3);
  // Taken before Start, so the measured times can come out too long but not too short, and lower
  // bounds are all that is checked.
  const auto start = Clock::now();
  const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  broadcaster.Start();
  std::vector<double> arrivals;
  double ended = -1;
  // Goes on until the end of the thread and three datagrams have both been seen, in whichever
  // order, or gives up after 30 s.
  while ((ended < 0 || arrivals.size() < 3) && Clock::now() < start + 30s) {
    if (const uint32_t message = zyr::GetBroadcastMessage(listener)) {
      arrivals.push_back(since());
      zyr::DeleteNetworkMessage(message);
    }
    // Noted once, at the first look that finds the thread ended; -1 stands for not yet.
    if (ended < 0 && !broadcaster.IsRunning()) ended = since();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_GE(ended, 0) << "the thread did not end after its count";
  ASSERT_EQ(arrivals.size(), 3u);
  // The first may come at once, the second not before 1 s and the third not before 2 s.
  for (size_t i = 0; i < arrivals.size(); ++i) EXPECT_GE(arrivals[i], double(i)) << "datagram " << i;
  EXPECT_GE(ended, 3.0);  // each datagram, the last too, is followed by an interval
  // Leaves time for a fourth datagram, which must not come.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(zyr::GetBroadcastMessage(listener), 0u);
  zyr::DeleteBroadcastListener(listener);
}

TEST_F(NetBroadcastTest, BroadcastListenerPortsAreChecked) {
  EXPECT_EQ(zyr::CreateBroadcastListener(0), 0u);
  EXPECT_EQ(zyr::CreateBroadcastListener("anyip4", 65536), 0u);
  // An unknown listener gives the same 0 as an empty queue; the report is what tells them apart.
  EXPECT_EQ(zyr::GetBroadcastMessage(12345), 0u);
  EXPECT_EQ(log.All(), (std::vector<std::string>{
                           "Failed to create broadcast listener, port must be between 1 and 65535",
                           "Failed to create broadcast listener, port must be between 1 and 65535",
                           "Failed to get broadcast message, Listener ID 12345 does not exist",
                       }));
}

TEST_F(NetBroadcastTest, UDPListenersTakeIDZeroAndRefuseADuplicate) {
  // The caller chooses the ID here, and the 0 returned is that ID and not a failure. The registry
  // has to be asked whether the listener exists.
  EXPECT_EQ(zyr::CreateUDPListener(0, "anyip4", 46100), 0u);
  EXPECT_NE(zyr::udpListenerRegistry.GetItem(0u), nullptr);
  // Now the same 0 does mean failure, and the log is the proof.
  EXPECT_EQ(zyr::CreateUDPListener(0, "anyip4", 46101), 0u);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Failed to create UDP listener, a listener with ID 0 already exists"});
  EXPECT_EQ(zyr::GetUDPNetworkMessage(0), 0u);  // nothing waits
  zyr::DeleteUDPListener(0);
  EXPECT_EQ(zyr::udpListenerRegistry.GetItem(0u), nullptr);
}

TEST_F(NetBroadcastTest, DatagramsOfNoneAndOf1400BytesArriveAsMessages) {
  const uint32_t receiver = zyr::CreateUDPListener("anyip4", 46110);
  const uint32_t sender = zyr::CreateUDPListener("127.0.0.1", 46111);
  ASSERT_NE(receiver, 0u);
  ASSERT_NE(sender, 0u);

  const uint32_t empty = zyr::CreateNetworkMessage();
  zyr::SendUDPNetworkMessage(sender, empty, "127.0.0.1", 46110);
  EXPECT_EQ(zyr::networkMessageRegistry.GetItem(empty), nullptr);  // freed even though sendto gave 0
  const uint32_t full = zyr::CreateNetworkMessage();
  // 350 integers of 4 bytes make the 1400 bytes expected below.
  for (int i = 0; i < 350; ++i) zyr::AddNetworkMessageInteger(full, i);
  zyr::SendUDPNetworkMessage(sender, full, "127.0.0.1", 46110);

  const uint32_t first = WaitMessage(zyr::GetUDPNetworkMessage, receiver);
  ASSERT_NE(first, 0u);
  // An empty datagram still arrives as a message, but without its sender: the address is empty and
  // the port 0. The full one that follows carries both.
  EXPECT_EQ(zyr::networkMessageRegistry.GetItem(first)->m_packet.GetSize(), 0u);
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(first)), "");
  EXPECT_EQ(zyr::GetNetworkMessageFromPort(first), 0u);
  const uint32_t second = WaitMessage(zyr::GetUDPNetworkMessage, receiver);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(zyr::networkMessageRegistry.GetItem(second)->m_packet.GetSize(), 1400u);
  // The first of the integers written above, which is 0.
  EXPECT_EQ(zyr::GetNetworkMessageInteger(second), 0);
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(second)), "127.0.0.1");
  EXPECT_EQ(zyr::GetNetworkMessageFromPort(second), 46111u);
  EXPECT_TRUE(log.All().empty()) << testing::PrintToString(log.All());

  zyr::SendUDPNetworkMessage(sender, 999999, "127.0.0.1", 46110);
  EXPECT_EQ(log.All(), std::vector<std::string>{"Failed to send UDP message, message 999999 does not exist"});
  // The two sent messages are not in this list, since sending over UDP frees the message; the
  // received ones belong to the test.
  for (uint32_t message : {first, second}) zyr::DeleteNetworkMessage(message);
  zyr::DeleteUDPListener(receiver);
  zyr::DeleteUDPListener(sender);
}

TEST_F(NetBroadcastTest, AnIPv6SocketSendsIPv4TextToTheAllZeroAddress) {
  const uint32_t receiver = zyr::CreateUDPListener("anyip6", 46120);
  const uint32_t sender = zyr::CreateUDPListener("anyip6", 46121);
  const uint32_t message = zyr::CreateNetworkMessage();
  zyr::AddNetworkMessageString(message, "to ::");
  // "127.0.0.1" does not parse as IPv6: the datagram goes to "::", which is this host.
  zyr::SendUDPNetworkMessage(sender, message, "127.0.0.1", 46120);
  const uint32_t received = WaitMessage(zyr::GetUDPNetworkMessage, receiver);
  ASSERT_NE(received, 0u);
  EXPECT_EQ(Take(zyr::GetNetworkMessageString(received)), "to ::");
  // The datagram stays on this host, so its source is the IPv6 loopback address.
  EXPECT_EQ(Take(zyr::GetNetworkMessageFromIP(received)), "::1");
  // A listener sends from its own port, so the receiver could answer to it.
  EXPECT_EQ(zyr::GetNetworkMessageFromPort(received), 46121u);
  zyr::DeleteNetworkMessage(received);
  zyr::DeleteUDPListener(receiver);
  zyr::DeleteUDPListener(sender);
}

}  // namespace
