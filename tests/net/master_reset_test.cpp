// The master reset while network, socket-connect, HTTP and 2D solver threads run: every object
// goes with its threads, and a second round ends where the first did.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "core/registries.h"
#include "net_servers.h"
#include "physics2d/physicsworld2d.h"
#include "zyr.h"

using zyrtest::HttpTest;

namespace {

using namespace std::chrono_literals;

int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The thread count once threads that were told to end have gone: a thread may still be on its
// way out for a moment after the call that ended it returned.
int SettledThreadCount() {
  int count = ThreadCount();
  for (auto steady = std::chrono::steady_clock::now(), end = steady + 5s;
       std::chrono::steady_clock::now() < end && std::chrono::steady_clock::now() - steady < 300ms;) {
    std::this_thread::sleep_for(20ms);
    const int now = ThreadCount();
    if (now != count) steady = std::chrono::steady_clock::now();
    count = now;
  }
  return count;
}

std::map<std::string, uint32_t> NetworkCounts() {
  return {
      {"networks", zyr::networkRegistry.GetItemCount()},
      {"network messages", zyr::networkMessageRegistry.GetItemCount()},
      {"HTTP connections", zyr::httpConnectionRegistry.GetItemCount()},
      {"broadcast listeners", zyr::broadcastListenerRegistry.GetItemCount()},
      {"sockets", zyr::socketRegistry.GetItemCount()},
      {"socket listeners", zyr::socketListenerRegistry.GetItemCount()},
      {"UDP listeners", zyr::udpListenerRegistry.GetItemCount()},
  };
}

void BuildNetworkScene() {
  const uint32_t http = zyr::CreateHTTPConnection();
  zyr::SetHTTPHost(http, "127.0.0.1", 0);
  ASSERT_EQ(zyr::SendHTTPRequestASync(http, "/slow/5000"), 1);
  const uint32_t listener = zyr::CreateSocketListener("127.0.0.1", 46201);
  ASSERT_NE(zyr::ConnectSocket("127.0.0.1", 46201, 3000), 0u);
  ASSERT_NE(zyr::ConnectSocket("192.0.2.77", 46202, 3000), 0u);  // unanswered: its connect goes on
  ASSERT_NE(zyr::CreateBroadcastListener(46203), 0u);
  ASSERT_NE(zyr::CreateUDPListener("127.0.0.1", 46204), 0u);
  const uint32_t host = zyr::HostNetwork("reset", "host", 46205);
  ASSERT_NE(host, 0u);
  ASSERT_NE(zyr::JoinNetwork("127.0.0.1", 46205, "client"), 0u);
  zyr::CreateNetworkMessage();
  zyr::CreatePhysicsWorld2D();
  zyr::SetPhysicsThreads(2);
  const auto end = std::chrono::steady_clock::now() + 5s;
  uint32_t accepted = 0;
  while (!accepted && std::chrono::steady_clock::now() < end) {
    accepted = zyr::GetSocketListenerConnection(listener);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_NE(accepted, 0u);
  zyr::GetNetworkFirstClient(host);  // a client iteration left open
}

TEST_F(HttpTest, MasterResetEndsEveryNetworkObjectAndItsThreads) {
  const std::map<std::string, uint32_t> none = {
      {"networks", 0}, {"network messages", 0}, {"HTTP connections", 0}, {"broadcast listeners", 0},
      {"sockets", 0},  {"socket listeners", 0}, {"UDP listeners", 0},
  };
  BuildNetworkScene();
  zyr::MasterReset();
  EXPECT_EQ(NetworkCounts(), none);
  EXPECT_TRUE(HasWarning("Closed network before completing GetNextClient loop, could cause a crash"));
  const int settled = SettledThreadCount();  // threads that the first use of a service leaves for good

  BuildNetworkScene();
  EXPECT_GT(ThreadCount(), settled);
  zyr::MasterReset();
  EXPECT_EQ(NetworkCounts(), none);
  EXPECT_EQ(SettledThreadCount(), settled);
  zyr::MasterReset();
  EXPECT_EQ(SettledThreadCount(), settled);
  zyr::DeletePhysicsWorld2D();
}

}  // namespace
