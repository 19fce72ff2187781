// Keyboard and mouse through the main window's procedure, from SDL events on the translation
// path: key codes and side modifiers, buttons, the wheel, capture by on-screen controls, and
// losing the focus.
#include <SDL2/SDL.h>

#include <set>

#include "../../platform/windows/source/windowscore_window.h"
#include "frame/enginestartup.h"
#include "input_fixture.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <winapi/test.h>

using namespace winapi;

namespace {

// Runs input through a real window: injected SDL events become window messages, the pump hands
// them to the engine's window procedure, and the tests read the result through the engine's
// commands. Frames() then stands for the engine's per-frame update.
class WindowInput : public inputtest::InputTest {
 protected:
  void SetUp() override {
    // The driver must be chosen before the window is created, so that no screen is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const WNDCLASSEXW windowClass{
        .cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = zyr::WndProc, .lpszClassName = L"ZYRINPUT"};
    // SetUp runs for every test, so the class may already be registered; only the window itself is
    // checked.
    RegisterClassExW(&windowClass);
    window = CreateWindowExW(0, L"ZYRINPUT", L"Input", WS_OVERLAPPEDWINDOW, 100, 50, 320, 240, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Pump();
    // Device and virtual sizes are equal, so a mouse position in the window reads back as the same
    // number from the engine.
    displaytest::ResetDisplay({.deviceWidth = 320, .deviceHeight = 240, .virtualWidth = 320, .virtualHeight = 240});
    // Comes after the pump, so that input state left by the window's creation messages does not
    // reach the test.
    Clean();
  }

  void TearDown() override {
    DestroyWindow(window);
    Pump();
  }

