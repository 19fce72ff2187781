// Keyboard, mouse and pointer state shared by the input events, the input commands and the
// per-frame input update, with the hooks through which other subsystems take part in input.
// Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

inline constexpr uint32_t kKeyCount = 512;

struct KeyState {
  uint8_t down[kKeyCount] = {};
  uint8_t previous[kKeyCount] = {};        // down at the last input update
  uint8_t releasePending[kKeyCount] = {};  // went up in the frame it went down
  int32_t lastKey = 0;
};
extern KeyState keyState;

enum MouseFlag : uint32_t {
  kMouseLeft = 0x1,
  kMouseRight = 0x2,
  kMouseMiddle = 0x4,
  kMouseLeftBefore = 0x8,
  kMouseRightBefore = 0x10,
  kMouseMiddleBefore = 0x20,
  kMouseCaptured = 0x40,  // the current left press was taken by an on-screen control
  kMouseFourth = 0x80,
  kMouseFifth = 0x100,
  kMouseFourthBefore = 0x200,
  kMouseFifthBefore = 0x400,
};

// One mouse; positions in virtual units.
struct cMouse {
  float x = 0;
  float y = 0;
  float wheelPrevious = 0;  // the wheel total at the last input update
  float wheel = 0;
  uint32_t flags = 0;
  uint32_t releasePending = 0;  // flags that the next input update clears: a click inside one frame

  bool Captured() const { return flags & kMouseCaptured; }
};

inline constexpr uint32_t kMaxMice = 4;
// The record of a mouse, or null while no event has come for it (mouse 0 always exists).
cMouse* FindMouse(uint32_t index);

// The one position and down state that mouse 0 and uncaptured touches share.
struct Pointer {
  float x = 0;
  float y = 0;
  int32_t state = 0;
  int32_t previousState = 0;
};
extern Pointer pointer;

// What other subsystems lend to input; each stays null until its subsystem sets it.
struct InputHooks {
  // The on-screen text input: whether it is active, and its answer to a press at a screen point.
  bool (*textInputActive)() = nullptr;
  int (*textInputPress)(float x, float y) = nullptr;
  // The advert banner: true when its visible sprite contains the world point; its
  // click-through address, which a hit opens in the browser.
  bool (*bannerHitTest)(float x, float y) = nullptr;
  const char* (*bannerAddress)() = nullptr;
  // The edit boxes' share of a press at a world point, by the mouse or the touch rules; true when
  // an edit box took it.
  bool (*editBoxPress)(float x, float y, bool touch) = nullptr;
  // A step of the input update owned elsewhere: the text input and edit-box editing that run
  // between the mouse roll and the key roll.
  void (*updateTextEditing)() = nullptr;
  // Puts the debug print text back to its defaults (ResetAllStates).
  void (*resetPrintText)() = nullptr;
};
InputHooks& GetInputHooks();

bool TextInputActive();
// Offers a press at a world point to the advert banner, the virtual controls and the edit boxes,
// each of which may take it; true when any did. The virtual controls remember mouse or touch.
class cTouch;
bool OfferPressToControls(float x, float y, cMouse* mouse, cTouch* touch);

// Steps of the input update.
void RollKeys();
void RollMice();
void UpdateKeySticks(float frameTime);

// The key arrays to all up.
void ClearKeys();
// The cursor shown, every mouse record zeroed and the pointer up; its position stays.
void ResetMice();
// The master reset's share of input.
void ResetInput();

// Platform side: the system cursor, the cursor position in window pixels (false without a
// focused main window), and the release of the side modifier keys that are up after a present.
void PlatformShowCursor(bool visible);
bool PlatformSetCursorPosition(int x, int y);
void PlatformAfterPresent();
// The main window exists and is registered for touch input.
int PlatformMultiTouchExists();

}  // namespace zyr
