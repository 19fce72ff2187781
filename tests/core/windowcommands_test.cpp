// The window commands on the shell's window under the offscreen video driver (a 1024 x 768
// desktop without a window manager, so no frame around windows).
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "frame/display.h"
#include "frame/enginestartup.h"
#include "frame/frametiming.h"
#include "startup_shell_fixture.h"
#include "support/recording_renderer.h"

using namespace winapi;

namespace {

class WindowCommands : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The default size comes from the device size at the first size command of the process.
    zyr::SetDisplayDeviceSize(400, 300);
    window = zyr::createWindow(nullptr, 640, 480, "ZYR", 100, 50, false);
    zyr::PlatformSetWindowHandle(window);
  }
  void TearDown() override {
    zyr::SetWindowSize(640, 480, 0);  // leaves full screen
    zyr::PlatformClearWindowHandle();
    ShellTest::TearDown();
  }

  RECT Rect() const { return WindowRect(window); }
  bool IsPopup() const { return DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_POPUP; }

  HWND window = nullptr;
};

TEST_F(WindowCommands, SizeAndPlace) {
  struct Case {
    int width, height, allowLarger;
    RECT rect;
  };
  const Case cases[] = {
      {300, 200, 0, {100, 50, 400, 250}},
      {0, 0, 0, {100, 50, 500, 350}},         // the device size at the first size command
      {-5, 0, 0, {100, 50, 500, 350}},
      {2000, 1500, 1, {0, 0, 2000, 1500}},    // larger than the desktop: kept, moved in from the left
      {2000, 1500, 0, {100, 50, 1017, 738}},  // fitted to the desktop, keeping the aspect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.allowLarger);
    zyr::SetWindowPosition(100, 50);
    zyr::SetWindowSizeEx(c.width, c.height, 0, c.allowLarger);
    EXPECT_EQ(Rect(), c.rect);
  }
}

// Pushed in from the right and bottom edges of the virtual screen first, then from the left and top.
TEST_F(WindowCommands, KeptOnTheVirtualScreen) {
  struct Case {
    int x, y;
    RECT rect;
  };
  const Case cases[] = {
      {100, 700, {100, 568, 400, 768}},  // moved up, not sideways
      {900, 100, {724, 100, 1024, 300}},
      {-40, -30, {0, 0, 300, 200}},
  };
  for (const Case& c : cases) {
    zyr::SetWindowPosition(c.x, c.y);
    zyr::SetWindowSize(300, 200, 0);
    EXPECT_EQ(Rect(), c.rect) << c.x << ", " << c.y;
  }
}

TEST_F(WindowCommands, FullScreenAndBack) {
  zyr::SetWindowPosition(120, 80);
  zyr::SetWindowSize(0, 0, 1);
  EXPECT_TRUE(IsPopup());
  EXPECT_EQ(Rect(), (RECT{0, 0, 1024, 768}));

  zyr::SetWindowPosition(300, 300);  // a full-screen window stays where it is
  zyr::MaximizeWindow();
  zyr::SetWindowSize(0, 0, 1);  // already full screen: nothing changes
  EXPECT_EQ(Rect(), (RECT{0, 0, 1024, 768}));
  EXPECT_FALSE(zyr::Shell().maximised);

  zyr::SetWindowSize(300, 200, 0);  // back where it was before full screen
  EXPECT_FALSE(IsPopup());
  EXPECT_EQ(Rect(), (RECT{120, 80, 420, 280}));
}

TEST_F(WindowCommands, MaximiseMinimiseRestore) {
  zyr::MaximizeWindow();
  EXPECT_TRUE(zyr::Shell().maximised);
  zyr::RestoreApp();
  EXPECT_FALSE(zyr::Shell().maximised);

  zyr::SetWindowSize(0, 0, 1);
  zyr::MinimizeApp();  // minimises a full-screen window too
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 0);
  zyr::RestoreApp();
}

// A full-screen window would hide the box: it is minimised while the box shows, then restored.
TEST_F(WindowCommands, MessageBoxesShowOverAMinimisedFullScreenWindow) {
  std::vector<LONG> clientWidths;  // while each box shows
  test::SetMessageBoxHook([&](const char*, const char*) {
    RECT client{};
    GetClientRect(window, &client);
    clientWidths.push_back(client.right);
  });
  zyr::Message("windowed");
  zyr::SetWindowSize(0, 0, 1);
  zyr::Message("full screen");
  EXPECT_EQ(clientWidths, (std::vector<LONG>{640, 0}));
  EXPECT_TRUE(IsPopup());
  EXPECT_EQ(Rect(), (RECT{0, 0, 1024, 768}));
}

