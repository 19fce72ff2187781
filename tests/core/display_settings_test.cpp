// Orientations, the device size as the window procedure reports it, and the commands that only
// forward to the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <winapi/winapi.h>

#include "frame/display.h"
#include "frame/display_internal.h"
#include "display_fixture.h"
#include "rendererselect.h"
#include "shaderconstants.h"
#include "support/message_sink.h"
#include "zyr.h"

namespace {

using namespace zyr;
using displaytest::DisplayTest;

// Checks the rules for allowed orientations, how a reported device size spreads through the
// display state, and how commands are passed on to the renderer. Most tests use DisplayTest, whose
// recording renderer keeps each call as text, so the expectations compare both the calls and their
// order. The display state, the installed renderer and the main window are shared by the whole
// process. Tests that work outside that fixture therefore put back or remove what they set, and
// two of them first assert that no renderer is installed.
class Orientation : public DisplayTest {};

TEST_F(Orientation, ADisallowedCurrentOrientationGivesWayToTheFirstAllowed) {
  const struct {
    int allowed[4];
    int start, current;
  } cases[] = {
      {{1, 1, 1, 1}, 3, 3},
      {{0, 0, 1, 1}, 1, 3},
      {{0, 1, 0, 1}, 3, 2},
      {{0, 0, 0, 1}, 2, 4},
      {{0, 0, 0, 0}, 2, 2},  // none allowed: it stays
  };
  for (const auto& c : cases) {
    // Allowing all four first lets the next line take any start value; the limits left by the
    // previous row could otherwise make it ignored.
    SetOrientationAllowed(1, 1, 1, 1);
    SetOrientation(c.start);
    // The search for a replacement begins at 1, not at the current orientation: with {0, 1, 0, 1}
    // and start 3 the result is 2, not 4.
    SetOrientationAllowed(c.allowed[0], c.allowed[1], c.allowed[2], c.allowed[3]);
    EXPECT_EQ(GetOrientation(), c.current) << "start " << c.start;
    for (int orientation = 1; orientation <= 4; ++orientation)
      EXPECT_EQ(GetOrientationAllowed(orientation), c.allowed[orientation - 1] ? 1 : 0);
  }
}

TEST_F(Orientation, OutOfRangeCountsAsPortrait) {
  // Portrait itself is barred here, so that reading 0, 9 or 7 as orientation 1 shows up as "not
  // allowed".
  SetOrientationAllowed(0, 1, 1, 1);
  EXPECT_EQ(GetOrientationAllowed(0), 0);
  EXPECT_EQ(GetOrientationAllowed(9), 0);
  SetOrientation(3);
  SetOrientation(7);  // portrait, not allowed: ignored
  EXPECT_EQ(GetOrientation(), 3);
  SetOrientationAllowed(5, 0, 0, 0);  // any non-zero allows
  SetOrientation(-1);
  EXPECT_EQ(GetOrientation(), 1);
}

TEST_F(Orientation, TheResizeBitIsKeptApart) {
  // Tried with the flag both off and on, because setting the four orientations must neither raise
  // nor clear it.
  SetResizeAllowedFlag(false);
  SetOrientationAllowed(1, 1, 1, 1);
  EXPECT_FALSE(GetResizeAllowedFlag());
  SetResizeAllowedFlag(true);
  SetOrientationAllowed(0, 0, 1, 0);
  EXPECT_TRUE(GetResizeAllowedFlag());
  EXPECT_EQ(GetOrientationAllowed(1), 0);
}

class DeviceSize : public DisplayTest {};

TEST_F(DeviceSize, AReportedSizeBecomesTheDeviceAndWindowSize) {
  UpdateDeviceSize(800, 600);
  EXPECT_EQ(GetDeviceWidth(), 800);
  EXPECT_EQ(GetDeviceHeight(), 600);
  EXPECT_EQ(GetSurfaceWidth(), 800);
  EXPECT_EQ(GetSurfaceHeight(), 600);
  EXPECT_EQ(GetWindowWidth(), 800);
  EXPECT_EQ(GetWindowHeight(), 600);
  EXPECT_EQ(engineConstants.resolution.GetValues()[0], 800);
  EXPECT_EQ(engineConstants.resolution.GetValues()[1], 600);
  // The scissor is a centred strip: 338 is 600 * 9 / 16 = 337.5 rounded up, and (800 - 338) / 2 =
  // 231 is left on each side. The viewport still covers the full 800 x 600.
  EXPECT_EQ(renderer->Calls(), (std::vector<std::string>{"RequestSwapChainRebuild()", "SetScissor(231, 0, 338, 600)",
                                                          "SetViewport(0, 0, 800, 600)"}));

  // The same size again asks for a rebuild but changes nothing else.
  renderer->ClearRecords();
  UpdateDeviceSize(800, 600);
  EXPECT_EQ(renderer->Calls(), std::vector<std::string>{"RequestSwapChainRebuild()"});
}

// The size reaches the resolution constant also before a renderer exists.
TEST(DeviceSizeWithoutRenderer, StillSetsTheResolutionConstant) {
  ASSERT_EQ(GetRenderer(), nullptr);
  // No fixture resets the display here, so the state is saved and put back at the end; otherwise
  // 640 x 480 would leak into later tests.
  const DisplayState before = GetDisplayState();
  UpdateDeviceSize(640, 480);
  EXPECT_EQ(engineConstants.resolution.GetValues()[0], 640);
  EXPECT_EQ(engineConstants.resolution.GetValues()[1], 480);
  EditDisplayState() = before;
}

TEST_F(DeviceSize, AZeroSizeWithoutAWindowKeepsTheLastSize) {
  // With no window there is nothing to read a size from, so a zero cannot be replaced by a real
  // value.
  SetDisplayWindow(nullptr, nullptr);
  UpdateDeviceSize(0, 0);
  EXPECT_EQ(GetDeviceWidth(), 1920);
  EXPECT_EQ(GetDeviceHeight(), 1080);
  EXPECT_EQ(GetWindowWidth(), 1920);
  // One zero side is enough to refuse the report: the valid 640 is not taken either.
  UpdateDeviceSize(640, 0);
  EXPECT_EQ(GetDeviceWidth(), 1920);
  EXPECT_EQ(display.viewportWidth, 608);
}

// A window of the platform layer under SDL's offscreen driver, 320 x 240, as the display's
// main window.
class WindowDeviceSize : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before the window is created, since SDL picks its video driver when it starts up.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const winapi::WNDCLASSEXW windowClass{.cbSize = sizeof(winapi::WNDCLASSEXW),
                                          .lpfnWndProc = winapi::DefWindowProcW,
                                          .lpszClassName = L"DISPLAYTEST"};
    winapi::RegisterClassExW(&windowClass);
    window = winapi::CreateWindowExW(0, L"DISPLAYTEST", L"", winapi::WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetDisplayWindow(&moduleInstance, window);
  }
  // The display lets go of the window before it is destroyed, so that it never holds a dead
  // handle.
  void TearDown() override {
    SetDisplayWindow(nullptr, nullptr);
    winapi::DestroyWindow(window);
  }

