// Multiplayer networks over a slow link: the test network's loopback limited by a token-bucket
// filter. An honest message larger than the link carries in a few seconds arrives whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

constexpr int kSlowLinkPort = 47170;

// The loopback of the test network at rate for the life of the object. Its frames shrink to
// Ethernet's size, so that each fits the filter's burst.
class SlowLoopback {
 public:
  explicit SlowLoopback(const std::string& rate) {
    made_ = std::system(("ip link set lo mtu 1500 && tc qdisc add dev lo root tbf rate " + rate +
                         " burst 3kb limit 1mb").c_str()) == 0;
  }
  ~SlowLoopback() { std::system("tc qdisc del dev lo root; ip link set lo mtu 65536"); }
  bool Made() const { return made_; }

 private:
  bool made_ = false;
};

class MultiplayerSlowLinkTest : public zyrtest::NetTest {
 protected:
  void SetUp() override {
    zyrtest::NetTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(zyrtest::InTestNetwork());
  }
  void TearDown() override {
    for (uint32_t network : {host, client})
      if (network && zyr::GetNetworkExists(network)) zyr::CloseNetwork(network);
  }
  uint32_t host = 0, client = 0;
  zyrtest::ReportLog log;
};

TEST_F(MultiplayerSlowLinkTest, AMessageLongerThanSecondsOnTheLinkArrivesWhole) {
  host = zyr::HostNetwork("game", "host", kSlowLinkPort);
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kSlowLinkPort));
  // 1,024 variables with 24-byte names: about 41 KB in one message, 5 s at 64 kbit/s.
  const SlowLoopback link("64kbit");
  ASSERT_TRUE(link.Made());
  client = zyr::JoinNetwork("127.0.0.1", kSlowLinkPort, "client");
  ASSERT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkMyClientID(client) == 2; }));
  const auto name = [](int i) {
    std::string text = "variable" + std::to_string(i);
    return text + std::string(24 - text.size(), '_');
  };
  for (int i = 0; i < 1024; ++i) zyr::SetNetworkLocalInteger(client, name(i).c_str(), i);
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return zyr::GetNetworkClientInteger(host, 2, name(1023).c_str()) == 1023; }));
  EXPECT_EQ(zyr::GetNetworkClientDisconnected(host, 2), 0u);
  EXPECT_EQ(zyr::IsNetworkActive(client), 1u);
  for (const std::string& report : log.All()) EXPECT_FALSE(report.starts_with("Closed the network connection")) << report;
}

}  // namespace