// The open-file dialog is owned by the main window and, like a box, shown over a minimised
// full-screen window.
TEST_F(WindowCommands, TheOpenFileDialogShowsOverAMinimisedFullScreenWindow) {
  std::vector<HWND> owners;
  std::vector<LONG> clientWidths;  // while the dialog shows
  test::SetOpenFileDialog([&](HWND owner) {
    owners.push_back(owner);
    RECT client{};
    GetClientRect(window, &client);
    clientWidths.push_back(client.right);
    return std::string("/chosen.png");
  });
  zyr::DeleteString(zyr::ChooseRawFile("*.png", 1));
  zyr::SetWindowSize(0, 0, 1);
  zyr::DeleteString(zyr::ChooseRawFile("*.png", 1));
  test::SetOpenFileDialog(nullptr);
  EXPECT_EQ(owners, (std::vector<HWND>{window, window}));
  EXPECT_EQ(clientWidths, (std::vector<LONG>{640, 0}));
  EXPECT_EQ(Rect(), (RECT{0, 0, 1024, 768}));
}

TEST_F(WindowCommands, ResizeSwitch) {
  zyr::SetWindowAllowResize(0);
  EXPECT_FALSE(zyr::windowResizeAllowed());
  EXPECT_FALSE(DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_MAXIMIZEBOX);
  zyr::SetWindowAllowResize(1);
  EXPECT_TRUE(zyr::windowResizeAllowed());
  EXPECT_TRUE(DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_MAXIMIZEBOX);
}

TEST_F(WindowCommands, Title) {
  zyr::SetWindowTitle("Nebulox \xE2\x98\x85");
  EXPECT_STREQ(SDL_GetWindowTitle(test::SdlWindow(window)), "Nebulox \xE2\x98\x85");
}

TEST_F(WindowCommands, NothingWithoutAWindow) {
  const RECT before = Rect();
  zyr::PlatformClearWindowHandle();
  zyr::SetWindowTitle("x");
  zyr::SetWindowPosition(5, 5);
  zyr::SetWindowSize(200, 200, 1);
  zyr::SetWindowAllowResize(0);
  zyr::MaximizeWindow();
  zyr::MinimizeApp();
  EXPECT_EQ(Rect(), before);
  EXPECT_TRUE(zyr::windowResizeAllowed());
  EXPECT_STREQ(SDL_GetWindowTitle(test::SdlWindow(window)), "ZYR");
}

// Moving between full screen and windowed re-evaluates vsync against the compositor (there is
// none here, so the interval the program chose, 1, is set again), before the size change sets it
// once more; a size change that keeps the mode only sets it. With vsync off nothing is set.
TEST_F(WindowCommands, FullScreenTogglesReapplyTheProgramsVSync) {
  zyrtest::InstalledRecordingRenderer renderer;
  struct Case {
    int fullscreen;
    int calls;
  };
  const Case cases[] = {{1, 2}, {1, 1}, {0, 2}, {0, 1}};
  zyr::SetVSync(1);
  for (const Case& c : cases) {
    renderer->ClearRecords();
    zyr::SetWindowSize(300, 200, c.fullscreen);
    EXPECT_EQ(renderer->Count("SetVSync"), c.calls) << c.fullscreen;
    EXPECT_EQ(renderer->Last("SetVSync"), "SetVSync(1)");
  }
  zyr::SetVSync(0);
  renderer->ClearRecords();
  zyr::SetWindowSize(300, 200, 1);
  zyr::PlatformUpdateVSync();
  EXPECT_EQ(renderer->Count("SetVSync"), 0);
}

// The renderer's swap interval is set again after a size change while vsync is on.
TEST_F(WindowCommands, VSyncFollowsTheSizeChange) {
  zyrtest::InstalledRecordingRenderer renderer;
  zyr::SetSyncRate(60, 0);
  renderer->ClearRecords();
  zyr::SetWindowSize(300, 200, 0);
  EXPECT_EQ(renderer->Count("SetVSync"), 0);
  zyr::SetVSync(1);
  renderer->ClearRecords();
  zyr::SetWindowSize(300, 200, 1);
  EXPECT_EQ(renderer->Last("SetVSync"), "SetVSync(1)");
}

}  // namespace
