// Start-up for a host program that owns its OpenGL context, on the recording renderer: the
// renderer without a window, the host's present, and the kinds that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/apperrors.h"
#include "frame/display.h"
#include "frame/enginestartup.h"
#include "startup_shell_fixture.h"

namespace {

// The sum of the steps, not a count of calls, so it also shows which value the argument held when
// the host's function ran.
int hostSwaps = 0;
void HostSwap(void* argument) { hostSwaps += *static_cast<int*>(argument); }

class ExternalStartup : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hostSwaps = 0;
  }
  // The engine is cleaned up while the fixture's window state and renderer factories are still in
  // place.
  void TearDown() override {
    zyr::CleanUp();
    ShellTest::TearDown();
  }

  // The cast holds because ShellTest's factory makes only a RecordingRenderer; the result is null
  // after a refused start-up.
  static zyrtest::RecordingRenderer* Recorder() { return static_cast<zyrtest::RecordingRenderer*>(zyr::GetRenderer()); }
  // Matches the whole text of a call, arguments included. It needs a renderer, so the tests assert
  // one first.
  static int Count(const std::string& call) {
    const auto& calls = Recorder()->Calls();
    return int(std::count(calls.begin(), calls.end(), call));
  }
  // Reading also clears, so each check sees only what was reported since the last one.
  std::string Reports() {
    std::string reports = sink.DebugOutput();
    sink.Clear();
    return reports;
  }
};

TEST_F(ExternalStartup, TheHostPresentsEveryFrame) {
  // A main window is stored first, so the null handle below shows that the external start-up
  // dropped it.
  zyr::PlatformSetWindowHandle(zyr::createWindow(nullptr, 320, 240, "ZYR", 0, 0, false));
  int step = 1;
  zyr::InitExternal(nullptr, 0, 800, 600, HostSwap, &step);
  ASSERT_NE(Recorder(), nullptr);
  EXPECT_EQ(zyr::PlatformGetWindowHandle(), nullptr);
  EXPECT_EQ(Count("SetupWindow(800, 600)") + Count("SetupWindow(320, 240)"), 0);
  EXPECT_EQ(Count("Setup()"), 1);
  EXPECT_EQ(zyr::GetDeviceWidth(), 800);
  EXPECT_EQ(zyr::GetDeviceHeight(), 600);
  EXPECT_EQ(zyr::GetVirtualWidth(), 100);
  EXPECT_EQ(zyr::GetErrorMode(), 1);
  EXPECT_EQ(Reports(), "");

  zyr::SetSyncRate(0, 0);
  // Changed after start-up: a total of 2 means one call, which read the argument through the
  // pointer at that moment. One more call with step 1 would have made it 3.
  step = 2;
  zyr::Sync();
  EXPECT_EQ(hostSwaps, 2);
  EXPECT_EQ(Count("Swap()"), 0);
}

TEST_F(ExternalStartup, WithoutASwapFunctionItWarnsAndPresentsNothing) {
  zyr::InitExternal(nullptr, 0, 800, 600, nullptr, nullptr);
  ASSERT_NE(Recorder(), nullptr);
  EXPECT_EQ(Reports(), "    > ZYR was initialised with InitExternal but no swap function was given\n");
  zyr::SetSyncRate(0, 0);
  zyr::Sync();
  EXPECT_EQ(Count("Swap()"), 0);
}

// Only OpenGL 2 renders into a host's context.
TEST_F(ExternalStartup, OtherRenderersAreRefused) {
  zyr::SetErrorMode(1);
  int step = 1;
  zyr::InitExternal(nullptr, 1, 800, 600, HostSwap, &step);
  EXPECT_EQ(zyr::GetRenderer(), nullptr);
  EXPECT_EQ(Reports(), "    > InitExternal is currently only supported by the OpenGL2 renderer\n");

  struct Case {
    int kind;
    const char* message;
  };
  const Case cases[] = {{2, "External rendering is not currently supported with Vulkan"},
                        {1, "Specified external renderer is not supported on Windows"},
                        {-1, "Specified external renderer is not supported on Windows"}};
  for (const Case& c : cases) {
    // Called directly, the platform function gives its own message for each kind: kind 1 is not
    // answered with InitExternal's text above.
    zyr::PlatformInitExternal(nullptr, 800, 600, c.kind);
    EXPECT_EQ(zyr::GetRenderer(), nullptr) << c.kind;
    EXPECT_EQ(Reports(), std::string("    > ") + c.message + "\n") << c.kind;
  }
}

// The graphical start-up after an external one presents through the renderer again.
TEST_F(ExternalStartup, AGraphicalStartUpPresentsThroughTheRendererAgain) {
  int step = 1;
  zyr::InitExternal(nullptr, 0, 800, 600, HostSwap, &step);
  zyr::CleanUp();
  zyr::InitGraphics(zyr::createWindow(nullptr, 320, 240, "ZYR", 0, 0, false), 2, 0);
  zyr::SetSyncRate(0, 0);
  zyr::Sync();
  // The step is still 1, so a host function left over from the first start-up would show here as
  // 1.
  EXPECT_EQ(hostSwaps, 0);
  EXPECT_EQ(Count("Swap()"), 1);
}

}  // namespace
