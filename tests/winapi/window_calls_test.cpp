// Window calls: creation, showing, placing, styles, titles, screens, destruction.
#include <string>

#include "winapi/window_fixture.h"

using namespace winapi;
using zyrtest::Message;
using zyrtest::Size;

namespace {

// Drives the window calls on the fixture's hidden 320 x 240 window and on extra ones, then
// compares messages, rectangles and SDL's own window state. Messages arrive two ways: those sent
// during a call are already in Received(), while queued ones need Pump() or Peeked(). Received()
// empties the record as it returns it, so a bare call to it drops earlier messages before the step
// under test.
class WindowCalls : public zyrtest::WindowTest {};

// Screen coordinates of the outer edge; right and bottom are position plus size.
RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

}  // namespace

TEST_F(WindowCalls, CreationSendsTheClientSizeBeforeReturning) {
  // SetUp has already taken the first window's messages, so what Received() returns below belongs
  // to this one.
  HWND second = MakeWindow();
  ASSERT_NE(second, nullptr);
  // Nothing was pumped, so the message must have been sent while the window was being created.
  EXPECT_EQ(Received(), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, Size(320, 240)}}));
  // 100 + 320 = 420 and 50 + 240 = 290. With no known frame, the client area has the same size.
  EXPECT_EQ(WindowRect(second), (RECT{100, 50, 420, 290}));
  EXPECT_EQ(ClientRect(second), (RECT{0, 0, 320, 240}));
  EXPECT_STREQ(SDL_GetWindowTitle(test::SdlWindow(second)), "Window");
  EXPECT_TRUE(SDL_GetWindowFlags(test::SdlWindow(second)) & SDL_WINDOW_HIDDEN);
}

TEST_F(WindowCalls, ClassesAreKnownByName) {
  // The description is complete, so the first refusal can only come from the name being taken.
  WNDCLASSEXW windowClass{.cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = DefWindowProcW,
                          .lpszClassName = L"RECORDING"};
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);  // registered by the fixture
  windowClass.lpszClassName = L"SHORT";
  // Smaller than the structure, so the registration is refused although the name is free; creating
  // a window of that class must then fail as well.
  windowClass.cbSize = 40;
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(CreateWindowExW(0, L"SHORT", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
}

// Window styles at creation: WS_POPUP is borderless; the user may resize only while the thick
// frame and the maximise box are both there.
TEST_F(WindowCalls, StylesChooseBorderAndResizing) {
  struct Case {
    DWORD style;
    bool borderless;
    bool resizable;
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, false, true},
      {WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, false, false},
      {WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME, false, false},
      {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, false},
      {WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, true, false},
  };
  for (const Case& c : cases) {
    // Border and resizing are read from a new window for each row, because this test is about the
    // style given at creation.
    const Uint32 flags = SDL_GetWindowFlags(test::SdlWindow(MakeWindow(c.style)));
    EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, c.borderless) << std::hex << c.style;
    EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.resizable) << std::hex << c.style;
  }
}

// Each sequence of commands starts from the hidden, inactive window; the messages are sent at
// once, so the queue holds only the paint of the newly shown window afterwards.
TEST_F(WindowCalls, ShowWindowActivatesAndReportsTheClientState) {
  struct Case {
    const char* name;
    std::vector<int> commands;
    std::vector<Message> sent;
  };
  const Message active{WM_ACTIVATE, WA_ACTIVE};
  const Message restored{WM_SIZE, SIZE_RESTORED, Size(320, 240)};
  // Maximising keeps 320 x 240 under the offscreen driver; only the size type changes.
  const Message maximized{WM_SIZE, SIZE_MAXIMIZED, Size(320, 240)};
  const Message minimized{WM_SIZE, SIZE_MINIMIZED, 0};
  // Activation comes before the size message, and showing an active window again sends nothing.
  // Minimising an active window first deactivates it, with 1 in the high word of wParam to mark it
  // as minimised. A window minimised straight from hidden was never active, so it gets no
  // deactivation and is activated only on restore.
  const Case cases[] = {
      {"show", {SW_SHOW}, {active}},
      {"show twice", {SW_SHOW, SW_SHOW}, {active}},
      {"show normal", {SW_SHOWNORMAL}, {active}},
      {"maximise", {SW_SHOWMAXIMIZED}, {active, maximized}},
      {"maximise, restore", {SW_SHOWMAXIMIZED, SW_SHOWNORMAL}, {active, maximized, restored}},
      {"show, minimise", {SW_SHOW, SW_SHOWMINIMIZED}, {active, {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1)}, minimized}},
      {"minimise, restore", {SW_SHOWMINIMIZED, SW_SHOWNORMAL}, {minimized, active, restored}},
  };
  for (const Case& c : cases) {
    HWND shown = MakeWindow();
    // Drops the WM_SIZE sent by creation.
    Received();
    for (int command : c.commands) ShowWindow(shown, command);
    // Taken without a window filter, so a stray message to the fixture's window or to an earlier
    // row's window fails the row too.
    EXPECT_EQ(Received(), c.sent) << c.name;
    EXPECT_EQ(Pump(shown), (std::vector<Message>{{WM_PAINT}})) << c.name;
    // Minimised windows count as visible as well.
    EXPECT_TRUE(GetWindowLongW(shown, GWL_STYLE) & WS_VISIBLE) << c.name;
  }
}

