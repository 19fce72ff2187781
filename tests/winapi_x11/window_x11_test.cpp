// Windows under X: focus, styles and stacking, and the settle timer after a real resize.
#include "x11_fixture.h"

using namespace winapi;
using zyrtest::Message;
using zyrtest::Size;

namespace {

class X11Windows : public zyrtest::X11WindowTest {};

}  // namespace

TEST_F(X11Windows, FocusMovesBetweenWindows) {
  ShowWindow(window, SW_SHOW);
  HWND other = MakeWindow();
  // Takes the messages sent so far, before the step under test.
  Received();
  ShowWindow(other, SW_SHOW);
  // The whole list is compared, so any extra message to the new window fails. The old window's
  // deactivation is instead waited for, and may arrive among others.
  EXPECT_EQ(Received(other), (std::vector<Message>{{WM_ACTIVATE, WA_ACTIVE}}));
  EXPECT_TRUE(PumpUntil(window, {WM_ACTIVATE, WA_INACTIVE}));

  // The focus comes back from outside the layer, as from a window manager.
  SDL_SetWindowInputFocus(test::SdlWindow(window));
  EXPECT_TRUE(PumpUntil(window, {WM_ACTIVATE, WA_ACTIVE}));
  EXPECT_TRUE(PumpUntil(other, {WM_ACTIVATE, WA_INACTIVE}));
}

// The engine's switches: full screen (a popup), windowed, and resizing forbidden (no maximise box).
TEST_F(X11Windows, StylesSwitchBorderAndResizing) {
  struct Case {
    DWORD style;
    bool borderless;
    bool resizable;
  };
  // The cases run in order on one window, each starting from the style before it. The last repeats
  // the second, to show that resizing comes back after it was forbidden.
  const Case cases[] = {
      {WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, true, false},
      {WS_VISIBLE | WS_OVERLAPPEDWINDOW, false, true},
      {WS_VISIBLE | (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX), false, false},
      {WS_VISIBLE | WS_OVERLAPPEDWINDOW, false, true},
  };
  ShowWindow(window, SW_SHOW);
  for (const Case& c : cases) {
    SetWindowLongW(window, GWL_STYLE, LONG(c.style));
    // The SDL window and its flags are fetched anew for each case, after the style change.
    const Uint32 flags = SDL_GetWindowFlags(test::SdlWindow(window));
    EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, c.borderless) << std::hex << c.style;
    EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.resizable) << std::hex << c.style;
  }
}

TEST_F(X11Windows, TopmostFollowsTheInsertAfterHandle) {
  const auto topmost = [this] { return (SDL_GetWindowFlags(test::SdlWindow(window)) & SDL_WINDOW_ALWAYS_ON_TOP) != 0; };
  // With SWP_NOMOVE and SWP_NOSIZE the zeros passed as place and size are ignored, leaving only
  // the stacking to change.
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, keep);
  EXPECT_TRUE(topmost());
  // SWP_NOZORDER makes the insert-after handle count for nothing, so the window stays topmost
  // until the same call is made without it.
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_NOZORDER);
  EXPECT_TRUE(topmost());
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
  EXPECT_FALSE(topmost());
}

TEST_F(X11Windows, AResizeByTheUserEndsWithExitSizeMove) {
  // No settling time, so the resize may count as finished without a further wait.
  test::SetSettleDelay(0);
  ShowWindow(window, SW_SHOW);
  // Handles what showing the window caused before the resize begins.
  Pump();
  // Resized through SDL and not through the layer's own calls, so the change reaches the layer as
  // one from outside.
  SDL_SetWindowSize(test::SdlWindow(window), 400, 300);
  EXPECT_TRUE(PumpUntil(window, {WM_EXITSIZEMOVE}));
  RECT client;
  // Read only after the wait, since X applies the new size asynchronously. A client rectangle
  // starts at 0, 0, so right and bottom are the width and height, 400 and 300.
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
}
