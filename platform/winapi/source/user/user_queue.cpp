/*
 * Holds the message queue and the loop calls around it. PeekMessageW serves posted messages first,
 * then pumps SDL, whose events are translated into further posted messages, and then looks for
 * paint, end-of-drag and quit messages, which are made on demand. DispatchMessageW hands a message
 * to its window's procedure. The queue and the quit code are shared between threads under
 * QueueMutex.
 */
#include <algorithm>
#include <deque>

#include <winapi/test.h>

#include "user/user_keys.h"
#include "user/user_window.h"

namespace winapi {
namespace {

// Guarded by QueueMutex.
std::deque<MSG> posted;
// Optional, so that exit code 0 differs from no quit request. A later request replaces an earlier
// one.
std::optional<int> quitCode;

std::chrono::milliseconds settleDelay{250};

bool TakePosted(MSG& msg) {
  std::lock_guard lock(QueueMutex());
  if (posted.empty()) return false;
  msg = posted.front();
  posted.pop_front();
  return true;
}

// Must run without QueueMutex held, because translating an event posts messages and PostToQueue
// locks that mutex itself.
void PumpSdlEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_PumpEvents();
  SDL_Event event;
  // Joystick, controller, audio and sensor events stay for the layers that own those devices.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_JOYAXISMOTION - 1) > 0 ||
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_DROPCOMPLETE) > 0)
    if (!PreviewEvent(event)) TranslateEvent(event);
  RefreshPreviews();
}

// WM_PAINT stays due until the window is validated, as on Windows.
bool TakePaint(MSG& msg) {
  // The flag is left set, so a window that is not validated is returned again and holds back the
  // end-of-drag and quit messages.
  for (WindowRecord* window : Windows()) {
    if (window->needsPaint) {
      msg = MSG{window, WM_PAINT, 0, 0, 0, {}};
      return true;
    }
  }
  return false;
}

bool TakeSettled(MSG& msg) {
  const auto now = std::chrono::steady_clock::now();
  for (WindowRecord* window : Windows()) {
    if (window->settleAt && *window->settleAt <= now) {
      // Cleared so that one quiet spell gives one WM_EXITSIZEMOVE.
      window->settleAt.reset();
      msg = MSG{window, WM_EXITSIZEMOVE, 0, 0, 0, {}};
      return true;
    }
  }
  return false;
}

bool TakeQuit(MSG& msg) {
  std::lock_guard lock(QueueMutex());
  if (!quitCode) return false;
  msg = MSG{nullptr, WM_QUIT, WPARAM(*quitCode), 0, 0, {}};
  quitCode.reset();
  return true;
}

}  // namespace

// A local static is built on first use, so code running during start-up can lock it. It is not
// recursive.
std::mutex& QueueMutex() {
  static std::mutex mutex;
  return mutex;
}

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(QueueMutex());
  posted.push_back(MSG{window, message, wParam, lParam, 0, {}});
}

void DropMessagesFor(HWND window) {
  std::vector<HTOUCHINPUT> touches;
  {
    std::lock_guard lock(QueueMutex());
    std::erase_if(posted, [&](const MSG& msg) {
      if (msg.hwnd != window) return false;
      if (msg.message == WM_TOUCH) touches.push_back(reinterpret_cast<HTOUCHINPUT>(msg.lParam));
      return true;
    });
  }
  // The touch handles are closed after the lock is released, so CloseTouchInputHandle does not run
  // under QueueMutex.
  for (HTOUCHINPUT touch : touches) CloseTouchInputHandle(touch);
}

void StartSettleTimer(WindowRecord& window) {
  // Each call starts the wait afresh: with 250 ms, moves at 0, 100 and 200 ms make the message due
  // at 450 ms.
  window.settleAt = std::chrono::steady_clock::now() + settleDelay;
}

void test::SetSettleDelay(DWORD milliseconds) { settleDelay = std::chrono::milliseconds(milliseconds); }

BOOL PeekMessageW(MSG* msg, HWND, UINT, UINT, UINT) {
  if (!msg) return FALSE;
  ReleaseHeldWindows();
  if (!TakePosted(*msg)) {
    PumpSdlEvents();
    // Quit comes last, so work already waiting is handled before the program's loop ends.
    if (!TakePosted(*msg)) return TakePaint(*msg) || TakeSettled(*msg) || TakeQuit(*msg);
  }
  // Done as the message is handed out, so that a following TranslateMessage sees Ctrl as it was at
  // this message.
  FollowKeyMessage(*msg);
  return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(QueueMutex());
  const auto& windows = Windows();
  // A null window is accepted as a message for no window; a handle missing from the window list is
  // refused.
  if (window && std::find(windows.begin(), windows.end(), window) == windows.end()) return FALSE;
  posted.push_back(MSG{window, message, wParam, lParam, 0, {}});
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::lock_guard lock(QueueMutex());
  quitCode = exitCode;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !Live(msg->hwnd)) return FALSE;
  const WPARAM character = ControlCharacter(int(msg->wParam));
  if (!character) return FALSE;
  std::lock_guard lock(QueueMutex());
  // Put at the front, so WM_CHAR is the next message taken, ahead of keys already waiting.
  posted.push_front(MSG{msg->hwnd, WM_CHAR, character, msg->lParam, 0, {}});
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  return msg ? SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Live(handle);
  return window ? window->procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  // Without this, a window that ignores WM_PAINT would be sent it again and again.
  if (message == WM_PAINT) ValidateRect(window, nullptr);
  return 0;
}

}  // namespace winapi
