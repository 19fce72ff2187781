// The per-frame input update and the commands that read the state it settles: the pointer, the
// direction, the primary joystick and the primary buttons.
#include <cmath>

#include "input/cjoystick.h"
#include "audio/csoundmgr.h"
#include "input/ctouch.h"
#include "input/cvirtualcontrols.h"
#include "input/input.h"
#include "input/sensors.h"
#include "input/textinput.h"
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
  if (cTouch::AnyDown() && GetMultiTouchExists()) pointer.state = 1;
}

float DeadZoned(float value) { return std::fabs(value) < joystickDeadZone ? 0.0f : value; }

bool ValidButton(int button) {
  if (button >= 1 && button <= 5) return true;
  Error("Invalid ZYR button index, valid range is 1-5");
  return false;
}

// A primary button now and at the last update: controller 1's button of that number, else the
// key standing for it (Space, E, R, Q and Ctrl).
struct ButtonStates {
  bool now = false;
  bool before = false;
};
ButtonStates Button(int button) {
  if (!ValidButton(button)) return {};
  if (const cJoystick* first = Joysticks().Get(0))
    return {first->buttons[button - 1] != 0, first->previousButtons[button - 1] != 0};
  constexpr uint32_t kKeys[5] = {32, 69, 82, 81, 17};
  const uint32_t key = kKeys[button - 1];
  return {keyState.down[key] != 0, keyState.previous[key] != 0};
}

}  // namespace

void UpdateKeySticks(float frameTime) {
  UpdateArrowStick();
  UpdateWasdStick(frameTime);
}

void UpdateInput() {
  for (int slot = 0; slot < kMaxJoysticks; ++slot)
    if (cJoystick* joystick = Joysticks().Get(slot)) joystick->Update();
  UpdateVirtualControls();
  const InputHooks& hooks = GetInputHooks();
  cSoundMgr::Update();
  UpdateKeySticks(GetFrameTime());
  UpdatePointer();
  cTouch::UpdateAll();
  RollMice();
  if (hooks.updateTextEditing) hooks.updateTextEditing();
  RollKeys();
}

void ResetInput() {
  ClearKeys();
  keyState.lastKey = 0;
  ResetMice();
  cTouch::ClearAll();
  ResetTextInput();
  DeleteVirtualControls();
  arrowStick = {};
  wasdStick = {};
  joystickDeadZone = kDefaultDeadZone;
  ResetSensorValues();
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

int GetJoystickExists() {
  for (int slot = 0; slot < kMaxJoysticks; ++slot)
    if (Joysticks().Get(slot)) return 1;
  return 0;
}

// Controller 1, else the keyboard.
float GetJoystickX() {
  const cJoystick* first = Joysticks().Get(0);
  return DeadZoned(first ? first->GetX() : wasdStick.x);
}

float GetJoystickY() {
  const cJoystick* first = Joysticks().Get(0);
  return DeadZoned(first ? first->GetY() : wasdStick.y);
}
void SetJoystickDeadZone(float value) { joystickDeadZone = value; }
// The keyboard stands in for the on-screen joystick and buttons on this platform.
void SetJoystickScreenPosition(float, float, float) {}
void SetButtonScreenPosition(int button, float, float, float) { ValidButton(button); }

int GetButtonPressed(int button) {
  const ButtonStates states = Button(button);
  return states.now && !states.before;
}

int GetButtonReleased(int button) {
  const ButtonStates states = Button(button);
  return !states.now && states.before;
}

int GetButtonState(int button) { return Button(button).now; }

}  // namespace zyr
