// The keyboard: key events, the raw key commands and the key roll of the input update.
#include <cstring>

#include "input/input.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

KeyState keyState;

namespace {

void WarnOutOfRange(const char* prefix, uint32_t key) {
  ZYRString message(prefix);
  message.AppendUInt(key);
  Warning(message.GetStr());
}

}  // namespace

void KeyDown(uint32_t key) {
  if (key >= kKeyCount) return WarnOutOfRange("KeyDown index out of range: ", key);
  keyState.lastKey = int32_t(key);
  keyState.down[key] = 1;
}

// A key that went down in this frame stays down until the next update, so it reads as pressed
// for one frame.
void KeyUp(uint32_t key) {
  if (key >= kKeyCount) return WarnOutOfRange("KeyUp index out of range: ", key);
  if (!keyState.previous[key] && keyState.down[key]) keyState.releasePending[key] = 1;
  else keyState.down[key] = 0;
}

int GetRawKeyPressed(uint32_t key) { return key < kKeyCount && !keyState.previous[key] && keyState.down[key]; }

int GetRawKeyReleased(uint32_t key) { return key < kKeyCount && keyState.previous[key] && !keyState.down[key]; }

int GetRawKeyState(uint32_t key) { return key < kKeyCount ? keyState.down[key] : 0; }

int GetRawLastKey() { return keyState.lastKey; }

int GetKeyboardExists() { return 1; }

void RollKeys() {
  std::memcpy(keyState.previous, keyState.down, kKeyCount);
  for (uint32_t key = 0; key < kKeyCount; ++key) {
    if (!keyState.releasePending[key]) continue;
    keyState.down[key] = 0;
    keyState.releasePending[key] = 0;
  }
}

void ClearKeys() {
  std::memset(keyState.down, 0, kKeyCount);
  std::memset(keyState.previous, 0, kKeyCount);
  std::memset(keyState.releasePending, 0, kKeyCount);
}

// The last key, the mice and the pointer stay as they are.
void ResetAllStates() {
  if (InputHooks& hooks = GetInputHooks(); hooks.resetPrintText) hooks.resetPrintText();
  ClearKeys();
}

}  // namespace zyr
