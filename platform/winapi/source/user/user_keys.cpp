/*
 * Translates SDL keyboard events into Windows key messages and keeps two separate records of what
 * is held down. TranslateKey looks the scancode up in a table, picks the virtual key, updates
 * keyDown and packs the message. GetAsyncKeyState reads keyDown, which is current as of the last
 * translated event. FollowKeyMessage updates controlTaken later, when a message leaves the queue,
 * and ControlCharacter reads it to decide whether a letter becomes a control character.
 */
#include <array>
#include <atomic>

#include "user/user_keys.h"

namespace winapi {
namespace {

// One physical key: what SDL calls it and what Windows reports for it. A virtualKey of 0, as in a
// default entry, means that the table knows no meaning for the key.
struct KeyCode {
  SDL_Scancode scancode;
  BYTE virtualKey;
  BYTE scan;  // PC scan code, set 1
  bool extended = false;
  BYTE numLockOff = 0;  // the keypad's navigation code while NumLock is off
  BYTE side = 0;        // the left or right code a modifier is kept under in the key table
};

// The keys' US positions.
constexpr KeyCode kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0x1E}, {SDL_SCANCODE_B, 'B', 0x30}, {SDL_SCANCODE_C, 'C', 0x2E},
    {SDL_SCANCODE_D, 'D', 0x20}, {SDL_SCANCODE_E, 'E', 0x12}, {SDL_SCANCODE_F, 'F', 0x21},
    {SDL_SCANCODE_G, 'G', 0x22}, {SDL_SCANCODE_H, 'H', 0x23}, {SDL_SCANCODE_I, 'I', 0x17},
    {SDL_SCANCODE_J, 'J', 0x24}, {SDL_SCANCODE_K, 'K', 0x25}, {SDL_SCANCODE_L, 'L', 0x26},
    {SDL_SCANCODE_M, 'M', 0x32}, {SDL_SCANCODE_N, 'N', 0x31}, {SDL_SCANCODE_O, 'O', 0x18},
    {SDL_SCANCODE_P, 'P', 0x19}, {SDL_SCANCODE_Q, 'Q', 0x10}, {SDL_SCANCODE_R, 'R', 0x13},
    {SDL_SCANCODE_S, 'S', 0x1F}, {SDL_SCANCODE_T, 'T', 0x14}, {SDL_SCANCODE_U, 'U', 0x16},
    {SDL_SCANCODE_V, 'V', 0x2F}, {SDL_SCANCODE_W, 'W', 0x11}, {SDL_SCANCODE_X, 'X', 0x2D},
    {SDL_SCANCODE_Y, 'Y', 0x15}, {SDL_SCANCODE_Z, 'Z', 0x2C},
    {SDL_SCANCODE_1, '1', 0x02}, {SDL_SCANCODE_2, '2', 0x03}, {SDL_SCANCODE_3, '3', 0x04},
    {SDL_SCANCODE_4, '4', 0x05}, {SDL_SCANCODE_5, '5', 0x06}, {SDL_SCANCODE_6, '6', 0x07},
    {SDL_SCANCODE_7, '7', 0x08}, {SDL_SCANCODE_8, '8', 0x09}, {SDL_SCANCODE_9, '9', 0x0A},
    {SDL_SCANCODE_0, '0', 0x0B},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E}, {SDL_SCANCODE_TAB, VK_TAB, 0x0F},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39}, {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B}, {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28}, {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35}, {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A},
    {SDL_SCANCODE_F1, VK_F1, 0x3B}, {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C}, {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E}, {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F}, {SDL_SCANCODE_F6, VK_F1 + 5, 0x40},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41}, {SDL_SCANCODE_F8, VK_F1 + 7, 0x42}, {SDL_SCANCODE_F9, VK_F1 + 8, 0x43},
    {SDL_SCANCODE_F10, VK_F10, 0x44}, {SDL_SCANCODE_F11, VK_F10 + 1, 0x57}, {SDL_SCANCODE_F12, VK_F12, 0x58},
    {SDL_SCANCODE_F13, VK_F13, 0x64}, {SDL_SCANCODE_F14, VK_F13 + 1, 0x65},
    {SDL_SCANCODE_F15, VK_F13 + 2, 0x66}, {SDL_SCANCODE_F16, VK_F13 + 3, 0x67},
    {SDL_SCANCODE_F17, VK_F13 + 4, 0x68}, {SDL_SCANCODE_F18, VK_F13 + 5, 0x69},
    {SDL_SCANCODE_F19, VK_F13 + 6, 0x6A}, {SDL_SCANCODE_F20, VK_F13 + 7, 0x6B},
    {SDL_SCANCODE_F21, VK_F13 + 8, 0x6C}, {SDL_SCANCODE_F22, VK_F13 + 9, 0x6D},
    {SDL_SCANCODE_F23, VK_F13 + 10, 0x6E}, {SDL_SCANCODE_F24, VK_F24, 0x76},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45}, {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true}, {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true}, {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true}, {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true}, {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A}, {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F, false, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50, false, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51, false, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B, false, VK_LEFT},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C, false, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D, false, VK_RIGHT},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47, false, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48, false, VK_UP},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false, VK_PRIOR},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false, VK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false, VK_DELETE},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false, 0, VK_LCONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true, 0, VK_RCONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false, 0, VK_LSHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false, 0, VK_RSHIFT},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false, 0, VK_LMENU},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true, 0, VK_RMENU},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true}, {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// The list above indexed by scancode, built at compile time so that a lookup is one array access.
// Scancodes missing from the list keep a zeroed entry.
constexpr auto kByScancode = [] {
  std::array<KeyCode, SDL_NUM_SCANCODES> table{};
  for (const KeyCode& key : kKeys) table[key.scancode] = key;
  return table;
}();

// Held keys by virtual-key code, atomic so that GetAsyncKeyState can read them while another
// thread translates events. Modifiers are stored under their left and right codes, not the general
// ones.
std::array<std::atomic<bool>, 256> keyDown;

// Left and right Ctrl as the messages taken so far leave them. TranslateMessage reads these, as
// Windows reads the thread's key state: the key table may be ahead of the message at hand.
std::array<bool, 2> controlTaken{};

// The general Shift, Ctrl and Alt codes are worked out from both sides, so releasing left Shift
// while right Shift is held still leaves VK_SHIFT down. The caller must keep the code within 0 to
// 255.
bool IsDown(int virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return keyDown[VK_LSHIFT] || keyDown[VK_RSHIFT];
    case VK_CONTROL: return keyDown[VK_LCONTROL] || keyDown[VK_RCONTROL];
    case VK_MENU: return keyDown[VK_LMENU] || keyDown[VK_RMENU];
  }
  return keyDown[virtualKey];
}