  static void Pump() {
    MSG msg;
    // The count is bounded so that a window which keeps producing messages cannot hang the test.
    for (int taken = 0; taken < 10'000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++taken) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // This helper and the two mouse ones pump before returning, so the engine has handled the event
  // when the caller checks it.
  void Key(int scancode, bool down) {
    test::InjectKey(window, {.scancode = scancode, .down = down});
    Pump();
  }
  void Button(int button, bool down, int x, int y) {
    test::InjectMouseButton(window, button, down, x, y);
    Pump();
  }
  void Move(int x, int y) {
    test::InjectMouseMove(window, x, y);
    Pump();
  }

  HWND window = nullptr;
};

// Engine keys 0-511 that are down.
std::set<uint32_t> DownKeys() {
  std::set<uint32_t> down;
  // Collecting the whole range lets a comparison catch codes that should not be down as well as
  // missing ones.
  for (uint32_t key = 0; key < zyr::kKeyCount; ++key)
    if (zyr::GetRawKeyState(key)) down.insert(key);
  return down;
}

TEST_F(WindowInput, AKeyDownAndUpInOneFrameIsPressedThenReleased) {
  Key(SDL_SCANCODE_A, true);
  Key(SDL_SCANCODE_A, false);
  EXPECT_EQ(zyr::GetRawKeyPressed('A'), 1);
  // The key-up has already arrived, but it is held back until the update so that a program polling
  // once a frame cannot miss the press.
  EXPECT_EQ(zyr::GetRawKeyState('A'), 1);
  EXPECT_EQ(zyr::GetRawLastKey(), 'A');
  Frames();
  EXPECT_EQ(zyr::GetRawKeyReleased('A'), 1);
  EXPECT_EQ(zyr::GetRawKeyState('A'), 0);
}

// Modifiers add their side's code, digits their second code.
TEST_F(WindowInput, SideModifiersAndDigitsAddTheirOwnCodes) {
  struct Case {
    int scancode;
    std::set<uint32_t> down;
  };
  // A top-row digit adds 263 plus its value, so 5 gives 268; a keypad digit adds 96 plus its value
  // to the ordinary digit code, so 9 gives 57 and 105.
  const Case cases[] = {
      {SDL_SCANCODE_LSHIFT, {16, 257}}, {SDL_SCANCODE_RSHIFT, {16, 258}}, {SDL_SCANCODE_LCTRL, {17, 259}},
      {SDL_SCANCODE_RCTRL, {17, 260}},  {SDL_SCANCODE_LALT, {18, 261}},   {SDL_SCANCODE_RALT, {18, 262}},
      {SDL_SCANCODE_5, {53, 268}},      {SDL_SCANCODE_0, {48, 263}},      {SDL_SCANCODE_KP_5, {53, 101}},
      {SDL_SCANCODE_KP_9, {57, 105}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(SDL_Scancode(c.scancode)));
    Key(c.scancode, true);
    EXPECT_EQ(DownKeys(), c.down);
    // With the press a frame old, the key-up takes effect at once and the set is empty without
    // another update.
    Frames();
    Key(c.scancode, false);
    EXPECT_EQ(DownKeys(), std::set<uint32_t>{});
    Frames();
  }
}

// Both Shifts held, the right one let go: only its code goes.
TEST_F(WindowInput, ReleasingOneSideKeepsTheOther) {
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_RSHIFT, true);
  Frames();
  Key(SDL_SCANCODE_RSHIFT, false);
  // The shared code 16 goes with the first Shift released, although the left one is still held, so
  // 257 is all that remains.
  EXPECT_EQ(DownKeys(), (std::set<uint32_t>{257}));
  Key(SDL_SCANCODE_LSHIFT, false);
}

// A side code whose key-up the window missed goes after the next present; a held one stays.
TEST_F(WindowInput, AfterPresentSideCodesOfKeysThatAreUpGo) {
  Key(SDL_SCANCODE_RCTRL, true);
  // These two codes go straight to the engine, so the system sees their keys as up. The check
  // after the present drops them and keeps 260, whose key really is held.
  zyr::KeyDown(257);
  zyr::KeyDown(262);
  Frames();
  zyr::PlatformAfterPresent();
  EXPECT_EQ(DownKeys(), (std::set<uint32_t>{17, 260}));
  Key(SDL_SCANCODE_RCTRL, false);
}

TEST_F(WindowInput, TwoWheelNotchesInOneFrame) {
  test::InjectMouseWheel(window, 1, 5, 5);
  test::InjectMouseWheel(window, 1, 5, 5);
  Pump();
  // Each notch counts 3. The delta sums the notches of one frame and starts again at 0, while the
  // wheel position keeps the total.
  EXPECT_EQ(zyr::GetRawMouseWheelDelta(), 6);
  Frames();
  EXPECT_EQ(zyr::GetRawMouseWheelDelta(), 0);
  EXPECT_EQ(zyr::GetRawMouseWheel(), 6);
}

TEST_F(WindowInput, ButtonsReadThroughTheRawCommandsAndThePointer) {
  struct Case {
    int button;
    int (*pressed)();
    int (*state)();
    int (*released)();
  };
  const Case cases[] = {
      {1, zyr::GetRawMouseLeftPressed, zyr::GetRawMouseLeftState, zyr::GetRawMouseLeftReleased},
      {3, zyr::GetRawMouseRightPressed, zyr::GetRawMouseRightState, zyr::GetRawMouseRightReleased},
      {2, zyr::GetRawMouseMiddlePressed, zyr::GetRawMouseMiddleState, zyr::GetRawMouseMiddleReleased},
      {4, zyr::GetRawMouseFourthPressed, zyr::GetRawMouseFourthState, zyr::GetRawMouseFourthReleased},
      {5, zyr::GetRawMouseFifthPressed, zyr::GetRawMouseFifthState, zyr::GetRawMouseFifthReleased},
  };
  Move(30, 40);
  EXPECT_EQ(zyr::GetRawMouseX(), 30);
  EXPECT_EQ(zyr::GetPointerY(), 40);
  // Raw edges and states change as soon as the message is handled; the pointer follows only at the
  // update, and only for button 1, the left one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Button(c.button, true, 30, 40);
    EXPECT_EQ(c.pressed(), 1);
    EXPECT_EQ(c.state(), 1);
    Frames();
    EXPECT_EQ(zyr::GetPointerState(), c.button == 1);
    EXPECT_EQ(zyr::GetPointerPressed(), c.button == 1);
    EXPECT_EQ(c.pressed(), 0);
    Button(c.button, false, 30, 40);
    EXPECT_EQ(c.released(), 1);
    EXPECT_EQ(c.state(), 0);
    Frames();
    EXPECT_EQ(zyr::GetPointerReleased(), c.button == 1);
    EXPECT_EQ(c.released(), 0);
  }
}

// A click inside one frame holds the button down until the update: the pointer sees it.
TEST_F(WindowInput, TheMouseClickInsideOneFrameIsSeenByThePointer) {
  Button(1, true, 5, 5);
  Button(1, false, 5, 5);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 1);
  // The update gives the pointer its press and also applies the delayed button-up, so the raw
  // release shows in the same frame.
  Frames();
  EXPECT_EQ(zyr::GetPointerPressed(), 1);
  EXPECT_EQ(zyr::GetRawMouseLeftReleased(), 1);
}