TEST_F(WindowCalls, ShowWindowAnswersWhetherTheWindowWasVisible) {
  // The answer is the state before the call: hidden at first, then visible.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_TRUE(ShowWindow(window, SW_SHOW));
  // False here means refused, not previously hidden; the style below shows that the window stayed
  // visible.
  EXPECT_FALSE(ShowWindow(window, 0));  // SW_HIDE is not offered
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowCalls, TheClientAreaIsEmptyWhileMinimised) {
  ShowWindow(window, SW_SHOWMINIMIZED);
  EXPECT_EQ(ClientRect(window), (RECT{0, 0, 0, 0}));
  ShowWindow(window, SW_SHOWNORMAL);
  EXPECT_EQ(ClientRect(window), (RECT{0, 0, 320, 240}));
}

TEST_F(WindowCalls, UpdateWindowPaintsOnlyWhatNeedsIt) {
  // A hidden window has nothing to paint.
  UpdateWindow(window);
  EXPECT_TRUE(Received().empty());
  ShowWindow(window, SW_SHOW);
  Received();
  // The paint reaches the procedure inside this call, without the queue being pumped.
  UpdateWindow(window);
  EXPECT_EQ(Received(), (std::vector<Message>{{WM_PAINT}}));  // the procedure validated it
  UpdateWindow(window);
  EXPECT_TRUE(Received().empty());
}

TEST_F(WindowCalls, SetWindowPosSendsOnlyClientSizeChanges) {
  // The fixture's delay of hours would hold back a WM_EXITSIZEMOVE. With 0 it would show up in the
  // final Pump() if these changes were taken for a user's drag.
  test::SetSettleDelay(0);
  // SWP_NOSIZE makes the zero sizes irrelevant: 10 + 320 = 330 and 20 + 240 = 260. A move alone
  // sends nothing.
  SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(WindowRect(window), (RECT{10, 20, 330, 260}));

  // SWP_NOMOVE keeps the corner at (10, 20), so the edges become 650 and 500.
  SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(Received(), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, Size(640, 480)}}));
  EXPECT_EQ(WindowRect(window), (RECT{10, 20, 650, 500}));

  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  EXPECT_TRUE(Received().empty());
  // The engine's own changes are no user drag: nothing more arrives through the queue.
  EXPECT_TRUE(Pump().empty());
}

// The engine's full screen: a popup the size of the desktop at its corner, and back.
TEST_F(WindowCalls, FullScreenIsABorderlessDesktopSizeWindow) {
  RECT desktop{};
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
  // Returns the style being replaced, which has no WS_VISIBLE because the window was never shown.
  EXPECT_EQ(SetWindowLongW(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)),
            LONG(WS_OVERLAPPEDWINDOW));
  SetWindowPos(window, nullptr, 0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top,
               SWP_FRAMECHANGED | SWP_NOZORDER);
  EXPECT_EQ(WindowRect(window), desktop);
  // A single message: the style change sends none, only the new size does. Right and bottom serve
  // as width and height because the desktop starts at (0, 0).
  EXPECT_EQ(Received(), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, Size(desktop.right, desktop.bottom)}}));
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_POPUP);

  // Starts from the wanted client area and widens it to the outer size. Differences are passed on
  // because a frame would move left and top below zero.
  RECT windowed{0, 0, 320, 240};
  AdjustWindowRectEx(&windowed, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
  SetWindowLongW(window, GWL_STYLE, LONG(WS_VISIBLE | WS_OVERLAPPEDWINDOW));
  SetWindowPos(window, nullptr, 100, 50, windowed.right - windowed.left, windowed.bottom - windowed.top,
               SWP_NOZORDER);
  EXPECT_EQ(ClientRect(window), (RECT{0, 0, 320, 240}));
}

TEST_F(WindowCalls, TitlesAreWideText) {
  SetWindowTextW(window, L"Zyr \u00fc \u20ac \U0001F600");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(test::SdlWindow(window))), "Zyr \u00fc \u20ac \U0001F600");
}

TEST_F(WindowCalls, ScreensComeFromTheDisplays) {
  // SDL's own bounds are the reference, so the test does not depend on a particular screen size.
  SDL_Rect primary;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &primary), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), primary.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), primary.h);
  EXPECT_EQ(WindowRect(GetDesktopWindow()), (RECT{primary.x, primary.y, primary.x + primary.w, primary.y + primary.h}));
  // One display: the virtual screen is the primary one.
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), primary.x);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), primary.y);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), primary.w);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), primary.h);
}

TEST_F(WindowCalls, ScreenToClientSubtractsTheClientOrigin) {
  // The client origin is the window's corner (100, 50): 130 - 100 = 30 and 70 - 50 = 20. The point
  // is changed in place.
  POINT point{130, 70};
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 30);
  EXPECT_EQ(point.y, 20);
}

TEST_F(WindowCalls, ADestroyedWindowTakesItsMessagesAlong) {
  HWND doomed = MakeWindow();
  ASSERT_TRUE(PostMessageW(doomed, WM_APP + 1, 1, 2));
  ASSERT_TRUE(PostMessageW(window, WM_APP + 2, 3, 4));
  ASSERT_TRUE(DestroyWindow(doomed));
  // The message for the destroyed window is gone, while the one posted after it to the other
  // window survives.
  EXPECT_EQ(Peeked(), (std::vector<Message>{{WM_APP + 2, 3, 4}}));
  EXPECT_FALSE(PostMessageW(doomed, WM_APP, 0, 0));
  // TearDown destroys this handle once more, which relies on a dead handle being refused like
  // this.
  EXPECT_FALSE(DestroyWindow(doomed));
  EXPECT_FALSE(ShowWindow(doomed, SW_SHOW));
  EXPECT_EQ(GetDC(doomed), nullptr);
}
