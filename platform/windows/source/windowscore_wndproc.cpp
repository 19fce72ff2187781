// The main window's procedure and the key table of its key messages.
#include "frame/frametiming.h"
#include "core/platformhooks.h"
#include "renderer.h"
#include "windowscore_camera.h"
#include "windowscore_window.h"
#include "zyr.h"

using namespace winapi;

namespace zyr {
namespace {

constexpr uint32_t kLeftShiftKey = 257;  // then right Shift, left and right Ctrl, left and right Alt
constexpr uint32_t kDigitKeys = 263;     // the second codes of "0" to "9"
// A wheel notch is 120 in Windows, and 120 / 40 = 3. Finer wheels send less, so a movement of 30
// gives 0.75.
constexpr float kWheelUnit = 40.0f;
constexpr UINT kMusicGraphEvent = 0x8001;
constexpr UINT kVideoGraphEvent = 0x8002;

// The high bit means the key is down now; the low bit is left out.
bool Held(int virtualKey) { return GetAsyncKeyState(virtualKey) & 0x8000; }

bool IsModifier(WPARAM virtualKey) { return virtualKey >= VK_SHIFT && virtualKey <= VK_MENU; }

// The engine keys of a modifier's two sides whose held state is `held`.
EngineKeys Sides(WPARAM virtualKey, bool held) {
  EngineKeys sides;
  // The side codes from VK_LSHIFT on run in left and right pairs, in the order Shift, Ctrl, Alt.
  // For Ctrl the pair is 1, so its right side is VK_LSHIFT + 3 and engine key 260.
  const int pair = int(virtualKey - VK_SHIFT);
  for (int side = 0; side < 2; ++side)
    if (Held(VK_LSHIFT + 2 * pair + side) == held) sides.keys[sides.count++] = kLeftShiftKey + 2 * pair + side;
  return sides;
}

EngineKeys Digits(WPARAM virtualKey) {
  EngineKeys digits;
  // The main "7" gives 270, and the keypad's 7 gives the code of the main "7". The two ranges
  // don't overlap, so one key at most is added.
  if (virtualKey >= '0' && virtualKey <= '9') digits.keys[digits.count++] = uint32_t(kDigitKeys + virtualKey - '0');
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
    digits.keys[digits.count++] = uint32_t('0' + virtualKey - VK_NUMPAD0);
  return digits;
}

void SetTopmost(HWND window, bool topmost) {
  SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
}

// Also keeps the picture alive while the user drags the window's frame.
void OnSize(HWND window, WPARAM kind) {
  ShellState& shell = Shell();
  shell.maximised = kind == SIZE_MAXIMIZED;
  SetTopmost(window, shell.maximised);
  UpdateDeviceSize(0, 0);
  PlatformWindowActivated();
  // A size command inside the game's Loop sends WM_SIZE straight back here; the in-frame flag
  // stops a second frame from starting within the first.
  if (!shell.engineStarted || shell.inFrame) return;
  // Windows calls this code, so an exception must not escape through the window procedure.
  RunGuarded(kUncaughtSizingException, [] {
    if (Renderer* renderer = GetRenderer()) renderer->ForcePresent();
    RunFrame();
  });
}

void OnActivate(HWND window, bool active) {
  if (!active) ReleaseInputOnDeactivation();
  if (active) PlatformWindowActivated();
  // A maximised window is topmost only while active; otherwise it would cover the program the user
  // switched to.
  if (Shell().maximised) SetTopmost(window, active);
  if (active) PlatformAppResumed();
  else PlatformAppPaused();
}

bool IsSizingBorder(LRESULT hit) {
  return hit == HTGROWBOX || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
}

}  // namespace

EngineKeys mapModifierKeysDown(WPARAM virtualKey) {
  return IsModifier(virtualKey) ? Sides(virtualKey, true) : Digits(virtualKey);
}

// Reports each side that is up now, even one that was never pressed: letting go of left Shift
// alone gives 257 and 258, but only 257 while right Shift is held.
EngineKeys mapModifierKeysUp(WPARAM virtualKey) {
  return IsModifier(virtualKey) ? Sides(virtualKey, false) : Digits(virtualKey);
}

float WheelDelta(WPARAM wParam) { return float(GET_WHEEL_DELTA_WPARAM(wParam)) / kWheelUnit; }

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result; HandleInputMessage(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_SIZE: OnSize(window, wParam); return 0;
    case WM_ACTIVATE: OnActivate(window, LOWORD(wParam) != 0); break;
    // Without validation Windows would send WM_PAINT again and again.
    case WM_PAINT: ValidateRect(window, nullptr); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_CLOSE: PostQuitMessage(0); return 0;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcW(window, message, wParam, lParam);
      // HTBORDER stands for a border that can't be dragged, so the sizing cursor and the drag
      // don't start.
      return !windowResizeAllowed() && IsSizingBorder(hit) ? HTBORDER : hit;
    }
    case WM_SYSCOMMAND:
      if (wParam == SC_SIZE && !windowResizeAllowed()) return 0;
      break;
    case kMusicGraphEvent: HandleMusicEvents(reinterpret_cast<void*>(lParam)); return 0;
    case kVideoGraphEvent: HandleVideoEvents(); return 0;
    case WM_COMMAND:
      // The picture is taken before the capture is ended, which both buttons do.
      if (LOWORD(wParam) == kCaptureButton) CaptureImage();
      if (LOWORD(wParam) == kCaptureButton || LOWORD(wParam) == kCancelButton) {
        CancelImageCapture();
        return 0;
      }
      break;
    case WM_EXITSIZEMOVE:
      // Sent once when a move or drag ends, so the file isn't written at every step.
      if (Shell().engineStarted) SaveWindowRect(window);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zyr
