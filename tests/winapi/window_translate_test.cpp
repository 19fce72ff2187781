// SDL events pushed into SDL's own queue come out as the messages Windows would post.
#include "winapi/window_fixture.h"

using namespace winapi;
using zyrtest::Message;
using zyrtest::Size;

namespace {

// Feeds hand-built SDL events through SDL's queue and compares the window messages the layer makes
// of them. The small builders fill in an event, Push stamps it with the fixture window's ID, and
// Pump or Peeked reads back the result. Most tests walk a table of named cases. In the mouse table
// the rows share one window, so held buttons carry over from row to row; the window event table
// makes a new window for each row instead.
class EventTranslation : public zyrtest::WindowTest {
 protected:
  // Takes the event by value, so the ID is written into a copy and the const table rows stay as
  // they are.
  void Push(SDL_Event event) {
    event.window.windowID = SDL_GetWindowID(test::SdlWindow(window));  // the same field in each kind used here
    SDL_PushEvent(&event);
  }
};

// The event's own button mask stays 0, so MK_LBUTTON on a move has to come from the button events
// before it.
SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Button(Uint8 button, bool down, int x, int y) {
  SDL_Event event{};
  event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Sets preciseY and leaves the whole-number y at 0, so the expected deltas rest on the precise
// value. The pointer is at client (10, 20), which becomes screen (110, 70).
SDL_Event Wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = notches;
  event.wheel.direction = direction;
  event.wheel.mouseX = 10;
  event.wheel.mouseY = 20;
  return event;
}

// NumLock is on unless a case says otherwise, because it decides what the keypad keys mean.
SDL_Event Key(SDL_Scancode scancode, SDL_Keycode keycode, bool down, Uint16 mod = KMOD_NUM) {
  SDL_Event event{};
  event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym = {scancode, keycode, mod, 0};
  return event;
}

// Packs the signed delta into the high word as 16 bits: -300 becomes 0xFED4, with the key flags
// below it.
constexpr WPARAM Wheeled(int delta, WORD keys = 0) { return MAKEWPARAM(keys, WORD(SHORT(delta))); }

}  // namespace

// Each case starts from the hidden, inactive 320 x 240 window.
TEST_F(EventTranslation, WindowEvents) {
  struct Case {
    const char* name;
    std::vector<Uint8> events;
    std::vector<Message> posted;
  };
  const Message active{WM_ACTIVATE, WA_ACTIVE};
  // Repeated reports post once: a second focus gain changes nothing, and two exposures make one
  // paint. A restore posts WM_SIZE after maximising even at the same 320 x 240, since the state
  // changed, but nothing if the window was normal already. Losing focus while minimised sets the
  // high word of WM_ACTIVATE's wParam to 1.
  const Case cases[] = {
      {"focus gained", {SDL_WINDOWEVENT_FOCUS_GAINED}, {active}},
      {"focus gained twice", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}, {active}},
      {"focus lost while inactive", {SDL_WINDOWEVENT_FOCUS_LOST}, {}},
      {"focus gained and lost", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}, {active, {WM_ACTIVATE, WA_INACTIVE}}},
      {"minimised, then focus lost",
       {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
       {active, {WM_SIZE, SIZE_MINIMIZED, 0}, {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1)}}},
      {"maximised", {SDL_WINDOWEVENT_MAXIMIZED}, {{WM_SIZE, SIZE_MAXIMIZED, Size(320, 240)}}},
      {"maximised, restored",
       {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED},
       {{WM_SIZE, SIZE_MAXIMIZED, Size(320, 240)}, {WM_SIZE, SIZE_RESTORED, Size(320, 240)}}},
      {"restored unchanged", {SDL_WINDOWEVENT_RESTORED}, {}},
      {"size unchanged", {SDL_WINDOWEVENT_SIZE_CHANGED}, {}},
      {"close", {SDL_WINDOWEVENT_CLOSE}, {{WM_CLOSE}}},
      {"exposed twice", {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_EXPOSED}, {{WM_PAINT}}},
  };
  for (const Case& c : cases) {
    // Focus and maximised state would leak from one case into the next on a shared window.
    HWND fresh = MakeWindow();
    Received();
    for (Uint8 event : c.events) PushWindowEvent(fresh, event);
    EXPECT_EQ(Pump(fresh), c.posted) << c.name;
  }
}

