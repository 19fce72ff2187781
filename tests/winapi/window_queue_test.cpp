// The message queue: its order, posting from any thread, sending, quitting, character
// translation and the settle timer behind WM_EXITSIZEMOVE.
#include <thread>

#include "winapi/window_fixture.h"

using namespace winapi;
using zyrtest::Message;
using zyrtest::Size;

namespace {

// Drives the fixture's window from two sides, through Win32 calls and through SDL changes that
// stand for the user, then checks the messages that come out and their order. Pump and Peeked
// collect them as Message values, so a test can compare a whole run at once. Several tests set the
// settle delay to 0, which lets WM_EXITSIZEMOVE arrive within the same Pump. Where set-up itself
// causes messages, Received is called first and its result dropped, to keep them out of the
// comparison.
class MessageQueue : public zyrtest::WindowTest {
 protected:
  // The user (or the window manager) resizes the window: SDL reports it, the layer did not cause it.
  void ResizeAsUser(int width, int height) { SDL_SetWindowSize(test::SdlWindow(window), width, height); }
  // Pushes the moved event by hand after setting the position, so the layer is told of the move
  // when SDL already holds the new place.
  void MoveAsUser(int x, int y) {
    SDL_SetWindowPosition(test::SdlWindow(window), x, y);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED);
  }
};

// Returns a value made from wParam, so a caller can tell from the result that this procedure ran
// and got its argument: 21 gives 42.
LRESULT Doubling(HWND, UINT, WPARAM wParam, LPARAM) { return LRESULT(wParam * 2); }

}  // namespace

// The sources are raised in another order than they come out: quit is asked for first and arrives
// last, behind the posted message, the resize, the paint and the settle timer.
TEST_F(MessageQueue, PostedThenPaintThenSettleThenQuit) {
  test::SetSettleDelay(0);
  ShowWindow(window, SW_SHOW);
  Received();
  PostQuitMessage(3);
  ResizeAsUser(200, 100);
  PostMessageW(window, WM_APP + 1, 5, 6);
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_APP + 1, 5, 6},
                                          {WM_SIZE, SIZE_RESTORED, Size(200, 100)},
                                          {WM_PAINT},
                                          {WM_EXITSIZEMOVE},
                                          {WM_QUIT, 3}}));
}

TEST_F(MessageQueue, PaintIsCoalescedAndStaysDueUntilValidated) {
  PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
  PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // PM_REMOVE does not use up a paint: the second peek finds WM_PAINT again, because nothing has
  // validated the window yet.
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, window);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // One validation answers both exposures. Had they been queued as two paints, the next peek would
  // still find one.
  ValidateRect(window, nullptr);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, QuitComesOnceWithItsCode) {
  PostQuitMessage(7);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  // Quit belongs to the thread's queue and not to a window, so the handle is null even though the
  // fixture has a window.
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PostingFromManyThreadsKeepsEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> posters;
  for (int thread = 0; thread < kThreads; ++thread)
    posters.emplace_back([this, thread] {
      // wParam names the posting thread and lParam counts its posts, which lets the reader check
      // each thread's order whatever the interleaving between threads.
      for (int i = 0; i < kEach; ++i) PostMessageW(window, WM_APP, WPARAM(thread), LPARAM(i));
    });
  // Joining first means all 2000 messages are posted before the queue is read.
  for (std::thread& poster : posters) poster.join();

  std::vector<LPARAM> next(kThreads, 0);
  for (const Message& m : Peeked()) {
    // This must stop the test at once, since wParam of any other message could be no valid index
    // into next.
    ASSERT_EQ(m.message, WM_APP);
    // The third message from thread 2 must carry lParam 2; a lost, repeated or swapped post breaks
    // the count.
    EXPECT_EQ(m.lParam, next[m.wParam]++);
  }
  EXPECT_EQ(next, std::vector<LPARAM>(kThreads, kEach));
}

