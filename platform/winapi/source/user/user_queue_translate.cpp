// SDL events as the messages Windows would have posted.
#include <algorithm>
#include <cmath>

#include "user/user_keys.h"
#include "user/user_window.h"

namespace winapi {
namespace {

// Kept here so that mouse messages carry the buttons as of the event being translated, not as of a
// later one that SDL has already seen.
Uint32 mouseButtons = 0;  // SDL_BUTTON masks, as translated

// The press and release messages of a button, and the number that tells the two extra buttons
// apart, since they share their messages. SDL counts from 1, so entry 0 of the table is empty.
struct ButtonMessages {
  UINT down;
  UINT up;
  WORD xButton;
};
// By SDL button number.
constexpr ButtonMessages kButtons[] = {
    {},
    {WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
    {WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
};

// Builds the key flags of mouse messages: the left button held together with Shift gives
// MK_LBUTTON | MK_SHIFT, which is 5.
WORD MouseKeys() {
  WORD keys = 0;
  if (mouseButtons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
  if (mouseButtons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
  if (mouseButtons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
  if (mouseButtons & SDL_BUTTON_X1MASK) keys |= MK_XBUTTON1;
  if (mouseButtons & SDL_BUTTON_X2MASK) keys |= MK_XBUTTON2;
  if (GetAsyncKeyState(VK_SHIFT)) keys |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// Cutting to 16 bits keeps negative coordinates readable as signed words: -1 becomes 0xFFFF.
LPARAM Point(int x, int y) { return MAKELPARAM(WORD(x), WORD(y)); }

// Windows ends a user's drag with WM_EXITSIZEMOVE; SDL has no such event, so a quiet spell
// stands for it. Maximising and minimising are no drag.
void UserMovedOrSized(WindowRecord& window) {
  if (!window.minimized && !window.maximized) StartSettleTimer(window);
}

void TranslateMove(WindowRecord& window) {
  SDL_Point now;
  SDL_GetWindowPosition(window.sdl, &now.x, &now.y);
  // An event that repeats the known position is no move and must not restart the settle timer.
  if (now.x == window.position.x && now.y == window.position.y) return;
  window.position = now;
  UserMovedOrSized(window);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* window = FromSdlId(event.windowID);
  if (!window) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      // The state flags are changed before ReportClientState gets the window, so it works from the
      // new state.
      window->minimized = true;
      ReportClientState(*window, Delivery::Post);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      window->minimized = false;
      window->maximized = true;
      ReportClientState(*window, Delivery::Post);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      window->minimized = window->maximized = false;
      ReportClientState(*window, Delivery::Post);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The timer starts just when ReportClientState returns true.
      if (ReportClientState(*window, Delivery::Post)) UserMovedOrSized(*window);
      break;
    case SDL_WINDOWEVENT_MOVED: TranslateMove(*window); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: ReportActivation(*window, true, Delivery::Post); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ReportActivation(*window, false, Delivery::Post); break;
    case SDL_WINDOWEVENT_CLOSE: PostToQueue(window, WM_CLOSE, 0, 0); break;
    // Posts nothing; several exposures before the next TakePaint result in one WM_PAINT.
    case SDL_WINDOWEVENT_EXPOSED: window->needsPaint = true; break;
  }
}

void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
  // Translated before the window is looked up, so the key table also follows events whose window
  // is unknown and no key stays down by mistake.
  const std::optional<KeyMessage> key = TranslateKey(event);
  WindowRecord* window = FromSdlId(event.windowID);
  if (key && window) PostToQueue(window, key->message, key->virtualKey, key->lParam);
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
  if (event.button < 1 || event.button > 5) return;
  const bool down = event.state == SDL_PRESSED;
  // The mask changes before MouseKeys is read, so a press message includes its own button and a
  // release message does not. It also changes when no window matches, so a release there is not
  // lost.
  if (down) mouseButtons |= SDL_BUTTON(event.button);
  else mouseButtons &= ~SDL_BUTTON(event.button);
  WindowRecord* window = FromSdlId(event.windowID);
  if (!window) return;
  const ButtonMessages& button = kButtons[event.button];
  PostToQueue(window, down ? button.down : button.up, MAKEWPARAM(MouseKeys(), button.xButton),
              Point(event.x, event.y));
}

void TranslateWheel(const SDL_MouseWheelEvent& event) {
  WindowRecord* window = FromSdlId(event.windowID);
  // One notch is 120 units: 0.25 of a notch gives 30, and -1 gives -120. The clamp below keeps a
  // large scroll from wrapping round to the other direction.
  float steps = event.preciseY * 120;
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  const SHORT delta = SHORT(std::lround(std::clamp(steps, -32768.0f, 32767.0f)));
  if (!window || !delta) return;  // a sideways scroll is no WM_MOUSEWHEEL
  int x, y;
  // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages here, so the
  // window's position is added.
  SDL_GetWindowPosition(window->sdl, &x, &y);
  PostToQueue(window, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), WORD(delta)),
              Point(x + event.mouseX, y + event.mouseY));
}

void TranslateQuit() {
  // The first window is asked to close; whether the program quits is left to its window procedure.
  if (!Windows().empty()) PostToQueue(Windows().front(), WM_CLOSE, 0, 0);
}

}  // namespace

void TranslateText(WindowRecord* window, const char* utf8) {
  if (!window || !utf8) return;
  // The length includes the terminating zero, which ends the loop below. The UTF-8 bytes C3 A9 for
  // "é" become one WM_CHAR with 0xE9. A failed conversion returns null and posts nothing.
  auto* codePoints = reinterpret_cast<wchar_t*>(SDL_iconv_string("WCHAR_T", "UTF-8", utf8, SDL_strlen(utf8) + 1));
  for (const wchar_t* point = codePoints; point && *point; ++point) PostToQueue(window, WM_CHAR, WPARAM(*point), 1);
  SDL_free(codePoints);
}

// The shared entry point for pumped SDL events and for input injected by tests. Event types not
// listed here are ignored.
void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: TranslateQuit(); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKeyEvent(event.key); break;
    case SDL_TEXTINPUT: TranslateText(FromSdlId(event.text.windowID), event.text.text); break;
    case SDL_MOUSEMOTION:
      if (WindowRecord* window = FromSdlId(event.motion.windowID))
        PostToQueue(window, WM_MOUSEMOVE, MouseKeys(), Point(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: TranslateFinger(event.tfinger); break;
  }
}

}  // namespace winapi