// A control that takes the press hides it from the raw commands and holds the pointer still
// until the button goes up; the next press elsewhere is an ordinary one.
TEST_F(WindowInput, CapturedPressesAreHiddenFromTheRawCommandsAndThePointer) {
  zyr::GetInputHooks().bannerHitTest = [](float x, float) { return x < 50; };
  Move(10, 10);
  Button(1, true, 10, 10);
  Move(100, 100);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 0);
  EXPECT_EQ(zyr::GetRawMouseLeftState(), 0);
  EXPECT_EQ(zyr::GetRawMouseX(), 100);
  // The raw position follows the mouse to 100 while the pointer stays where the captured press
  // began.
  EXPECT_EQ(zyr::GetPointerX(), 10);
  Frames();
  EXPECT_EQ(zyr::GetPointerState(), 0);
  Button(1, false, 100, 100);
  Move(120, 110);
  // The button-up ends the capture at once, so this move reaches the pointer without waiting for
  // an update.
  EXPECT_EQ(zyr::GetPointerX(), 120);
  Frames();
  Button(1, true, 120, 110);
  EXPECT_EQ(zyr::GetRawMouseLeftPressed(), 1);
  Frames();
  EXPECT_EQ(zyr::GetPointerState(), 1);
  Button(1, false, 120, 110);
}

TEST_F(WindowInput, ARightPressWhileTheTextInputIsActiveIsLost) {
  static bool active;
  // The flag is static so that a lambda without captures can read it, and it is assigned
  // separately because a static is initialised only once.
  active = true;
  zyr::GetInputHooks().textInputActive = [] { return active; };
  Button(3, true, 5, 5);
  active = false;
  Frames();
  // The press is dropped, not queued: it does not appear once the text input has closed. A fresh
  // down after an up is needed.
  EXPECT_EQ(zyr::GetRawMouseRightState(), 0);
  Button(3, false, 5, 5);
  Button(3, true, 5, 5);
  EXPECT_EQ(zyr::GetRawMouseRightState(), 1);
  Button(3, false, 5, 5);
}

TEST_F(WindowInput, LosingTheFocusLetsGoOfTheButtonsAndAlt) {
  Key(SDL_SCANCODE_LALT, true);
  for (int button : {1, 2, 3}) Button(button, true, 5, 5);
  // Makes the presses a frame old, so that letting go is not delayed as it would be within the
  // frame of the press.
  Frames();
  // SendMessageW calls the window procedure directly, so no pump is needed before the checks.
  SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(zyr::GetRawMouseLeftState() + zyr::GetRawMouseMiddleState() + zyr::GetRawMouseRightState(), 0);
  EXPECT_EQ(zyr::GetRawKeyState(18), 0);
  Key(SDL_SCANCODE_LALT, false);
}

