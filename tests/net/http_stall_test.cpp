// HTTP requests to servers that stop sending (hostile_peer.py): one that accepts and never
// answers, one that stops in the middle of the body. Each request ends with the failure report
// and no response instead of waiting for the server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;

struct StalledRequest {
  uint32_t id = zyr::CreateHTTPConnection();
  ~StalledRequest() { zyr::DeleteHTTPConnection(id); }
};

class HttpStallTest : public zyrtest::NetTest {};

// Slow: WinInet's receive time-out is 30 s.
TEST_F(HttpStallTest, SlowARequestToAServerThatStopsSendingFails) {
  zyrtest::ReportLog log;
  zyrtest::TempFolder folder;
  StalledRequest silent, stalled;  // deleted after the servers, whose end frees any stuck request
  std::unique_ptr<zyrtest::ChildProcess> servers[2];
  const char* modes[2][2] = {{"silent-http", "127.0.0.5"}, {"stall-http", "127.0.0.6"}};
  for (int i = 0; i < 2; ++i) {
    servers[i] = std::make_unique<zyrtest::ChildProcess>(std::vector<std::string>{
        "python3", ZYR_NET_TEST_FOLDER "/hostile_peer.py", modes[i][0], modes[i][1], (folder.Path() / modes[i][0]).string()});
    ASSERT_TRUE(zyrtest::WaitForListener(modes[i][1], 80));
  }
  ASSERT_EQ(zyr::SetHTTPHost(silent.id, "127.0.0.5", 0), 1);
  ASSERT_EQ(zyr::SetHTTPHost(stalled.id, "127.0.0.6", 0), 1);
  ASSERT_EQ(zyr::SendHTTPRequestASync(silent.id, "/never"), 1);
  ASSERT_EQ(zyr::SendHTTPRequestASync(stalled.id, "/half"), 1);
  zyrtest::WaitUntil(
      [&] { return zyr::GetHTTPResponseReady(silent.id) != 0 && zyr::GetHTTPResponseReady(stalled.id) != 0; }, 60s);
  EXPECT_EQ(zyr::GetHTTPResponseReady(silent.id), -1);
  EXPECT_EQ(zyr::GetHTTPResponseReady(stalled.id), -1);
  bool sendFailed = false;
  for (const std::string& report : log.All()) sendFailed |= report.starts_with("Failed to send request with error 12002");
  EXPECT_TRUE(sendFailed) << testing::PrintToString(log.All());
  EXPECT_TRUE(log.Has("Failed to received HTTP response.")) << testing::PrintToString(log.All());
}

}  // namespace