TEST_F(EventTranslation, QuitClosesTheMainWindow) {
  HWND second = MakeWindow();
  Received();
  // SDL_QUIT names no window, so the layer has to pick one: the fixture's window gets WM_CLOSE,
  // and the second one, made later, gets nothing.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(Pump(window), (std::vector<Message>{{WM_CLOSE}}));
  EXPECT_TRUE(Pump(second).empty());
}

TEST_F(EventTranslation, Mouse) {
  struct Case {
    const char* name;
    SDL_Event event;
    Message posted;
  };
  // The order of rows matters, as button flags build up and show the state after the event: left
  // up still carries MK_RBUTTON but no longer MK_LBUTTON. Negative positions are 16-bit halves, so
  // -5 is 0xFFFB in the low word and -7 is 0xFFF9 in the high word. A notch counts 120, so -2.5
  // gives -300, and 1000 notches would be 120000 but stop at 32767.
  const Case cases[] = {
      {"move", Motion(10, 20), {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}},
      {"move left of and above the client area", Motion(-5, -7), {WM_MOUSEMOVE, 0, LPARAM(0xFFF9FFFB)}},
      {"left down", Button(SDL_BUTTON_LEFT, true, 1, 2), {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2)}},
      {"move holding left", Motion(3, 4), {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 4)}},
      {"right down", Button(SDL_BUTTON_RIGHT, true, 1, 2), {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(1, 2)}},
      {"left up", Button(SDL_BUTTON_LEFT, false, 1, 2), {WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(1, 2)}},
      {"right up", Button(SDL_BUTTON_RIGHT, false, 1, 2), {WM_RBUTTONUP, 0, MAKELPARAM(1, 2)}},
      {"middle down", Button(SDL_BUTTON_MIDDLE, true, 5, 6), {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 6)}},
      {"middle up", Button(SDL_BUTTON_MIDDLE, false, 5, 6), {WM_MBUTTONUP, 0, MAKELPARAM(5, 6)}},
      {"X1 down", Button(SDL_BUTTON_X1, true, 0, 0), {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), 0}},
      {"X1 up", Button(SDL_BUTTON_X1, false, 0, 0), {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 0}},
      {"X2 down", Button(SDL_BUTTON_X2, true, 0, 0), {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), 0}},
      {"X2 up", Button(SDL_BUTTON_X2, false, 0, 0), {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 0}},
      // The wheel reports screen coordinates: the client area starts at (100, 50).
      {"wheel away", Wheel(1), {WM_MOUSEWHEEL, Wheeled(120), MAKELPARAM(110, 70)}},
      {"wheel toward, precise", Wheel(-2.5f), {WM_MOUSEWHEEL, Wheeled(-300), MAKELPARAM(110, 70)}},
      {"wheel flipped", Wheel(1, SDL_MOUSEWHEEL_FLIPPED), {WM_MOUSEWHEEL, Wheeled(-120), MAKELPARAM(110, 70)}},
      {"wheel beyond 16 bits", Wheel(1000), {WM_MOUSEWHEEL, Wheeled(32767), MAKELPARAM(110, 70)}},
  };
  for (const Case& c : cases) {
    Push(c.event);
    EXPECT_EQ(Pump(), std::vector<Message>{c.posted}) << c.name;
  }
  // With no vertical part there is no WM_MOUSEWHEEL at all, rather than one with delta 0.
  Push(Wheel(0));  // sideways only
  EXPECT_TRUE(Pump().empty());
}

