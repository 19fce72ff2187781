// Start-up without graphics (render mode 3): no window, no renderer, frames that still pace and
// keep the write folder's notification files, and sprite physics refused once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/apperrors.h"
#include "frame/enginestartup.h"
#include "frame/frametiming.h"
#include "shaderconstants.h"
#include "support/fixed_clock.h"
#include "support/fresh_process.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace fs = std::filesystem;

namespace {

class NoGraphics : public testing::Test {
 protected:
  void SetUp() override {
    zyr::SetErrorMode(2);  // as before any start-up
    int window;            // any handle: mode 3 takes none
    zyr::InitGraphics(&window, 3, 0);
    writeFolder = TakeText(zyr::GetWritePath());
  }

  static std::string TakeText(char* text) {
    std::string copy = text;
    zyr::DeleteString(text);
    return copy;
  }

  // A notification file: its due time, then a message.
  void Notification(const std::string& name, int32_t due) const {
    std::string bytes(reinterpret_cast<const char*>(&due), 4);
    bytes += std::string("\x02\0\0\0hi", 6);
    Write(name, bytes);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(fs::path(writeFolder) / name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const { return fs::exists(fs::path(writeFolder) / name); }

  zyrtest::TempReadWriteFolders folders;
  zyrtest::FixedClock clock{5'000'000};
  std::string writeFolder;
};

TEST_F(NoGraphics, StartsWithoutWindowOrRenderer) {
  EXPECT_EQ(zyr::GetRenderer(), nullptr);
  EXPECT_EQ(zyr::PlatformGetWindowHandle(), nullptr);
  EXPECT_EQ(zyr::GetErrorMode(), 1);
  EXPECT_TRUE(fs::is_directory(writeFolder)) << writeFolder;
  EXPECT_EQ(zyr::Timer(), 0.0f);
}

TEST_F(NoGraphics, UpdateAndRenderDoNothing) {
  clock.Advance(1);
  const uint32_t timeChanges = zyr::engineConstants.time.GetChangeCounter();
  zyr::frameStatistics.verticesDrawn = 7;
  zyr::Update(0);
  zyr::Render();
  EXPECT_EQ(zyr::engineConstants.time.GetChangeCounter(), timeChanges);
  EXPECT_EQ(zyr::GetVerticesDrawn(), 7u);
}

TEST_F(NoGraphics, SwapStillPaces) {
  clock.SetStepPerRead(1e-6);
  zyr::SetSyncRate(40, 0);
  zyr::Swap();
  EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{21});
  EXPECT_NEAR(zyr::GetFrameTime(), 0.025f, 2e-5);
}

// Due files go at the first Swap and then at most every 5 s; only numbers 1 to 100 are looked at,
// and a file that cannot be read counts as due long ago.
TEST_F(NoGraphics, SwapExpiresNotificationFiles) {
  zyr::SetSyncRate(0, 0);
  const int32_t now = zyr::GetUnixTime();
  Notification("zyr_notification_1", now - 10);
  Notification("zyr_notification_2", now + 3600);
  Notification("zyr_notification_100", now - 1);
  Notification("zyr_notification_101", now - 10);
  Write("zyr_notification_3", "");
  zyr::Swap();
  EXPECT_FALSE(Exists("zyr_notification_1"));
  EXPECT_TRUE(Exists("zyr_notification_2"));
  EXPECT_FALSE(Exists("zyr_notification_3"));
  EXPECT_FALSE(Exists("zyr_notification_100"));
  EXPECT_TRUE(Exists("zyr_notification_101"));

  Notification("zyr_notification_4", now - 10);
  clock.Advance(4.9);
  zyr::Swap();
  EXPECT_TRUE(Exists("zyr_notification_4"));
  clock.Advance(0.2);
  zyr::Swap();
  EXPECT_FALSE(Exists("zyr_notification_4"));
}

// There is no 2D world: the first SetSpritePhysicsOn says that sprite physics is unavailable, and
// the body commands a program runs every frame add nothing to it.
TEST_F(NoGraphics, SpritePhysicsIsRefusedOnce) {
  ZYR_IN_FRESH_PROCESS({
    zyrtest::MessageSink sink;
    const uint32_t sprite = zyr::CreateSprite(0);
    for (int frame = 0; frame < 3; ++frame) {  // a program's frames, as far as physics sees them
      zyr::SetSpritePhysicsOn(sprite, 2);
      zyr::SetSpritePhysicsVelocity(sprite, 10, 0);
      EXPECT_EQ(zyr::GetSpritePhysicsMass(sprite), 0.0f);
      EXPECT_EQ(zyr::GetSpriteFirstContact(sprite), 0);
      EXPECT_EQ(zyr::GetPhysicsCollision(sprite, sprite), 0);
    }
    EXPECT_EQ(sink.DebugOutput(),
              "    > Sprite physics is unavailable: render mode 3 starts without the 2D physics world\n");
  });
}

}  // namespace
