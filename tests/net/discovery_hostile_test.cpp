// Joining by name against stray datagrams on the announcement port, and closing a client that
// is still searching (a data race case for ThreadSanitizer).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net_announcements.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSearchGamePort = 47160;
constexpr uint16_t kAnnouncementPort = 45631;


sockaddr_in LoopbackAt(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Whether something holds the IPv4 announcement port: a bind without address reuse fails.
bool SomeoneListensForAnnouncements() {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = LoopbackAt(kAnnouncementPort);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool taken = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
  close(probe);
  return taken;
}

void SendDatagram(const std::string& bytes) {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in address = LoopbackAt(kAnnouncementPort);
  sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(s);
}

class DiscoveryHostileTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork());
    zyrtest::ReadyForAnnouncements();
  }
  void TearDown() override {
    for (uint32_t network : {host, client})
      if (network && zyr::GetNetworkExists(network)) zyr::CloseNetwork(network);
  }
  uint32_t host = 0, client = 0;
  zyrtest::ReportLog log;
};

TEST_F(DiscoveryHostileTest, StrayDatagramsDoNotEndAJoinByName) {
  client = zyr::JoinNetwork("game", "client");
  ASSERT_TRUE(zyrtest::WaitUntil(SomeoneListensForAnnouncements));
  SendDatagram("");                       // empty
  SendDatagram(std::string(2000, 'x'));   // larger than any packet
  SendDatagram(std::string("\x04\0\0\0gam", 7));  // a name cut short
  SendDatagram(std::string("\x04\0\0\0game", 8));  // the right name without a port
  host = zyr::HostNetwork("game", "host", kSearchGamePort);
  ASSERT_NE(host, 0u);
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(client) == 2; }));
  EXPECT_EQ(zyr::IsNetworkActive(client), 1u);
}

TEST_F(DiscoveryHostileTest, ClosingASearchingClientIsRaceFree) {
  for (int round = 0; round < 5; ++round) {
    client = zyr::JoinNetwork("nobody", "client");
    ASSERT_TRUE(zyrtest::WaitUntil(SomeoneListensForAnnouncements));
    zyr::CloseNetwork(client);
    client = 0;
  }
  EXPECT_EQ(log.All(), std::vector<std::string>{});
}

}  // namespace