TEST_F(EventTranslation, MouseFlagsCarryShiftAndCtrl) {
  Push(Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true));
  Push(Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true));
  Push(Motion(0, 0));
  Push(Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false));
  Push(Wheel(1));
  Push(Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false));
  const std::vector<Message> messages = Pump();
  // Six events must give six messages, which makes the indices below match the order of the
  // pushes.
  ASSERT_EQ(messages.size(), 6u);
  // The move falls while both keys are down. By the wheel at index 4 Shift has been released, so
  // only MK_CONTROL is left.
  EXPECT_EQ(messages[2], (Message{WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, 0}));
  EXPECT_EQ(messages[4].wParam, Wheeled(120, MK_CONTROL));
}

TEST_F(EventTranslation, TextBecomesOneCharacterPerCodePoint) {
  SDL_Event text{};
  text.text.type = SDL_TEXTINPUT;
  // The four characters take one, two, three and four bytes in UTF-8. The last lies beyond 16 bits
  // and still arrives as a single WM_CHAR with 0x1F600, not as a surrogate pair.
  SDL_strlcpy(text.text.text, "a\u00e9\u20ac\U0001F600", sizeof text.text.text);
  Push(text);
  EXPECT_EQ(Pump(), (std::vector<Message>{{WM_CHAR, 'a', 1}, {WM_CHAR, 0xE9, 1}, {WM_CHAR, 0x20AC, 1}, {WM_CHAR, 0x1F600, 1}}));
}

// Letters and digits follow the layout, other keys their US position; NumLock turns the keypad
// into navigation keys.
TEST_F(EventTranslation, KeysFollowTheLayoutForLettersAndDigitsOnly) {
  struct Case {
    const char* name;
    SDL_Event event;
    Message posted;
  };
  // The virtual key may follow the layout, but the scan code in bits 16 to 23 of lParam stays with
  // the physical key: a French A has 'A' with the Q key's 0x10. Where the layout gives neither a
  // Latin letter nor a digit, as with Cyrillic ef or the ampersand, the US key counts. Keypad 7
  // keeps scan code 0x47 whether it means VK_NUMPAD0 + 7 or VK_HOME.
  const Case cases[] = {
      {"US A", Key(SDL_SCANCODE_A, 'a', true), {WM_KEYDOWN, 'A', 0x001E0001}},
      {"French A on the Q key", Key(SDL_SCANCODE_Q, 'a', true), {WM_KEYDOWN, 'A', 0x00100001}},
      {"Cyrillic ef on the A key", Key(SDL_SCANCODE_A, 0x0444, true), {WM_KEYDOWN, 'A', 0x001E0001}},
      {"French ampersand on the 1 key", Key(SDL_SCANCODE_1, '&', true), {WM_KEYDOWN, '1', 0x00020001}},
      {"German sharp s on the minus key", Key(SDL_SCANCODE_MINUS, 0xDF, true), {WM_KEYDOWN, VK_OEM_MINUS, 0x000C0001}},
      {"keypad 7 reporting a digit", Key(SDL_SCANCODE_KP_7, '7', true), {WM_KEYDOWN, VK_NUMPAD0 + 7, 0x00470001}},
      {"keypad 7 without NumLock", Key(SDL_SCANCODE_KP_7, SDLK_KP_7, true, KMOD_NONE), {WM_KEYDOWN, VK_HOME, 0x00470001}},
  };
  for (const Case& c : cases) {
    Push(c.event);
    // Copying the press keeps scan code, key code and modifiers equal, so the release must come
    // out with the same virtual key.
    SDL_Event up = c.event;
    up.key.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    Push(up);
    const std::vector<Message> messages = Peeked();
    ASSERT_EQ(messages.size(), 2u) << c.name;
    EXPECT_EQ(messages[0], c.posted) << c.name;
    // A release also sets bits 30 and 31, for a key that was down and is now going up: 0x001E0001
    // becomes 0xC01E0001.
    EXPECT_EQ(messages[1], (Message{WM_KEYUP, c.posted.wParam, c.posted.lParam | 0xC0000000})) << c.name;
  }
}