// Relies on SDL numbering the keypad's operators, Enter, digits and period in one unbroken range.
bool OnKeypad(SDL_Scancode scancode) {
  return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

// Letters and digits follow the layout, as on Windows; every other key keeps its US meaning.
BYTE VirtualKey(const KeyCode& key, const SDL_Keysym& keysym) {
  // With NumLock off, keypad 7 is reported as VK_HOME but keeps its scan code 0x47 without the
  // extended bit, which tells it from the separate Home key.
  if (key.numLockOff && !(keysym.mod & KMOD_NUM)) return key.numLockOff;
  if (!OnKeypad(keysym.scancode)) {
    // SDL gives letters in lower case, while virtual keys use upper case. On a French layout the
    // key at the US Q position has the symbol 'a', so it becomes 'A' and keeps scan code 0x10.
    if (keysym.sym >= 'a' && keysym.sym <= 'z') return BYTE(keysym.sym - 'a' + 'A');
    if (keysym.sym >= '0' && keysym.sym <= '9') return BYTE(keysym.sym);
  }
  return key.virtualKey;
}

}  // namespace

std::optional<KeyMessage> TranslateKey(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  // An out-of-range scancode gets an empty entry instead of reading past the table. Such a key can
  // still produce a message if its symbol is a letter or digit.
  const KeyCode key = scancode >= 0 && scancode < SDL_NUM_SCANCODES ? kByScancode[scancode] : KeyCode{};
  const BYTE virtualKey = VirtualKey(key, event.keysym);
  if (!virtualKey) return std::nullopt;
  const bool down = event.type == SDL_KEYDOWN;
  // The exchange stores the new state and returns the old one in a single step; the old one marks
  // auto-repeat in the message below.
  const bool wasDown = keyDown[key.side ? key.side : virtualKey].exchange(down);
  // Read after the table update, so the event for Alt itself sees its own new state: on releasing
  // the last Alt this is false.
  const bool alt = IsDown(VK_MENU);
  // Windows sends the WM_SYSKEY messages for keys pressed with Alt, for Alt itself and for F10.
  // Testing for VK_MENU keeps the release of Alt a system message although Alt is no longer down.
  const bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
  // Packs repeat count 1, the scan code from bit 16, the extended flag in bit 24, Alt in 29, the
  // previous state in 30 and release in 31. A first press of A gives 0x001E0001, a repeat
  // 0x401E0001 and the release 0xC01E0001.
  const DWORD lParam = 1 | DWORD(key.scan) << 16 | DWORD(key.extended) << 24 | DWORD(alt) << 29 |
                       DWORD(wasDown || !down) << 30 | DWORD(!down) << 31;
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  return KeyMessage{message, virtualKey, LPARAM(lParam)};
}

void FollowKeyMessage(const MSG& msg) {
  // The message type is tested as well below, because another kind of message may carry the same
  // number in wParam.
  if (msg.wParam != VK_CONTROL) return;
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (down || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
    controlTaken[(msg.lParam >> 24) & 1] = down;  // the extended bit marks the right key
}

// Backspace, Tab, Enter and Escape have the same number as key and as character, so they pass
// through unchanged. Printable text gets 0 here because it arrives separately, through SDL's text
// input events.
WPARAM ControlCharacter(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: return WPARAM(virtualKey);
  }
  const bool control = controlTaken[0] || controlTaken[1];
  // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
  if (virtualKey >= 'A' && virtualKey <= 'Z' && control) return WPARAM(virtualKey - 'A' + 1);
  return 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
  // Keeps the index inside the 256 entries of the key table.
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // The top bit means that the key is down now; the low bit Windows has for presses since the last
  // call is not reported.
  return IsDown(virtualKey) ? SHORT(0x8000) : 0;
}

}  // namespace winapi
