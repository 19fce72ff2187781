// The platform side of keyboard and mouse: the window messages that feed them, the system cursor
// and the release of side modifier keys whose key-up the window missed.
#include <vector>

#include "frame/enginestartup.h"
#include "input/input.h"
#include "windowscore_window.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

// Turns window messages into the engine's key, character, mouse and touch events.
// HandleInputMessage picks the event, sending a key's mapped modifiers ahead of the key itself.
// Two functions make up for key and button releases the window never sees: one when it is
// deactivated, the other after each present. The rest place or show the cursor and report touch
// support.
void SendKeys(const EngineKeys& keys, void (*event)(uint32_t)) {
  for (uint32_t i = 0; i < keys.count; ++i) event(keys.keys[i]);
}

// Capture keeps the mouse messages coming while a button is held outside the window, so its
// release is not missed.
void Button(HWND window, void (*event)(uint32_t, int), bool down) {
  event(0, down);
  if (down) SetCapture(window);
  else ReleaseCapture();
}

// Each contact of a WM_TOUCH, in screen hundredths of a pixel, becomes touch events in window
// pixels.
void Touches(HWND window, WPARAM wParam, LPARAM lParam) {
  const UINT count = LOWORD(wParam);
  if (count == 0) return;
  const auto handle = reinterpret_cast<HTOUCHINPUT>(lParam);
  static std::vector<TOUCHINPUT> inputs;  // main thread; grows and is reused
  inputs.resize(count);
  if (GetTouchInputInfo(handle, count, inputs.data(), int(sizeof(TOUCHINPUT)))) {
    for (const TOUCHINPUT& input : inputs) {
      // Whole pixels are enough, so the hundredths are cut off: 12345 becomes 123. The flags are
      // tested separately because one contact may carry several.
      POINT point{input.x / 100, input.y / 100};
      ScreenToClient(window, &point);
      if (input.dwFlags & TOUCHEVENTF_DOWN) TouchPressed(input.dwID, point.x, point.y);
      if (input.dwFlags & TOUCHEVENTF_MOVE) TouchMoved(input.dwID, point.x, point.y);
      if (input.dwFlags & TOUCHEVENTF_UP) TouchReleased(input.dwID, point.x, point.y);
    }
  }
  // A handled WM_TOUCH is not passed on for default handling, so the handle must be closed here,
  // even when reading it failed.
  CloseTouchInputHandle(handle);
}

}  // namespace

// True means the message was used up and result is the window procedure's answer; false leaves it
// to the caller.
bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SendKeys(mapModifierKeysDown(wParam), KeyDown);
      if (wParam) KeyDown(uint32_t(wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SendKeys(mapModifierKeysUp(wParam), KeyUp);
      if (wParam) KeyUp(uint32_t(wParam));
      return true;
    case WM_CHAR: CharDown(uint32_t(wParam)); return true;
    case WM_UNICHAR:
      // UNICODE_NOCHAR is a question, not a character: answering 1 tells the sender that
      // WM_UNICHAR is understood.
      if (wParam == UNICODE_NOCHAR) result = 1;
      else CharDown(uint32_t(wParam));
      return true;
    case WM_MOUSEMOVE: MouseMove(0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return true;
    case WM_LBUTTONDOWN: Button(window, MouseLeftButton, true); return true;
    case WM_LBUTTONUP: Button(window, MouseLeftButton, false); return true;
    case WM_RBUTTONDOWN: Button(window, MouseRightButton, true); return true;
    case WM_RBUTTONUP: Button(window, MouseRightButton, false); return true;
    case WM_MBUTTONDOWN: Button(window, MouseMiddleButton, true); return true;
    case WM_MBUTTONUP: Button(window, MouseMiddleButton, false); return true;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP: {
      const WORD which = HIWORD(wParam);
      if (!(which & (XBUTTON1 | XBUTTON2))) return false;
      Button(window, which & XBUTTON1 ? MouseFourthButton : MouseFifthButton, message == WM_XBUTTONDOWN);
      // Unlike the other button messages, those of the X buttons are to be answered with TRUE when
      // handled.
      result = 1;
      return true;
    }
    case WM_MOUSEWHEEL: MouseWheel(0, WheelDelta(wParam)); return true;
    case WM_TOUCH: Touches(window, wParam, lParam); return true;
  }
  return false;
}

// Alt is released along with the buttons, since Alt+Tab takes the focus away while the key is
// still down.
void ReleaseInputOnDeactivation() {
  MouseLeftButton(0, 0);
  MouseRightButton(0, 0);
  MouseMiddleButton(0, 0);
  KeyUp(VK_MENU);
}

void PlatformShowCursor(bool visible) { ShowCursor(visible); }

bool PlatformSetCursorPosition(int x, int y) {
  HWND window = static_cast<HWND>(PlatformGetWindowHandle());
  // Without the focus the cursor is left alone, so a program in the background does not pull it
  // away from another window.
  if (!window || GetFocus() != window) return false;
  POINT point{x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  return true;
}

int PlatformMultiTouchExists() {
  HWND window = static_cast<HWND>(PlatformGetWindowHandle());
  return window && IsTouchWindow(window, nullptr);
}

void PlatformAfterPresent() {
  // Both key ranges must run in the same order: an offset of 2 asks for VK_LSHIFT + 2, which is
  // VK_LCONTROL. Bit 0x8000 is set while the key is down.
  for (uint32_t key = kKeyLeftShift; key <= kKeyRightAlt; ++key)
    if (!(GetAsyncKeyState(int(VK_LSHIFT + key - kKeyLeftShift)) & 0x8000)) KeyUp(key);
}

}  // namespace zyr
