// The mice and the pointer: mouse events, the raw mouse commands and the mouse roll of the
// input update.
#include "input/input.h"
#include "zyr.h"

namespace zyr {

Pointer pointer;

namespace {

// Records live for the whole run; mouse 0 exists from the start.
cMouse mice[kMaxMice];
bool miceExist[kMaxMice] = {true};
bool cursorVisible = true;

cMouse* MouseForEvent(uint32_t index) {
  if (index >= kMaxMice) return nullptr;
  miceExist[index] = true;
  return &mice[index];
}

// A button that went down in this frame stays down until the next input update, so that a click
// inside one frame reads as pressed for that frame, as a key does; cleared are the button's bit
// and, for the left button, the capture.
void ReleaseButton(cMouse& mouse, uint32_t bit, uint32_t before, uint32_t cleared) {
  if ((mouse.flags & bit) && !(mouse.flags & before)) mouse.releasePending |= cleared;
  else mouse.flags &= ~cleared;
}

// A press after a click in the same frame ends that click first: the button is held again.
void PressButton(cMouse& mouse, uint32_t bit, uint32_t cleared) {
  if (mouse.releasePending & bit) {
    mouse.flags &= ~cleared;
    mouse.releasePending &= ~cleared;
  }
  mouse.flags |= bit;
}

// Buttons other than the left one only set and clear their bit; a press while the text input
// is active is lost.
void OtherButton(uint32_t index, int down, uint32_t bit, uint32_t before) {
  cMouse* mouse = MouseForEvent(index);
  if (!mouse) return;
  if (!down) ReleaseButton(*mouse, bit, before, bit);
  else if (!TextInputActive()) PressButton(*mouse, bit, bit);
}

// The raw button commands read mouse 0 and see nothing of a captured press.
uint32_t Mouse0Buttons() {
  const cMouse& mouse = mice[0];
  return mouse.Captured() ? 0 : mouse.flags;
}

int Pressed(uint32_t bit, uint32_t before) {
  const uint32_t flags = Mouse0Buttons();
  return (flags & bit) && !(flags & before);
}

int Released(uint32_t bit, uint32_t before) {
  const uint32_t flags = Mouse0Buttons();
  return !(flags & bit) && (flags & before);
}

int State(uint32_t bit) { return (Mouse0Buttons() & bit) != 0; }

}  // namespace

cMouse* FindMouse(uint32_t index) { return index < kMaxMice && miceExist[index] ? &mice[index] : nullptr; }

void MouseMove(uint32_t index, int x, int y) {
  if (index >= kMaxMice) return;
  const bool existed = miceExist[index];
  cMouse& mouse = *MouseForEvent(index);
  mouse.x = DeviceToScreenX(x);
  mouse.y = DeviceToScreenY(y);
  if (existed && !mouse.Captured()) {
    pointer.x = mouse.x;
    pointer.y = mouse.y;
  }
}

void MouseLeftButton(uint32_t index, int down) {
  cMouse* mouse = MouseForEvent(index);
  if (!mouse) return;
  constexpr uint32_t kCleared = kMouseLeft | kMouseCaptured;  // the capture ends with the press
  if (!down) {
    ReleaseButton(*mouse, kMouseLeft, kMouseLeftBefore, kCleared);
    return;
  }
  PressButton(*mouse, kMouseLeft, kCleared);
  if (TextInputActive()) {
    GetInputHooks().textInputPress(mouse->x, mouse->y);
    return;
  }
  if (OfferPressToControls(ScreenToWorldX(mouse->x), ScreenToWorldY(mouse->y), mouse, nullptr))
    mouse->flags |= kMouseCaptured;
}

void MouseRightButton(uint32_t index, int down) { OtherButton(index, down, kMouseRight, kMouseRightBefore); }
void MouseMiddleButton(uint32_t index, int down) { OtherButton(index, down, kMouseMiddle, kMouseMiddleBefore); }
void MouseFourthButton(uint32_t index, int down) { OtherButton(index, down, kMouseFourth, kMouseFourthBefore); }
void MouseFifthButton(uint32_t index, int down) { OtherButton(index, down, kMouseFifth, kMouseFifthBefore); }

void MouseWheel(uint32_t index, float delta) {
  if (cMouse* mouse = MouseForEvent(index)) mouse->wheel += delta;
}

int GetRawMouseLeftPressed() { return Pressed(kMouseLeft, kMouseLeftBefore); }
int GetRawMouseRightPressed() { return Pressed(kMouseRight, kMouseRightBefore); }
int GetRawMouseMiddlePressed() { return Pressed(kMouseMiddle, kMouseMiddleBefore); }
int GetRawMouseFourthPressed() { return Pressed(kMouseFourth, kMouseFourthBefore); }
int GetRawMouseFifthPressed() { return Pressed(kMouseFifth, kMouseFifthBefore); }
int GetRawMouseLeftReleased() { return Released(kMouseLeft, kMouseLeftBefore); }
int GetRawMouseRightReleased() { return Released(kMouseRight, kMouseRightBefore); }
int GetRawMouseMiddleReleased() { return Released(kMouseMiddle, kMouseMiddleBefore); }
int GetRawMouseFourthReleased() { return Released(kMouseFourth, kMouseFourthBefore); }
int GetRawMouseFifthReleased() { return Released(kMouseFifth, kMouseFifthBefore); }
int GetRawMouseLeftState() { return State(kMouseLeft); }
int GetRawMouseRightState() { return State(kMouseRight); }
int GetRawMouseMiddleState() { return State(kMouseMiddle); }
int GetRawMouseFourthState() { return State(kMouseFourth); }
int GetRawMouseFifthState() { return State(kMouseFifth); }

float GetRawMouseX() { return mice[0].x; }
float GetRawMouseY() { return mice[0].y; }
float GetRawMouseWheel() { return mice[0].wheel; }
float GetRawMouseWheelDelta() { return mice[0].wheel - mice[0].wheelPrevious; }
int GetMouseExists() { return 1; }

void SetRawMouseVisible(int visible) {
  if ((visible != 0) == cursorVisible) return;
  cursorVisible = visible != 0;
  PlatformShowCursor(cursorVisible);
}

// The position comes back from the pixels, so it carries their rounding.
void SetRawMousePosition(float x, float y) {
  const int deviceX = ScreenToDeviceX(x);
  const int deviceY = ScreenToDeviceY(y);
  if (!PlatformSetCursorPosition(deviceX, deviceY)) return;
  cMouse& mouse = mice[0];
  mouse.x = DeviceToScreenX(deviceX);
  mouse.y = DeviceToScreenY(deviceY);
  if (mouse.Captured()) return;
  pointer.x = mouse.x;
  pointer.y = mouse.y;
}

void RollMice() {
  for (uint32_t index = 0; index < kMaxMice; ++index) {
    if (!miceExist[index]) continue;
    cMouse& mouse = mice[index];
    constexpr uint32_t kBefore =
        kMouseLeftBefore | kMouseRightBefore | kMouseMiddleBefore | kMouseFourthBefore | kMouseFifthBefore;
    const uint32_t f = mouse.flags;
    mouse.flags = (f & ~kBefore) | ((f & (kMouseLeft | kMouseRight | kMouseMiddle)) << 3) |
                  ((f & (kMouseFourth | kMouseFifth)) << 2);
    mouse.flags &= ~mouse.releasePending;
    mouse.releasePending = 0;
    mouse.wheelPrevious = mouse.wheel;
  }
}

void ResetMice() {
  SetRawMouseVisible(1);
  for (uint32_t index = 0; index < kMaxMice; ++index)
    if (miceExist[index]) mice[index] = cMouse{};
  pointer.state = 0;
  pointer.previousState = 0;
}

}  // namespace zyr
