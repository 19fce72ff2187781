// The raw joystick commands and the controller events a platform may push.
#include <cmath>
#include <cstdio>

#include "input/cjoystick.h"
#include "core/newstring.h"
#include "zyr.h"

namespace zyr {
namespace {

// Joystick numbers are checked first, then button numbers; null after the report.
bool ValidJoystick(int joystick) {
  // The message below spells out the upper limit, so a change to kMaxJoysticks needs the text
  // changed with it.
  if (joystick >= 1 && joystick <= kMaxJoysticks) return true;
  Error("Invalid joystick index, valid range is 1-8");
  return false;
}

// Turns the 1-based command number into the 0-based slot: joystick 3 is slot 2. A null result has
// already been reported, so callers only pick their fallback value.
cJoystick* Existing(int joystick) {
  if (!ValidJoystick(joystick)) return nullptr;
  cJoystick* found = Joysticks().Get(joystick - 1);
  if (!found) {
    char message[64];
    std::snprintf(message, sizeof message, "Joystick %d does not exist", joystick);
    Error(message);
  }
  return found;
}

// The controller and the 0-based button, or null after the report.
cJoystick* WithButton(int joystick, int button) {
  if (!ValidJoystick(joystick)) return nullptr;
  // Once this passes, button - 1 is a valid index into the button arrays, which the callers use
  // without a check of their own.
  if (button < 1 || button > int(cJoystick::kButtons)) {
    Error("Invalid joystick button index, valid range is 1-64");
    return nullptr;
  }
  return Existing(joystick);
}

// Finds the slot by comparing the platform's device pointer, which is never dereferenced here.
// Events from a device that has no slot are dropped by both callers.
cJoystick* ByDevice(void* device) {
  for (int slot = 0; slot < kMaxJoysticks; ++slot)
    if (cJoystick* joystick = Joysticks().Get(slot); joystick && joystick->device == device) return joystick;
  return nullptr;
}

// The getter is a template argument, so each axis command shares the same check and the same 0 for
// a missing joystick.
template <float (cJoystick::*Axis)() const>
float ReadAxis(int joystick) {
  const cJoystick* found = Existing(joystick);
  return found ? (found->*Axis)() : 0;
}

}  // namespace

// An empty slot is a normal answer here and is not reported; only a number out of range is.
int GetRawJoystickExists(int joystick) { return ValidJoystick(joystick) && Joysticks().Get(joystick - 1); }

int GetRawJoystickConnected(int joystick) {
  if (!ValidJoystick(joystick)) return 0;
  const cJoystick* found = Joysticks().Get(joystick - 1);
  return found ? found->connected : 0;
}

char* GetRawJoystickName(int joystick) {
  // Skips Existing on purpose of its result: an empty slot gives an empty name without an error.
  const cJoystick* found = ValidJoystick(joystick) ? Joysticks().Get(joystick - 1) : nullptr;
  return NewString(found ? found->name.GetStr() : "");
}

float GetRawJoystickX(int joystick) { return ReadAxis<&cJoystick::GetX>(joystick); }
float GetRawJoystickY(int joystick) { return ReadAxis<&cJoystick::GetY>(joystick); }
float GetRawJoystickZ(int joystick) { return ReadAxis<&cJoystick::GetZ>(joystick); }
float GetRawJoystickRX(int joystick) { return ReadAxis<&cJoystick::GetRX>(joystick); }
float GetRawJoystickRY(int joystick) { return ReadAxis<&cJoystick::GetRY>(joystick); }
float GetRawJoystickRZ(int joystick) { return ReadAxis<&cJoystick::GetRZ>(joystick); }

// n is not checked here; a negative one reaches GetSlider as a large unsigned number, -1 as
// 4294967295.
int GetRawJoystickSlider(int joystick, int n) {
  const cJoystick* found = Existing(joystick);
  return found ? found->GetSlider(uint32_t(n)) : 0;
}

int GetRawJoystickPOV(int joystick, int n) {
  const cJoystick* found = Existing(joystick);
  return found ? found->GetPOV(uint32_t(n)) : 0;
}

int GetRawJoystickButtonPressed(int joystick, int button) {
  const cJoystick* found = WithButton(joystick, button);
  // True only on the edge: down now (1) and up in the previous state (0). A held button has 1 in
  // both and gives 0.
  return found && found->buttons[button - 1] && !found->previousButtons[button - 1];
}

int GetRawJoystickButtonReleased(int joystick, int button) {
  const cJoystick* found = WithButton(joystick, button);
  return found && !found->buttons[button - 1] && found->previousButtons[button - 1];
}

int GetRawJoystickButtonState(int joystick, int button) {
  const cJoystick* found = WithButton(joystick, button);
  return found ? found->buttons[button - 1] : 0;
}

void CompleteRawJoystickDetection() { PlatformCompleteJoystickDetection(); }

void JoystickAxis(void* device, int stick, int axis, float value) {
  cJoystick* joystick = ByDevice(device);
  if (!joystick) return;
  // Limits the reading to -1..1, so 1.2 is stored as 1.
  value = std::fmin(std::fmax(value, -1.0f), 1.0f);
  // Rows are sticks and columns axes. Some fields have two routes: stick 2 axis 0 writes the same
  // z as stick 0 axis 2, and stick 2 axis 1 the same rz as stick 1 axis 2. The null entry marks a
  // pair with no field.
  float* const targets[3][3] = {{&joystick->x, &joystick->y, &joystick->z},
                                {&joystick->rx, &joystick->ry, &joystick->rz},
                                {&joystick->z, &joystick->rz, nullptr}};
  if (stick < 0 || stick > 2 || axis < 0 || axis > 2 || !targets[stick][axis]) return;
  *targets[stick][axis] = value;
}

// As for keys, a button that goes up in the frame it went down stays down until the next update.
void JoystickButton(void* device, uint32_t button, int down) {
  cJoystick* joystick = ByDevice(device);
  if (!joystick || button > 32) return;
  // A previous state of 0 means the press is still new, so the release is only noted in
  // releasePending. Clearing the button at once would hide a quick tap from
  // GetRawJoystickButtonPressed.
  if (down) joystick->buttons[button] = 1;
  else if (!joystick->previousButtons[button]) joystick->releasePending[button] = 1;
  else joystick->buttons[button] = 0;
}

}  // namespace zyr
