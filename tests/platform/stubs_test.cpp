// Removed commands say once that they are gone; the commands of services this platform does
// not offer give their neutral values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files_fixture.h"
#include "core/platformhooks.h"
#include "support/fresh_process.h"
#include "support/message_sink.h"
#include "zyr.h"

namespace {

using zyrtest::Take;

// Runs a table of removed commands against the messages they should show, then checks the fixed
// answers of features this platform lacks. Gone() builds the wording shared by commands without a
// replacement, while the other rows spell out their own text. A command remembers for the rest of
// the process that it has spoken, so the table runs in a fresh process, where a MessageSink
// collects the boxes.
std::string Gone(const std::string& command) {
  return command + "() has been removed from Zyrforge and no longer does anything, it should be removed from your code";
}

// Each removed command is called only here: its message shows once per run of the program.
TEST(RemovedCommands, EachSaysSoOnce) {
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // The rows for GetCL and GetDeviceName also check the returned text, which must be empty on the
  // silent second call too.
  const Case cases[] = {
      {[] { zyr::Break(); }, Gone("Break")},
      {[] { zyr::CreateFullscreenAdvert(); },
       "CreateFullscreenAdvert() has been removed from Zyrforge and no longer does anything. You should use "
       "ShowFullscreenAdvertAdMob() or ShowFullscreenAdvertChartboost() or ShowFullscreenAdvertAmazon() instead"},
      {[] { zyr::EnableClearColor(1); }, Gone("EnableClearColor")},
      {[] { zyr::EnableClearDepth(1); }, Gone("EnableClearDepth")},
      {[] { EXPECT_EQ(Take(zyr::GetCL()), ""); }, Gone("GetCL")},
      {[] { EXPECT_EQ(Take(zyr::GetDeviceName()), ""); },
       "GetDeviceName() has been removed from Zyrforge, please use GetDeviceBaseName() and GetDeviceType() instead"},
      {[] { zyr::NotificationCreate("t", "m", "d"); },
       "NotificationCreate() has been removed from Zyrforge and no longer does anything. You should use "
       "SetLocalNotification() instead"},
      {[] { zyr::SetIntendedDeviceSize(1, 2); }, Gone("SetIntendedDeviceSize")},
      {[] { zyr::SetRawWritePath("/tmp"); },
       "SetRawWritePath() has been removed from Zyrforge, please use \"raw:\" file paths instead"},
      {[] { zyr::SetSortCreated(1); }, Gone("SetSortCreated")},
      {[] { zyr::SetSortDepth(1); }, Gone("SetSortDepth")},
      {[] { zyr::SetSortTextures(1); }, Gone("SetSortTextures")},
      {[] { zyr::SetSortTransparentDepth(1); }, Gone("SetSortTransparentDepth")},
      {[] { zyr::SetTransitionMode(1); }, Gone("SetTransitionMode")},
  };
  ZYR_IN_FRESH_PROCESS({
    zyrtest::MessageSink sink;
    for (const Case& c : cases) {
      c.call();
      // The repeat must add nothing: two calls, one box.
      c.call();
      // Has to stop the test on failure, because Boxes()[0] below needs a box to exist.
      ASSERT_EQ(sink.Boxes().size(), 1u) << c.message;
      EXPECT_EQ(sink.Boxes()[0].caption, "Message");
      EXPECT_EQ(sink.Boxes()[0].text, c.message);
      // Lets the next row count from zero again.
      sink.Clear();
    }
  });
}

TEST(PlatformStubs, NeutralValues) {
  // Modes are clamped and the kept one is returned: 5 becomes 2, -1 becomes 0 and 1 stays.
  for (const auto& [mode, kept] : {std::pair{5, 2}, {-1, 0}, {1, 1}}) EXPECT_EQ(zyr::SetAssetsMode(mode), kept);
  // Loading hands back the caller's default, with null read as empty text.
  EXPECT_EQ(Take(zyr::LoadSharedVariable("any", "7")), "7");
  EXPECT_EQ(Take(zyr::LoadSharedVariable("any", nullptr)), "");
  EXPECT_FALSE(zyr::PlatformCanRotate());
  EXPECT_FALSE(zyr::PlatformUsesNativeTextInput());
  EXPECT_FALSE(zyr::PlatformAdvertAvailable());
}

}  // namespace