TEST_F(WindowInput, HidingTheCursorTwiceCallsTheSystemOnce) {
  zyr::SetRawMouseVisible(0);
  zyr::SetRawMouseVisible(0);
  // ShowCursor returns the new display count. One hide took it from 0 to -1, so this call gives 0;
  // a second hide would have made it -1. The next line restores the hidden count.
  EXPECT_EQ(ShowCursor(TRUE), 0);
  ShowCursor(FALSE);
  zyr::SetRawMouseVisible(1);
  EXPECT_EQ(ShowCursor(FALSE), -1);
  ShowCursor(TRUE);
}

// A finger on the main window registered for touch: a tap inside one frame is a short touch that
// still holds the pointer down through the next update.
TEST_F(WindowInput, ATapThroughTheWindowPressesThePointerForOneFrame) {
  EXPECT_EQ(zyr::GetMultiTouchExists(), 0);
  zyr::PlatformSetWindowHandle(window);
  RegisterTouchWindow(window, TWF_WANTPALM);
  displaytest::ResetDisplay({.deviceWidth = 320, .deviceHeight = 240, .virtualWidth = 320, .virtualHeight = 240});
  EXPECT_EQ(zyr::GetMultiTouchExists(), 1);
  // Fractions of the client area's last pixel.
  test::InjectTouch(window, 0, TOUCHEVENTF_DOWN, 80.0f / 319, 120.0f / 239);
  // Down and up are both queued before the pump, so the whole tap falls inside one frame.
  test::InjectTouch(window, 0, TOUCHEVENTF_UP, 80.0f / 319, 120.0f / 239);
  Pump();
  EXPECT_EQ(zyr::GetRawFirstTouchEvent(0), 268435455u);
  EXPECT_EQ(zyr::GetRawTouchType(0), 1);
  EXPECT_EQ(zyr::GetRawTouchCurrentX(0), 80);
  EXPECT_EQ(zyr::GetRawTouchCurrentY(0), 120);
  EXPECT_EQ(zyr::GetPointerX(), 80);
  Frames();
  // The touch has left the table by this update, yet the pointer is only now pressed; its release
  // comes one update later.
  EXPECT_EQ(zyr::GetPointerPressed(), 1);
  EXPECT_EQ(zyr::GetRawTouchCount(1), 0);
  Frames();
  EXPECT_EQ(zyr::GetPointerReleased(), 1);
  // Withdraws the handle before TearDown destroys the window it names.
  zyr::PlatformClearWindowHandle();
}

// The banner takes the press in any case; its address goes to a stand-in xdg-open, as one
// argument, only when it is a web address.
TEST_F(WindowInput, BannerClicksOpenOnlyWebAddresses) {
  struct Case {
    const char* address;
    const char* opened;
  };
  const Case cases[] = {
      {"https://example.com/ad?a=1;b", "https://example.com/ad?a=1;b"},
      {"example.com/offer", "http://example.com/offer"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"", nullptr},
  };
  const zyrtest::TempFolder bin;
  // The temporary folder comes first in PATH, so its xdg-open is found before an installed one.
  const zyrtest::ScopedEnv path("PATH", (bin.Path().string() + ":/usr/bin:/bin").c_str());
  const zyrtest::RecordingProgram opener(bin.Path(), "xdg-open");
  static const char* address = nullptr;
  zyr::InputHooks& hooks = zyr::GetInputHooks();
  hooks.bannerHitTest = [](float, float) { return true; };
  hooks.bannerAddress = [] { return address; };
  size_t runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    address = c.address;
    Button(1, true, 5, 5);
    EXPECT_EQ(zyr::GetRawMouseLeftState(), 0);
    Button(1, false, 5, 5);
    if (!c.opened) continue;
    // The program runs in its own process, so the test waits for the running total of launches
    // before reading what was recorded.
    const auto recorded = opener.WaitForRuns(++runs);
    ASSERT_EQ(recorded.size(), runs);
    // The arguments must match exactly: the semicolon in the first address would split it if a
    // shell parsed the command.
    EXPECT_EQ(recorded.back(), (std::vector<std::string>{opener.Path().string(), c.opened}));
  }
  EXPECT_EQ(opener.Runs().size(), 2u);
}

}  // namespace
