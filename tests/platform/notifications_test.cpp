// Local notifications: the file at the root of the write folder (due time, then the message with
// its byte count), what the commands read back, the range of numbers, and expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/files_fixture.h"
#include "frame/frametiming.h"
#include "core/platformhooks.h"
#include "zyr.h"

namespace {

using zyrtest::Take;

std::string Int32(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class Notifications : public zyrtest::EngineFolders {
 protected:
  // One expiry pass, whenever the last one ran.
  static void ExpiryPass() {
    const double now = zyr::engineClock.now;
    zyr::engineClock.now = 1e9;
    zyr::PlatformExpireLocalNotifications();
    zyr::engineClock.now = now;
  }
};

TEST_F(Notifications, FileHoldsDueTimeAndMessageAtTheWriteFolderRoot) {
  zyr::MakeFolder("sub");
  zyr::SetFolder("sub");
  const int32_t due = zyr::GetUnixTime() + 60;
  zyr::SetLocalNotification(3, due, "hello");
  EXPECT_EQ(Read(WriteFolder() / "zyr_notification_3"), Int32(due) + Int32(5) + "hello");
  EXPECT_EQ(zyr::GetLocalNotificationExists(3), 1);
  EXPECT_EQ(zyr::GetLocalNotificationTime(3), due);
  EXPECT_EQ(Take(zyr::GetLocalNotificationMessage(3)), "hello");

  zyr::SetLocalNotification(3, due + 1, "caf\xE9", "extra");  // Windows-1252 text is stored as UTF-8
  EXPECT_EQ(Read(WriteFolder() / "zyr_notification_3"), Int32(due + 1) + Int32(5) + "caf\xC3\xA9");

  zyr::CancelLocalNotification(3);
  EXPECT_FALSE(std::filesystem::exists(WriteFolder() / "zyr_notification_3"));
  EXPECT_EQ(zyr::GetLocalNotificationExists(3), 0);
  EXPECT_EQ(zyr::GetLocalNotificationTime(3), 0);
  EXPECT_EQ(Take(zyr::GetLocalNotificationMessage(3)), "");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Notifications, PastDueTimeSetsNothing) {
  zyr::SetLocalNotification(4, zyr::GetUnixTime() - 1, "late");
  EXPECT_EQ(zyr::GetLocalNotificationExists(4), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(Notifications, NumbersOutsideOneToHundredAreReported) {
  const std::string report = "Local notification ID must be in the range 1 to 100\n";
  for (int id : {0, 101, -1}) {
    zyr::SetLocalNotification(id, zyr::GetUnixTime() + 60, "x");
    EXPECT_EQ(TakeReports(), report) << id;
    zyr::CancelLocalNotification(id);
    EXPECT_EQ(TakeReports(), report) << id;
    EXPECT_EQ(zyr::GetLocalNotificationExists(id), 0);
    EXPECT_EQ(zyr::GetLocalNotificationTime(id), 0);
    EXPECT_EQ(Take(zyr::GetLocalNotificationMessage(id)), "");
    EXPECT_EQ(TakeReports(), report + report + report) << id;
  }
  EXPECT_TRUE(std::filesystem::is_empty(WriteFolder()));
}

// Files from elsewhere: only the write folder's count, and a short or cut file reads what it has.
TEST_F(Notifications, DamagedFilesReadAsFarAsTheyGo) {
  WriteRead("zyr_notification_5", Int32(2000000000) + Int32(2) + "hi");
  EXPECT_EQ(zyr::GetLocalNotificationExists(5), 0);
  EXPECT_EQ(zyr::GetLocalNotificationTime(5), 0);

  WriteWrite("zyr_notification_6", "\x01\x02\x03\x04\x05");
  EXPECT_EQ(zyr::GetLocalNotificationExists(6), 1);
  EXPECT_EQ(zyr::GetLocalNotificationTime(6), 0);
  EXPECT_EQ(Take(zyr::GetLocalNotificationMessage(6)), "");

  WriteWrite("zyr_notification_7", Int32(1234) + Int32(100) + "cut");
  EXPECT_EQ(zyr::GetLocalNotificationTime(7), 1234);
  EXPECT_EQ(Take(zyr::GetLocalNotificationMessage(7)), "cut");
  EXPECT_EQ(TakeReports(), "");
}

// A notification due now stays until the second has passed; then an expiry pass deletes it.
TEST_F(Notifications, ExpireOnceTheirSecondHasPassed) {
  const int32_t now = zyr::GetUnixTime();
  zyr::SetLocalNotification(8, now, "now");
  zyr::SetLocalNotification(9, now + 3600, "later");
  ExpiryPass();
  if (zyr::GetUnixTime() == now) {
    EXPECT_EQ(zyr::GetLocalNotificationExists(8), 1);
  }
  while (zyr::GetUnixTime() == now) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ExpiryPass();
  EXPECT_EQ(zyr::GetLocalNotificationExists(8), 0);
  EXPECT_EQ(zyr::GetLocalNotificationExists(9), 1);
}

}  // namespace
