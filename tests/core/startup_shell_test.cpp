// The start-up shell: the main window and its saved rectangle, the window procedure's own work,
// the start-up values the program gives, the message loop and the exception guard.
#include <SDL2/SDL.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "files/cfile.h"
#include "frame/frametiming.h"
#include "startup_shell_fixture.h"
#include "support/recording_renderer.h"

using namespace winapi;

namespace {

using ShellWindow = zyrtest::ShellTest;
using ShellLoop = zyrtest::ShellTest;

// The four integers of the rectangle file: left, right, top, bottom.
std::string RectangleFile(std::vector<int32_t> values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

std::string ReadFile(const std::string& path) { return zyrtest::TempFolder::Read(path); }

// The offscreen desktop is 1024 x 768; 1024 x 768 does not fit its usable 1009 x 688, so it is
// shrunk to 917 x 688 keeping its aspect.
TEST_F(ShellWindow, CreatedFittedToTheDesktop) {
  struct Case {
    int x, y;
    bool fullscreen;
    RECT rect;
  };
  const Case cases[] = {
      {-1, -1, false, {53, 15, 970, 703}},  // centred, 50 pixels higher for the task bar
      {500, 300, false, {107, 80, 1024, 768}},  // kept on the desktop
      {-5, -7, false, {0, 0, 917, 688}},
      {200, 100, true, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.fullscreen ? " full screen" : ""));
    HWND window = zyr::createWindow(nullptr, 1024, 768, "Bounce \xC3\xA9", c.x, c.y, c.fullscreen);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowRect(window), c.rect);
    EXPECT_STREQ(SDL_GetWindowTitle(test::SdlWindow(window)), "Bounce \xC3\xA9");
    EXPECT_EQ((GetWindowLongW(window, GWL_STYLE) & WS_POPUP) != 0, c.fullscreen);
    DestroyWindow(window);
  }
}

// A saved rectangle replaces the placement: at least 100 x 100, pushed onto the screen from the
// right and bottom first, then from the left and top. Missing values of a short file read as 0.
TEST_F(ShellWindow, RestoresTheSavedRectangle) {
  struct Case {
    std::vector<int32_t> saved;
    RECT rect;
  };
  const Case cases[] = {
      {{100, 500, 50, 400}, {100, 50, 500, 400}},
      {{900, 1200, 600, 900}, {724, 468, 1024, 768}},
      {{-50, 150, -20, 180}, {0, 0, 200, 200}},
      {{-50, 1500, 10, 60}, {0, 10, 1550, 110}},
      {{10, 60, 10, 40}, {10, 10, 110, 110}},
      {{300, 700}, {300, 0, 700, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rect));
    std::ofstream(WritePath("window_position.dat"), std::ios::binary) << RectangleFile(c.saved);
    HWND window = zyr::createWindow(nullptr, 1024, 768, "ZYR", 0, 0, false);
    EXPECT_EQ(WindowRect(window), c.rect);
    DestroyWindow(window);
  }
}

// Near the edge of the integers, the least size of 100 takes the window past it; it is still
// brought onto the screen.
TEST_F(ShellWindow, SavedRectangleAtTheEndOfTheIntegers) {
  std::ofstream(WritePath("window_position.dat"), std::ios::binary)
      << RectangleFile({2147483600, 2147483610, 2147483600, 2147483610});
  HWND window = zyr::createWindow(nullptr, 1024, 768, "ZYR", 0, 0, false);
  EXPECT_EQ(WindowRect(window), (RECT{924, 668, 1024, 768}));
  DestroyWindow(window);
}

// The rectangle is saved in the write folder, which the engine builds at start-up; the window
// is made before, so the shell builds the folders first to find it again on the next run.
TEST_F(ShellWindow, ComesBackWhereItWasLeftOnTheNextRun) {
  app.onBegin = [] {
    SetWindowPos(zyr::Shell().window, nullptr, 120, 90, 400, 300, SWP_NOZORDER);
    SendMessageW(zyr::Shell().window, WM_EXITSIZEMOVE, 0, 0);
  };
  app.onLoop = [] { return 1; };
  zyr::WinMain(app);
  DestroyWindow(zyr::Shell().window);

  ForgetFolders();  // as in a new process
  zyr::Shell() = zyr::ShellState{};
  RECT restored{};
  app.onBegin = [&] { restored = WindowRect(zyr::Shell().window); };
  zyr::WinMain(app);
  EXPECT_EQ(restored, (RECT{120, 90, 520, 390}));
}

