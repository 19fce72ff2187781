// The per-frame input update and the commands that read the state it settles: the pointer, the
// direction, the primary joystick and the primary buttons.
#include <cmath>

#include "csoundmgr.h"
#include "input.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kDefaultDeadZone = 0.15f;

struct Stick {
  float x = 0;
  float y = 0;
};
Stick arrowStick;  // the arrow keys, each axis in -1..1
Stick wasdStick;   // W, A, S and D, length at most 1 (0.5 while Shift is held)
float joystickDeadZone = kDefaultDeadZone;

bool Down(uint32_t key) { return keyState.down[key]; }

float TowardZero(float value) {
  if (value > 0.05f) return value - 0.05f;
  if (value < -0.05f) return value + 0.05f;
  return 0;
}

float Clamp(float value, float limit) { return value < -limit ? -limit : (value > limit ? limit : value); }

// Each held arrow moves its axis a twentieth of the way to its end; a released pair of arrows
// lets the axis return by 0.05 a frame.
void UpdateArrowStick() {
  float& x = arrowStick.x;
  float& y = arrowStick.y;
  if (Down(37)) x -= (x + 1) / 20;
  if (Down(39)) x += (1 - x) / 20;
  if (Down(38)) y -= (y + 1) / 20;
  if (Down(40)) y += (1 - y) / 20;
  if (!Down(37) && !Down(39)) x = TowardZero(x);
  if (!Down(38) && !Down(40)) y = TowardZero(y);
  x = Clamp(x, 1);
  y = Clamp(y, 1);
}

// The keys push at 3 units a second; an axis whose key is not held decays, more slowly while the
// other axis is being pushed. Shift halves the reach, of the arrow stick too.
void UpdateWasdStick(float frameTime) {
  const float reach = Down(16) ? 0.5f : 1.0f;
  const float step = frameTime * 3 * reach;
  float& x = wasdStick.x;
  float& y = wasdStick.y;
  const bool a = Down(65), d = Down(68), w = Down(87), s = Down(83);
  if (a) x -= step;
  if (d) x += step;
  if (w) y -= step;
  if (s) y += step;
  const float dampX = w || s ? 0.9f : 0.8f;
  if ((!a && x < 0) || (!d && x > 0)) x *= dampX;
  const float dampY = a || d ? 0.9f : 0.8f;
  if ((!w && y < 0) || (!s && y > 0)) y *= dampY;
  arrowStick.x = Clamp(arrowStick.x, reach);
  arrowStick.y = Clamp(arrowStick.y, reach);
  const float lengthSquared = x * x + y * y;
  if (lengthSquared > reach * reach) {
    const float scale = reach / std::sqrt(lengthSquared);
    x *= scale;
    y *= scale;
  }
}

void UpdatePointer() {
  pointer.previousState = pointer.state;
  pointer.state = 0;
  const cMouse& mouse = *FindMouse(0);
  if ((mouse.flags & kMouseLeft) && !mouse.Captured()) pointer.state = 1;
}

float DeadZoned(float value) { return std::fabs(value) < joystickDeadZone ? 0.0f : value; }

// Space, E, R, Q and Ctrl stand for the primary buttons 1 to 5.
constexpr uint32_t kButtonKeys[5] = {32, 69, 82, 81, 17};

// The key of a primary button, or 0 after the range error.
uint32_t ButtonKey(int button) {
  if (button >= 1 && button <= 5) return kButtonKeys[button - 1];
  Error("Invalid ZYR button index, valid range is 1-5");
  return 0;
}

}  // namespace

void UpdateKeySticks(float frameTime) {
  UpdateArrowStick();
  UpdateWasdStick(frameTime);
}

void UpdateInput() {
  const InputHooks& hooks = GetInputHooks();
  cSoundMgr::Update();
  UpdateKeySticks(GetFrameTime());
  UpdatePointer();
  RollMice();
  if (hooks.updateTextEditing) hooks.updateTextEditing();
  RollKeys();
}

void ResetInput() {
  ClearKeys();
  keyState.lastKey = 0;
  ResetMice();
  arrowStick = {};
  wasdStick = {};
  joystickDeadZone = kDefaultDeadZone;
}

int GetPointerPressed() { return pointer.state == 1 && pointer.previousState == 0; }
int GetPointerReleased() { return pointer.state == 0 && pointer.previousState == 1; }
int GetPointerState() { return pointer.state; }
float GetPointerX() { return pointer.x; }
float GetPointerY() { return pointer.y; }

float GetDirectionX() { return arrowStick.x; }
float GetDirectionY() { return arrowStick.y; }
float GetDirectionSpeed() { return std::sqrt(arrowStick.x * arrowStick.x + arrowStick.y * arrowStick.y); }
float GetDirectionAngle() { return ATanFull(arrowStick.x, arrowStick.y); }

float GetJoystickX() { return DeadZoned(wasdStick.x); }
float GetJoystickY() { return DeadZoned(wasdStick.y); }
void SetJoystickDeadZone(float value) { joystickDeadZone = value; }
// The keyboard stands in for the on-screen joystick and buttons on this platform.
void SetJoystickScreenPosition(float, float, float) {}
void SetButtonScreenPosition(int button, float, float, float) { ButtonKey(button); }

int GetButtonPressed(int button) {
  const uint32_t key = ButtonKey(button);
  return key && GetRawKeyPressed(key);
}

int GetButtonReleased(int button) {
  const uint32_t key = ButtonKey(button);
  return key && GetRawKeyReleased(key);
}

int GetButtonState(int button) {
  const uint32_t key = ButtonKey(button);
  return key && GetRawKeyState(key);
}

}  // namespace zyr
