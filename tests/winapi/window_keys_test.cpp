// The key table: virtual keys, key-message lParams and GetAsyncKeyState.
#include "winapi/window_fixture.h"

using namespace winapi;
using zyrtest::Message;

namespace {

// Injects key presses and releases by scancode, then checks the messages they post and the key
// state they leave. Peeked() takes messages without translating them, so only key messages appear
// in the comparisons. Key state carries over from one injection to the next and shapes later
// messages, so a press has to be matched by a release before the next case. Injecting with a null
// window changes the state but posts nothing, which lets the last tests check the state alone.
class Keys : public zyrtest::WindowTest {
 protected:
  // Num Lock travels with each injected key and decides whether a keypad key means a digit or a
  // navigation key.
  void Press(int scancode, bool numLock = true) { test::InjectKey(window, {scancode, true, 0, numLock}); }
  void Release(int scancode, bool numLock = true) { test::InjectKey(window, {scancode, false, 0, numLock}); }
};

// The bit 0x8000 is set while the key is down; masking it ignores the rest of the answer.
bool Held(int virtualKey) { return GetAsyncKeyState(virtualKey) & 0x8000; }

}  // namespace

// Each key is pressed and released; the key-up repeats the key-down's lParam with bits 30 and 31
// set (and bit 29 clear: Alt is up by then).
TEST_F(Keys, VirtualKeysAndLParams) {
  struct Case {
    int scancode;
    UINT message;
    WPARAM virtualKey;
    // The low word is the repeat count, 1 here. Bits 16 to 23 hold the scan code, bit 24 marks an
    // extended key and bit 29 says Alt is down. For A, 0x001E0001 is scan code 0x1E, once. Right
    // Ctrl, 0x011D0001, is left Ctrl's 0x1D plus bit 24.
    DWORD lParam;
    bool numLock = true;
  };
  // Bit 24 separates keys that share a scan code: Page Up is 0x0149, while keypad 9 without Num
  // Lock gives the same VK_PRIOR with 0x0049. Both Shift keys send VK_SHIFT and differ only in
  // scan code, 0x2A and 0x36, without bit 24. F10 is a system key even without Alt, so its message
  // is WM_SYSKEYDOWN but bit 29 stays clear.
  const Case cases[] = {
      {SDL_SCANCODE_A, WM_KEYDOWN, 'A', 0x001E0001},
      {SDL_SCANCODE_M, WM_KEYDOWN, 'M', 0x00320001},
      {SDL_SCANCODE_Z, WM_KEYDOWN, 'Z', 0x002C0001},
      {SDL_SCANCODE_1, WM_KEYDOWN, '1', 0x00020001},
      {SDL_SCANCODE_0, WM_KEYDOWN, '0', 0x000B0001},
      {SDL_SCANCODE_BACKSPACE, WM_KEYDOWN, VK_BACK, 0x000E0001},
      {SDL_SCANCODE_TAB, WM_KEYDOWN, VK_TAB, 0x000F0001},
      {SDL_SCANCODE_RETURN, WM_KEYDOWN, VK_RETURN, 0x001C0001},
      {SDL_SCANCODE_KP_ENTER, WM_KEYDOWN, VK_RETURN, 0x011C0001},
      {SDL_SCANCODE_ESCAPE, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
      {SDL_SCANCODE_SPACE, WM_KEYDOWN, VK_SPACE, 0x00390001},
      {SDL_SCANCODE_LSHIFT, WM_KEYDOWN, VK_SHIFT, 0x002A0001},
      {SDL_SCANCODE_RSHIFT, WM_KEYDOWN, VK_SHIFT, 0x00360001},
      {SDL_SCANCODE_LCTRL, WM_KEYDOWN, VK_CONTROL, 0x001D0001},
      {SDL_SCANCODE_RCTRL, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
      {SDL_SCANCODE_LALT, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
      {SDL_SCANCODE_RALT, WM_SYSKEYDOWN, VK_MENU, 0x21380001},
      {SDL_SCANCODE_PAUSE, WM_KEYDOWN, VK_PAUSE, 0x00450001},
      {SDL_SCANCODE_CAPSLOCK, WM_KEYDOWN, VK_CAPITAL, 0x003A0001},
      {SDL_SCANCODE_PAGEUP, WM_KEYDOWN, VK_PRIOR, 0x01490001},
      {SDL_SCANCODE_PAGEDOWN, WM_KEYDOWN, VK_NEXT, 0x01510001},
      {SDL_SCANCODE_END, WM_KEYDOWN, VK_END, 0x014F0001},
      {SDL_SCANCODE_HOME, WM_KEYDOWN, VK_HOME, 0x01470001},
      {SDL_SCANCODE_LEFT, WM_KEYDOWN, VK_LEFT, 0x014B0001},
      {SDL_SCANCODE_UP, WM_KEYDOWN, VK_UP, 0x01480001},
      {SDL_SCANCODE_RIGHT, WM_KEYDOWN, VK_RIGHT, 0x014D0001},
      {SDL_SCANCODE_DOWN, WM_KEYDOWN, VK_DOWN, 0x01500001},
      {SDL_SCANCODE_PRINTSCREEN, WM_KEYDOWN, VK_SNAPSHOT, 0x01370001},
      {SDL_SCANCODE_INSERT, WM_KEYDOWN, VK_INSERT, 0x01520001},
      {SDL_SCANCODE_DELETE, WM_KEYDOWN, VK_DELETE, 0x01530001},
      {SDL_SCANCODE_LGUI, WM_KEYDOWN, VK_LWIN, 0x015B0001},
      {SDL_SCANCODE_RGUI, WM_KEYDOWN, VK_RWIN, 0x015C0001},
      {SDL_SCANCODE_APPLICATION, WM_KEYDOWN, VK_APPS, 0x015D0001},
      {SDL_SCANCODE_KP_0, WM_KEYDOWN, VK_NUMPAD0, 0x00520001},
      {SDL_SCANCODE_KP_5, WM_KEYDOWN, VK_NUMPAD0 + 5, 0x004C0001},
      {SDL_SCANCODE_KP_9, WM_KEYDOWN, VK_NUMPAD9, 0x00490001},
      {SDL_SCANCODE_KP_MULTIPLY, WM_KEYDOWN, VK_MULTIPLY, 0x00370001},
      {SDL_SCANCODE_KP_PLUS, WM_KEYDOWN, VK_ADD, 0x004E0001},
      {SDL_SCANCODE_KP_MINUS, WM_KEYDOWN, VK_SUBTRACT, 0x004A0001},
      {SDL_SCANCODE_KP_PERIOD, WM_KEYDOWN, VK_DECIMAL, 0x00530001},
      {SDL_SCANCODE_KP_DIVIDE, WM_KEYDOWN, VK_DIVIDE, 0x01350001},
      {SDL_SCANCODE_KP_1, WM_KEYDOWN, VK_END, 0x004F0001, false},
      {SDL_SCANCODE_KP_2, WM_KEYDOWN, VK_DOWN, 0x00500001, false},
      {SDL_SCANCODE_KP_3, WM_KEYDOWN, VK_NEXT, 0x00510001, false},
      {SDL_SCANCODE_KP_4, WM_KEYDOWN, VK_LEFT, 0x004B0001, false},
      {SDL_SCANCODE_KP_5, WM_KEYDOWN, VK_CLEAR, 0x004C0001, false},
      {SDL_SCANCODE_KP_6, WM_KEYDOWN, VK_RIGHT, 0x004D0001, false},
      {SDL_SCANCODE_KP_7, WM_KEYDOWN, VK_HOME, 0x00470001, false},
      {SDL_SCANCODE_KP_8, WM_KEYDOWN, VK_UP, 0x00480001, false},
      {SDL_SCANCODE_KP_9, WM_KEYDOWN, VK_PRIOR, 0x00490001, false},
      {SDL_SCANCODE_KP_0, WM_KEYDOWN, VK_INSERT, 0x00520001, false},
      {SDL_SCANCODE_KP_PERIOD, WM_KEYDOWN, VK_DELETE, 0x00530001, false},
      {SDL_SCANCODE_F1, WM_KEYDOWN, VK_F1, 0x003B0001},
      {SDL_SCANCODE_F10, WM_SYSKEYDOWN, VK_F10, 0x00440001},
      {SDL_SCANCODE_F11, WM_KEYDOWN, VK_F10 + 1, 0x00570001},
      {SDL_SCANCODE_F12, WM_KEYDOWN, VK_F12, 0x00580001},
      {SDL_SCANCODE_F13, WM_KEYDOWN, VK_F13, 0x00640001},
      {SDL_SCANCODE_F23, WM_KEYDOWN, VK_F24 - 1, 0x006E0001},
      {SDL_SCANCODE_F24, WM_KEYDOWN, VK_F24, 0x00760001},
      {SDL_SCANCODE_NUMLOCKCLEAR, WM_KEYDOWN, VK_NUMLOCK, 0x01450001},
      {SDL_SCANCODE_SCROLLLOCK, WM_KEYDOWN, VK_SCROLL, 0x00460001},
      {SDL_SCANCODE_SEMICOLON, WM_KEYDOWN, VK_OEM_1, 0x00270001},
      {SDL_SCANCODE_EQUALS, WM_KEYDOWN, VK_OEM_PLUS, 0x000D0001},
      {SDL_SCANCODE_COMMA, WM_KEYDOWN, VK_OEM_COMMA, 0x00330001},
      {SDL_SCANCODE_MINUS, WM_KEYDOWN, VK_OEM_MINUS, 0x000C0001},
      {SDL_SCANCODE_PERIOD, WM_KEYDOWN, VK_OEM_PERIOD, 0x00340001},
      {SDL_SCANCODE_SLASH, WM_KEYDOWN, VK_OEM_2, 0x00350001},
      {SDL_SCANCODE_GRAVE, WM_KEYDOWN, VK_OEM_3, 0x00290001},
      {SDL_SCANCODE_LEFTBRACKET, WM_KEYDOWN, VK_OEM_4, 0x001A0001},
      {SDL_SCANCODE_BACKSLASH, WM_KEYDOWN, VK_OEM_5, 0x002B0001},
      {SDL_SCANCODE_NONUSHASH, WM_KEYDOWN, VK_OEM_5, 0x002B0001},
      {SDL_SCANCODE_RIGHTBRACKET, WM_KEYDOWN, VK_OEM_6, 0x001B0001},
      {SDL_SCANCODE_APOSTROPHE, WM_KEYDOWN, VK_OEM_7, 0x00280001},
      {SDL_SCANCODE_NONUSBACKSLASH, WM_KEYDOWN, VK_OEM_102, 0x00560001},
  };
  for (const Case& c : cases) {
    Press(c.scancode, c.numLock);
    Release(c.scancode, c.numLock);
    // A goes from 0x001E0001 to 0xC01E0001. Left Alt goes from 0x20380001 to 0xC0380001, losing
    // bit 29.
    const DWORD up = (c.lParam & ~0x20000000u) | 0xC0000000u;
    // Each key-up message is numbered one above its key-down, in both the plain and the system
    // pair. Alt and F10 therefore end with WM_SYSKEYUP, although bit 29 is clear.
    EXPECT_EQ(Peeked(), (std::vector<Message>{{c.message, c.virtualKey, c.lParam}, {c.message + 1, c.virtualKey, up}}))
        << "scancode " << c.scancode;
  }
}

TEST_F(Keys, KeysWithoutAVirtualKeyPostNothing) {
  // Neither the press nor the release may leave a message, not even one with virtual key 0.
  Press(SDL_SCANCODE_MUTE);
  Release(SDL_SCANCODE_MUTE);
  EXPECT_TRUE(Peeked().empty());
}

// Sequences: a repeat has bit 30; with Alt held every key is a system key with bit 29.
TEST_F(Keys, RepeatAndAltBits) {
  struct Step {
    int scancode;
    bool down;
    Message posted;
  };
  // The order matters, as each step builds on the keys still held. The second press of A without a
  // release adds bit 30, giving 0x401E0001. F4 under Alt becomes a system key, and its release,
  // 0xE03E0001, carries bits 29, 30 and 31 together. Ctrl has no such effect: C stays a plain key.
  const Step steps[] = {
      {SDL_SCANCODE_A, true, {WM_KEYDOWN, 'A', 0x001E0001}},
      {SDL_SCANCODE_A, true, {WM_KEYDOWN, 'A', 0x401E0001}},
      {SDL_SCANCODE_A, false, {WM_KEYUP, 'A', LPARAM(0xC01E0001)}},
      {SDL_SCANCODE_LALT, true, {WM_SYSKEYDOWN, VK_MENU, 0x20380001}},
      {SDL_SCANCODE_F4, true, {WM_SYSKEYDOWN, VK_F1 + 3, 0x203E0001}},
      {SDL_SCANCODE_F4, false, {WM_SYSKEYUP, VK_F1 + 3, LPARAM(0xE03E0001)}},
      {SDL_SCANCODE_LALT, false, {WM_SYSKEYUP, VK_MENU, LPARAM(0xC0380001)}},
      {SDL_SCANCODE_LCTRL, true, {WM_KEYDOWN, VK_CONTROL, 0x001D0001}},
      {SDL_SCANCODE_C, true, {WM_KEYDOWN, 'C', 0x002E0001}},
      {SDL_SCANCODE_C, false, {WM_KEYUP, 'C', LPARAM(0xC02E0001)}},
      {SDL_SCANCODE_LCTRL, false, {WM_KEYUP, VK_CONTROL, LPARAM(0xC01D0001)}},
  };
  for (const Step& step : steps) {
    test::InjectKey(window, {.scancode = step.scancode, .down = step.down});
    // The queue is emptied after each step, so a message that is missing, extra or late is pinned
    // to the step that caused it.
    EXPECT_EQ(Peeked(), std::vector<Message>{step.posted}) << step.posted.lParam;
  }
}

// The key table needs no window: it follows every translated key, sides apart.
TEST_F(Keys, AsyncStateKeepsSidesApart) {
  struct Case {
    int scancode;
    // The complete list for the row: a watched key that is not named here must read as up.
    std::vector<int> held;
  };
  const Case cases[] = {
      {SDL_SCANCODE_LSHIFT, {VK_SHIFT, VK_LSHIFT}}, {SDL_SCANCODE_RSHIFT, {VK_SHIFT, VK_RSHIFT}},
      {SDL_SCANCODE_LCTRL, {VK_CONTROL, VK_LCONTROL}}, {SDL_SCANCODE_RCTRL, {VK_CONTROL, VK_RCONTROL}},
      {SDL_SCANCODE_LALT, {VK_MENU, VK_LMENU}}, {SDL_SCANCODE_RALT, {VK_MENU, VK_RMENU}},
      {SDL_SCANCODE_A, {'A'}}, {SDL_SCANCODE_KP_7, {VK_NUMPAD0 + 7}},
  };
  // Both sides of each modifier are watched, so a press that marks the wrong side is caught.
  // VK_HOME is there for keypad 7, which must count as the digit and not as its navigation
  // meaning.
  const int watched[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LSHIFT, VK_RSHIFT, VK_LCONTROL,
                         VK_RCONTROL, VK_LMENU, VK_RMENU, 'A', VK_NUMPAD0 + 7, VK_HOME};
  for (const Case& c : cases) {
    // The key counts as pressed when .down is left out.
    test::InjectKey(nullptr, {.scancode = c.scancode});
    for (int key : watched)
      EXPECT_EQ(Held(key), std::find(c.held.begin(), c.held.end(), key) != c.held.end())
          << "scancode " << c.scancode << ", key " << key;
    // The release must clear the generic key and the sided key alike, or the next row would start
    // with keys still held.
    test::InjectKey(nullptr, {.scancode = c.scancode, .down = false});
    for (int key : watched) EXPECT_FALSE(Held(key)) << "scancode " << c.scancode << ", key " << key;
  }
  // Nothing was taken from the queue during the loop, so this covers all the presses and releases
  // above.
  EXPECT_TRUE(Peeked().empty());
}

TEST_F(Keys, EitherSideHoldsTheGenericKey) {
  test::InjectKey(nullptr, {.scancode = SDL_SCANCODE_LSHIFT});
  test::InjectKey(nullptr, {.scancode = SDL_SCANCODE_RSHIFT});
  // The right Shift is still down, so only the left one's own state may clear. A generic state
  // simply overwritten by the latest event would wrongly read as up here.
  test::InjectKey(nullptr, {.scancode = SDL_SCANCODE_LSHIFT, .down = false});
  EXPECT_TRUE(Held(VK_SHIFT));
  EXPECT_FALSE(Held(VK_LSHIFT));
  // With the last side released, the generic key goes up too.
  test::InjectKey(nullptr, {.scancode = SDL_SCANCODE_RSHIFT, .down = false});
  EXPECT_FALSE(Held(VK_SHIFT));
  // Virtual keys run from 0 to 255. The values just outside on either side must answer 0, as for a
  // key that is up.
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
}