TEST_F(ShellWindow, SavesOnlyRectanglesLargerThan100) {
  HWND window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  const std::string file = WritePath("window_position.dat");
  struct Case {
    bool engineStarted;
    int width, height;
    std::vector<int32_t> saved;  // what the file then holds
  };
  const Case cases[] = {
      {true, 300, 200, {10, 310, 20, 220}},
      {true, 100, 300, {10, 310, 20, 220}},
      {true, 300, 100, {10, 310, 20, 220}},
      {false, 400, 400, {10, 310, 20, 220}},
      {true, 101, 101, {10, 111, 20, 121}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    zyr::Shell().engineStarted = c.engineStarted;
    SetWindowPos(window, nullptr, 10, 20, c.width, c.height, SWP_NOZORDER);
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(ReadFile(file), RectangleFile(c.saved));
  }
  DestroyWindow(window);
}

// A size change runs one frame once the engine runs, but never inside a running one.
TEST_F(ShellWindow, SizeChangeRunsOneFrame) {
  zyrtest::InstalledRecordingRenderer renderer;
  HWND window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  struct Case {
    bool engineStarted;
    bool inFrame;
    int loops;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.engineStarted << c.inFrame);
    zyr::Shell().engineStarted = c.engineStarted;
    zyr::Shell().inFrame = c.inFrame;
    app.loops = 0;
    renderer->ClearRecords();
    EXPECT_EQ(SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)), 0);
    EXPECT_EQ(app.loops, c.loops);
    EXPECT_EQ(renderer->Count("ForcePresent"), c.loops);
  }

  // The game's own resize inside its frame.
  zyr::Shell().inFrame = false;
  app.loops = 0;
  app.onLoop = [window] {
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);
    return 0;
  };
  SendMessageW(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
  EXPECT_EQ(app.loops, 1);
  EXPECT_FALSE(zyr::Shell().inFrame);
  EXPECT_FALSE(zyr::Shell().maximised);  // the game's resize reported a restored size last
}

TEST_F(ShellWindow, MessagesAnsweredByTheProcedure) {
  HWND window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  Drain();
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT result;
  };
  const Case cases[] = {
      {WM_UNICHAR, UNICODE_NOCHAR, 1},  // asks whether characters are wanted: yes
      {WM_UNICHAR, 'A', 0},
      {WM_PAINT, 0, 0},
      {WM_ERASEBKGND, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SendMessageW(window, c.message, c.wParam, 0), c.result) << c.message;

  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

// The first activation is the window's first showing; later ones are resumes.
TEST_F(ShellWindow, ActivationPausesAndResumes) {
  HWND window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  zyr::GetResumed();
  zyr::Swap();

  SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(zyr::GetPaused(), 1);
  EXPECT_EQ(zyr::GetPaused(), 0);
  EXPECT_EQ(zyr::GetResumed(), 0);
  zyr::PlatformAppPausing();  // only iOS acts on it
  EXPECT_EQ(zyr::GetPaused(), 0);

  SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(zyr::GetResumedThisFrame(), 1);
  EXPECT_EQ(zyr::GetResumed(), 1);
  EXPECT_EQ(zyr::GetResumed(), 0);
  zyr::SetSyncRate(0, 0);
  zyr::Swap();
  EXPECT_EQ(zyr::GetResumedThisFrame(), 0);
}

// The console of this platform is the standard error stream, as the debugger output.
TEST_F(ShellWindow, DebugConsolePrintWritesOneLineEach) {
  zyr::debugConsolePrint("ship at 3, 4");
  zyr::debugConsolePrint(nullptr);
  EXPECT_EQ(sink.DebugOutput(), "> ship at 3, 4\n> \n");
}

TEST_F(ShellLoop, RunsFramesUntilTheGameQuits) {
  app.onLoop = [this] { return app.loops == 3 ? 1 : 0; };
  EXPECT_EQ(zyr::WinMain(app), 0);
  EXPECT_EQ(app.begins, 1);
  EXPECT_GE(app.loops, 3);
  EXPECT_EQ(app.ends, 1);
  EXPECT_EQ(zyr::GetRenderer(), nullptr);  // cleaned up
}

// Render mode 3 runs the program without a window: none is opened, the frames run.
TEST_F(ShellLoop, RenderMode3OpensNoWindow) {
  app.startup.renderMode = 3;
  bool windowAtBegin = true;
  app.onBegin = [&] { windowAtBegin = zyr::Shell().window || zyr::PlatformGetWindowHandle(); };
  app.onLoop = [this] { return app.loops == 3 ? 1 : 0; };
  EXPECT_EQ(zyr::WinMain(app), 0);
  EXPECT_FALSE(windowAtBegin);
  EXPECT_EQ(zyr::Shell().window, nullptr);
  EXPECT_EQ(app.loops, 3);
  EXPECT_EQ(app.ends, 1);
}

// The company names the write folder, and the window and renderer are the ones asked for; a
// program that gives nothing gets the engine's own values.
TEST_F(ShellLoop, StartsWithTheValuesTheProgramGives) {
  struct Case {
    zyr::ShellStartup startup;
    std::string companyLevel, title;
    int width, height;
    bool renderer;  // render mode 1 asks for Vulkan alone, which this fixture cannot make
  };
  const Case cases[] = {
      {{}, "Plumbrook Labs/", "ZYR", 917, 688, true},
      {{"Acme Games", 640, 480, "Bounce", 1}, "Acme Games/", "Bounce", 640, 480, false},
      {{"", 300, 200, "", 2}, "", "", 300, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.companyLevel);
    zyr::Shell() = zyr::ShellState{};
    app.startup = c.startup;
    std::string writePath, title;
    RECT client{};
    bool renderer = false;
    app.onBegin = [&] {
      writePath = WritePath("");
      title = SDL_GetWindowTitle(test::SdlWindow(zyr::Shell().window));
      GetClientRect(zyr::Shell().window, &client);
      renderer = zyr::GetRenderer() != nullptr;
    };
    app.onLoop = [] { return 1; };
    zyr::WinMain(app);
    EXPECT_EQ(writePath, folders.DataHome().string() + "/ZYRApps/" + c.companyLevel + "zyrtest/");
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(client.bottom, c.height);
    EXPECT_EQ(renderer, c.renderer);
    DestroyWindow(zyr::Shell().window);
  }
}

TEST_F(ShellLoop, ClosingTheWindowQuits) {
  app.onBegin = [] { PostMessageW(zyr::Shell().window, WM_CLOSE, 0, 0); };
  zyr::WinMain(app);
  EXPECT_TRUE(zyr::Shell().quit);
  EXPECT_EQ(app.ends, 1);
}

// In error mode 2 an error throws; the shell shows it with the last error text and quits.
TEST_F(ShellLoop, UncaughtExceptionsEndTheLoop) {
  struct Case {
    const char* where;
    const char* text;
    int loops;
  };
  const Case cases[] = {
      {"begin", "Uncaught exception: \n\nBegin failed", 0},
      {"loop", "Uncaught exception: \n\nLoop failed", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    zyr::Shell() = zyr::ShellState{};
    sink.Clear();
    app.loops = app.ends = 0;
    const bool inBegin = std::strcmp(c.where, "begin") == 0;
    app.onBegin = [inBegin] {
      zyr::SetErrorMode(2);
      if (inBegin) zyr::Error("Begin failed");
    };
    app.onLoop = [] {
      zyr::Error("Loop failed");
      return 0;
    };
    zyr::WinMain(app);
    zyr::SetErrorMode(1);
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].caption, "Error");
    EXPECT_EQ(sink.Boxes()[0].text, c.text);
    EXPECT_EQ(app.loops, c.loops);
    EXPECT_EQ(app.ends, 1);
    DestroyWindow(zyr::Shell().window);
  }
}

