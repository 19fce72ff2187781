/*
 * Turns SDL finger events into Win32 touch messages and keeps each contact's data until its handle
 * is closed. TranslateFinger works out the flags, stores a TOUCHINPUT under a new handle and posts
 * WM_TOUCH carrying that handle. The receiver reads the record through GetTouchInputInfo and drops
 * it with CloseTouchInputHandle. The table and the handle counter are shared under touchMutex, and
 * a window takes part once RegisterTouchWindow has marked it.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "user/user_window.h"

namespace winapi {
namespace {

std::mutex touchMutex;
std::unordered_map<uintptr_t, TOUCHINPUT> touches;  // by handle, until closed
uintptr_t lastTouch = 0;

// Main thread.
std::vector<SDL_FingerID> fingersDown;
std::optional<SDL_FingerID> primaryFinger;  // the first finger down, until it lifts

// The primary finger is the one that lands when no other is down. If A lands, then B, and A lifts,
// B stays non-primary, and so does a later C; a new primary needs all fingers up first.
DWORD TouchFlags(const SDL_TouchFingerEvent& finger) {
  const DWORD action = finger.type == SDL_FINGERDOWN ? TOUCHEVENTF_DOWN
                       : finger.type == SDL_FINGERUP ? TOUCHEVENTF_UP
                                                     : TOUCHEVENTF_MOVE;
  if (action == TOUCHEVENTF_DOWN) {
    if (fingersDown.empty()) primaryFinger = finger.fingerId;
    fingersDown.push_back(finger.fingerId);
  }
  const bool primary = primaryFinger == finger.fingerId;
  if (action == TOUCHEVENTF_UP) {
    std::erase(fingersDown, finger.fingerId);
    // Cleared only after primary was read, so the lifting event still carries TOUCHEVENTF_PRIMARY.
    if (primary) primaryFinger.reset();
  }
  return action | (primary ? TOUCHEVENTF_PRIMARY : 0);
}

// SDL gives fractions of the client area, measured as pixel / (size - 1).
LONG ScreenHundredths(int origin, float fraction, int size) {
  // Origin 100, fraction 0.25 and size 641 give (100 + 160) * 100 = 26000. A size of 0 adds
  // nothing to the origin.
  return LONG(std::lround((origin + double(fraction) * std::max(size - 1, 0)) * 100));
}

}  // namespace

void TranslateFinger(const SDL_TouchFingerEvent& finger) {
  // Runs before the window check, so fingers over unregistered windows are tracked too.
  const DWORD flags = TouchFlags(finger);
  WindowRecord* window = FromSdlId(finger.windowID);
  if (!window || !window->touch) return;
  int x, y, width, height;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &width, &height);
  TOUCHINPUT input{};
  input.x = ScreenHundredths(x, finger.x, width);
  input.y = ScreenHundredths(y, finger.y, height);
  input.dwID = DWORD(finger.fingerId);
  input.dwFlags = flags;
  uintptr_t handle;
  {
    std::lock_guard lock(touchMutex);
    handle = ++lastTouch;
    touches[handle] = input;
  }
  // The 1 is the number of contacts, since each event posts its own message.
  PostToQueue(window, WM_TOUCH, 1, LPARAM(handle));
}

BOOL RegisterTouchWindow(HWND handle, ULONG flags) {
  WindowRecord* window = Live(handle);
  if (!window) return FALSE;
  window->touch = true;
  window->touchFlags = flags;
  return TRUE;
}

BOOL IsTouchWindow(HWND handle, ULONG* flags) {
  WindowRecord* window = Live(handle);
  if (!window || !window->touch) return FALSE;
  if (flags) *flags = window->touchFlags;
  return TRUE;
}

BOOL GetTouchInputInfo(HTOUCHINPUT touch, UINT count, TOUCHINPUT* inputs, int size) {
  if (!inputs || count == 0 || size != int(sizeof(TOUCHINPUT))) return FALSE;
  std::lock_guard lock(touchMutex);
  const auto found = touches.find(reinterpret_cast<uintptr_t>(touch));
  if (found == touches.end()) return FALSE;
  // Reading leaves the entry in place, and one record is written whatever the count.
  inputs[0] = found->second;
  return TRUE;
}

BOOL CloseTouchInputHandle(HTOUCHINPUT touch) {
  std::lock_guard lock(touchMutex);
  return touches.erase(reinterpret_cast<uintptr_t>(touch)) ? TRUE : FALSE;
}

}  // namespace winapi