TEST_F(MessageQueue, SendCallsTheProcedureAtOnce) {
  const WNDCLASSEXW doubling{.cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = Doubling, .lpszClassName = L"DOUBLING"};
  RegisterClassExW(&doubling);
  HWND other = CreateWindowExW(0, L"DOUBLING", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(SendMessageW(other, WM_APP, 21, 0), 42);
  // The answer came straight from the procedure, so sending left nothing in the queue.
  EXPECT_TRUE(Peeked().empty());
  DestroyWindow(other);
  // The window is gone and so is its procedure: the result is 0, where a call to Doubling would
  // again give 42.
  EXPECT_EQ(SendMessageW(other, WM_APP, 21, 0), 0);
}

// TranslateMessage puts the character right behind its key, ahead of anything already waiting.
TEST_F(MessageQueue, TranslateAddsControlCharacters) {
  struct Case {
    int scancode;
    bool control;
    WPARAM character;  // 0: none
  };
  // With Ctrl held, letters give their place in the alphabet, A 1 and Z 26. A plain A gives no
  // character here, and neither do Ctrl+1 and F1.
  const Case cases[] = {
      {SDL_SCANCODE_BACKSPACE, false, 8}, {SDL_SCANCODE_TAB, false, 9},   {SDL_SCANCODE_RETURN, false, 13},
      {SDL_SCANCODE_KP_ENTER, false, 13}, {SDL_SCANCODE_ESCAPE, false, 27}, {SDL_SCANCODE_A, true, 1},
      {SDL_SCANCODE_Z, true, 26},         {SDL_SCANCODE_A, false, 0},   {SDL_SCANCODE_1, true, 0},
      {SDL_SCANCODE_F1, false, 0},
  };
  for (const Case& c : cases) {
    if (c.control) test::InjectKey(window, {.scancode = SDL_SCANCODE_LCTRL});
    test::InjectKey(window, {.scancode = c.scancode});
    // This marker waits in the queue before the key is translated, so a WM_CHAR that was merely
    // appended would show up behind it.
    PostMessageW(window, WM_APP, 0, 0);
    test::InjectKey(window, {.scancode = c.scancode, .down = false});
    if (c.control) test::InjectKey(window, {.scancode = SDL_SCANCODE_LCTRL, .down = false});
    std::vector<UINT> order;
    // Ctrl's own key-down is left out so that the tested key comes first in order with or without
    // Ctrl.
    for (const Message& m : Pump())
      if (m.message != WM_KEYDOWN || m.wParam != VK_CONTROL) order.push_back(m.message);
    std::vector<UINT> expected{WM_KEYDOWN, WM_APP, WM_KEYUP};
    if (c.character) expected.insert(expected.begin() + 1, WM_CHAR);
    // Compares just the leading messages: in the Ctrl cases the release of Ctrl still follows at
    // the end.
    EXPECT_EQ(std::vector<UINT>(order.begin(), order.begin() + expected.size()), expected) << c.scancode;
  }
}

// WM_EXITSIZEMOVE follows the user's moves and resizes once the settle delay has passed.
TEST_F(MessageQueue, SettleTimerEndsTheUsersDrag) {
  test::SetSettleDelay(0);
  ResizeAsUser(300, 200);
  MoveAsUser(10, 10);
  MoveAsUser(20, 20);
  // One resize and two moves end in a single WM_EXITSIZEMOVE, and the moves post nothing
  // themselves. The window is hidden, so no WM_PAINT follows the resize.
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, Size(300, 200)}, {WM_EXITSIZEMOVE}}));

  MoveAsUser(30, 30);
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_EXITSIZEMOVE}}));
}

TEST_F(MessageQueue, SettleTimerWaitsForTheDelay) {
  ResizeAsUser(300, 200);
  // The delay has not been set to 0 yet, so the quiet time is still running when the queue runs
  // empty.
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, Size(300, 200)}}));
  test::SetSettleDelay(0);
  MoveAsUser(10, 10);  // starts the quiet time again
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_EXITSIZEMOVE}}));
}

TEST_F(MessageQueue, TheEnginesOwnMovesAndMaximisingAreNoDrag) {
  test::SetSettleDelay(0);
  // The pushed events below report a place and size the layer set itself, so they must start no
  // settle timer, even with a delay of 0.
  SetWindowPos(window, nullptr, 10, 10, 400, 300, SWP_NOZORDER);
  PushWindowEvent(window, SDL_WINDOWEVENT_MOVED);
  PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED);
  Received();
  EXPECT_TRUE(Pump().empty());

  ShowWindow(window, SW_SHOWMAXIMIZED);
  Received();
  // While maximised, a size change keeps SIZE_MAXIMIZED and brings no WM_EXITSIZEMOVE. The window
  // is shown, so a paint is due as well.
  ResizeAsUser(500, 400);
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_SIZE, SIZE_MAXIMIZED, Size(500, 400)}, {WM_PAINT}}));
}