TEST_F(ShellLoop, UncaughtExceptionInTheSizeFrame) {
  HWND window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  zyr::Shell().engineStarted = true;
  zyr::SetErrorMode(2);
  app.onLoop = [] {
    zyr::Error("Resize failed");
    return 0;
  };
  SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
  zyr::SetErrorMode(1);
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].text, "(WM_SIZING) Uncaught exception: \n\nResize failed");
  EXPECT_TRUE(zyr::Shell().quit);
}

// Key messages report extra engine keys besides their own: the held sides of a modifier on
// key-down and the released sides on key-up (257-262), the second codes of the digits
// (263-272) and the main digits for the keypad's.
TEST(ShellKeys, ExtraKeysOfAKeyMessage) {
  struct Case {
    WPARAM key;
    std::vector<int> held;  // SDL scancodes held while the message is handled
    std::vector<uint32_t> down, up;
  };
  const Case cases[] = {
      {'5', {}, {268}, {268}},
      {'0', {}, {263}, {263}},
      {'9', {}, {272}, {272}},
      {VK_NUMPAD0 + 5, {}, {53}, {53}},
      {VK_NUMPAD0, {}, {48}, {48}},
      {'A', {}, {}, {}},
      {VK_SHIFT, {SDL_SCANCODE_LSHIFT}, {257}, {258}},
      {VK_SHIFT, {SDL_SCANCODE_RSHIFT}, {258}, {257}},
      {VK_SHIFT, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}, {257, 258}, {}},
      {VK_CONTROL, {SDL_SCANCODE_RCTRL}, {260}, {259}},
      {VK_MENU, {SDL_SCANCODE_LALT}, {261}, {262}},
      {VK_MENU, {}, {}, {261, 262}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (int scancode : c.held) test::InjectKey(nullptr, {scancode, true});
    const zyr::EngineKeys down = zyr::mapModifierKeysDown(c.key);
    const zyr::EngineKeys up = zyr::mapModifierKeysUp(c.key);
    for (int scancode : c.held) test::InjectKey(nullptr, {scancode, false});
    EXPECT_EQ(std::vector<uint32_t>(down.keys, down.keys + down.count), c.down);
    EXPECT_EQ(std::vector<uint32_t>(up.keys, up.keys + up.count), c.up);
  }
}

TEST(ShellKeys, WheelNotchIsThreeUnits) {
  EXPECT_EQ(zyr::WheelDelta(MAKEWPARAM(0, 120)), 3.0f);
  EXPECT_EQ(zyr::WheelDelta(MAKEWPARAM(0, WORD(-240))), -6.0f);
  EXPECT_EQ(zyr::WheelDelta(MAKEWPARAM(MK_SHIFT, 20)), 0.5f);
}

}  // namespace
