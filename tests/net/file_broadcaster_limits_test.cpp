// The file broadcaster against receivers that connect and then say nothing: it serves a capped
// number at once, closes the connections beyond them with a report, and lets a silent receiver
// go after the sender's receive time-out.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "network/cfilebroadcaster.h"
#include "net_reports.h"
#include "support/net_namespace.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

using namespace std::chrono_literals;

constexpr int kBroadcasterPort = 47210;


// Whether the broadcaster has closed the connection: what it sent is read and dropped.
bool ClosedByPeer(int s) {
  char buffer[4096];
  ssize_t got;
  while ((got = recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
  }
  return got == 0;
}

class FileBroadcasterLimitsTest : public zyrtest::NetTest {};

TEST_F(FileBroadcasterLimitsTest, SilentReceiversAreCappedAndLetGo) {
  zyrtest::ReportLog log;
  zyr::CreateWritePath();
  char* path = zyr::GetWritePath();
  std::ofstream(std::string(path) + "/offered.txt") << "offered";
  zyr::DeleteString(path);
  zyr::cFileBroadcaster broadcaster(1, "files", kBroadcasterPort, 45701);
  ASSERT_TRUE(broadcaster.AddFile("offered.txt"));
  broadcaster.Start();
  ASSERT_TRUE(zyrtest::WaitForListener("127.0.0.1", kBroadcasterPort));

  constexpr int kSilent = zyr::cFileBroadcaster::kMaxSenders + 8;
  std::vector<int> silent;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kBroadcasterPort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kSilent; ++i) {
    silent.push_back(socket(AF_INET, SOCK_STREAM, 0));
    EXPECT_EQ(connect(silent.back(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  auto closed = [&] {
    int count = 0;
    for (int s : silent) count += ClosedByPeer(s);
    return count;
  };
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return closed() == 8; })) << closed();
  EXPECT_EQ(broadcaster.GetNumSenders(), zyr::cFileBroadcaster::kMaxSenders);
  EXPECT_EQ(log.Count("File broadcaster is serving its limit of 32 receivers, closed the connection from 127.0.0.1"), 8);
  // Each sender waits for its receiver's answer at most its receive time-out.
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return broadcaster.GetNumSenders() == 0; }));
  EXPECT_EQ(closed(), kSilent);
  for (int s : silent) close(s);
}

}  // namespace