  // Only its address is used, as a non-null instance handle.
  int moduleInstance = 0;
  winapi::HWND window = nullptr;
};

TEST_F(WindowDeviceSize, AZeroSizeReadsTheWindowAndResizesTheRenderer) {
  zyrtest::InstalledRecordingRenderer renderer;
  displaytest::ResetDisplay({});
  // Drops the calls made during set-up, so that front() below is the first call caused by the size
  // update itself.
  renderer->ClearRecords();
  UpdateDeviceSize(0, 0);
  EXPECT_EQ(GetDeviceWidth(), 320);
  EXPECT_EQ(GetDeviceHeight(), 240);
  EXPECT_EQ(GetWindowWidth(), 320);
  EXPECT_EQ(renderer->Calls().front(), "ResizeWindow(320, 240)");
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 320, 240)");
}

// A renderer that cannot follow the window.
class StuckRenderer : public zyrtest::RecordingRenderer {
 public:
  // The base class still records the call; only the result is replaced, which makes the resize
  // count as failed.
  int ResizeWindow(void* instance, void* window, uint32_t width, uint32_t height) override {
    RecordingRenderer::ResizeWindow(instance, window, width, height);
    return kRendererUnusable;
  }
};

TEST_F(WindowDeviceSize, ARendererThatCannotResizeIsReported) {
  // The factory table is swapped only while ChooseRenderer runs. The renderer it makes stays
  // installed until the end of the test.
  const RendererFactories previous = SetRendererFactories({nullptr, [] { return (Renderer*)new StuckRenderer; }});
  ChooseRenderer(2);
  SetRendererFactories(previous);
  displaytest::ResetDisplay({});
  // Static because the callback is a plain function pointer, whose lambda cannot capture a local;
  // hence also the clear() for repeated runs.
  static std::vector<std::string> errors;
  errors.clear();
  zyrtest::MessageSink sink;
  SetErrorCallback([](const char* message) { errors.push_back(message); });

  UpdateDeviceSize(0, 0);
  SetErrorCallback(nullptr);
  EXPECT_EQ(errors, std::vector<std::string>{"Failed to resize renderer window"});
  // The window's size is taken all the same.
  EXPECT_EQ(GetDeviceWidth(), 320);
  // No fixture object owns this renderer, so it is removed by hand. Left in place, it would break
  // the tests that assert there is none.
  GetRenderer()->CleanUp();
  DeleteRenderer();
}

class Forwarding : public DisplayTest {};

TEST_F(Forwarding, CommandsReachTheRenderer) {
  ClearDepthBuffer();
  ForcePresent();
  DestroySurface();
  EXPECT_EQ(renderer->Calls(), (std::vector<std::string>{"ClearDepthBuffer()", "ForcePresent()", "DestroySurface()"}));
}

TEST(ForwardingWithoutRenderer, CommandsDoNothing) {
  // Without this check a renderer left over from another test would take the calls, and the null
  // case would go untested. Passing means that no call used the null renderer.
  ASSERT_EQ(GetRenderer(), nullptr);
  ClearDepthBuffer();
  ForcePresent();
  DestroySurface();
  ClearScreen();
  SUCCEED();
}

}  // namespace
