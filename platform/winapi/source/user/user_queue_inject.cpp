// Test input on the translation path.
#include <winapi/test.h>

#include "user/user_window.h"

namespace winapi {
namespace {

// Gives 0 for a window that is not live; SDL uses no such id for a real window.
Uint32 SdlId(HWND handle) {
  const WindowRecord* window = Live(handle);
  return window ? window->sdlId : 0;
}

}  // namespace

// Calls TranslateEvent directly instead of going through SDL's queue, so the messages are posted
// before this returns and PreviewEvent is not asked. The key table changes as well, so a test has
// to send the matching release.
void test::InjectKey(HWND window, const KeyEvent& key) {
  SDL_Event event{};
  event.key.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = SdlId(window);
  event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = SDL_Scancode(key.scancode);
  event.key.keysym.sym = key.keycode;
  event.key.keysym.mod = key.numLock ? KMOD_NUM : KMOD_NONE;
  TranslateEvent(event);
}

// Skips the SDL event, so the text is not limited by that event's fixed buffer.
void test::InjectText(HWND window, const char* utf8) { TranslateText(Live(window), utf8); }

void test::InjectMouseMove(HWND window, int x, int y) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.windowID = SdlId(window);
  event.motion.x = x;
  event.motion.y = y;
  TranslateEvent(event);
}

// Takes SDL's button numbers, 1 for left, 2 for middle and 3 for right; TranslateButton drops
// numbers outside 1 to 5.
void test::InjectMouseButton(HWND window, int button, bool down, int x, int y) {
  SDL_Event event{};
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SdlId(window);
  event.button.button = Uint8(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  TranslateEvent(event);
}

// The position is relative to the window, and TranslateWheel turns it into screen coordinates.
// Half a notch gives a delta of 60.
void test::InjectMouseWheel(HWND window, float notches, int x, int y) {
  SDL_Event event{};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = SdlId(window);
  event.wheel.preciseY = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  TranslateEvent(event);
}

void test::InjectTouch(HWND window, int64_t finger, DWORD action, float x, float y) {
  SDL_Event event{};
  // The action is compared as a whole, so anything but exactly down or up becomes motion.
  event.tfinger.type = action == TOUCHEVENTF_DOWN ? SDL_FINGERDOWN
                       : action == TOUCHEVENTF_UP ? SDL_FINGERUP
                                                  : SDL_FINGERMOTION;
  event.tfinger.windowID = SdlId(window);
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  TranslateEvent(event);
}

}  // namespace winapi
