// The controller object and the slot table.
#include "input/cjoystick.h"

#include <cmath>

namespace zyr {
namespace {

float rawDeadZone = 0.15f;

// Values outside the zone are passed on without rescaling: at 0.15, an input of 0.14 gives 0 and
// 0.15 stays 0.15.
float RawDeadZoned(float value) { return std::fabs(value) < rawDeadZone ? 0.0f : value; }

}  // namespace

float RawJoystickDeadZone() { return rawDeadZone; }

void SetRawJoystickDeadZone(float value) { rawDeadZone = value; }

// A local static is built on the first call, and the language makes that safe when two threads
// arrive together.
JoystickSlots& Joysticks() {
  static JoystickSlots slots;
  return slots;
}

bool JoystickSlots::Add(cJoystick* joystick) {
  for (std::atomic<cJoystick*>& slot : slots_) {
    if (slot.load(std::memory_order_relaxed)) continue;
    // The release store pairs with the acquire load in Get, so a reader that sees the pointer also
    // sees the finished controller.
    slot.store(joystick, std::memory_order_release);
    return true;
  }
  return false;
}

bool JoystickSlots::Full() const {
  for (const std::atomic<cJoystick*>& slot : slots_)
    if (!slot.load(std::memory_order_relaxed)) return false;
  return true;
}

cJoystick::cJoystick(void* directInputDevice, const char* productName)
    : device(directInputDevice), kind(kDirectInput), name(productName) {}

// The user index is stored as the pointer's value, so device must not be dereferenced for this
// kind.
cJoystick::cJoystick(uint32_t xinputUser)
    : device(reinterpret_cast<void*>(uintptr_t(xinputUser))), kind(kXInput), name("XInput Device") {}

// A button that went down and up between two updates stays down until this one.
void cJoystick::Update() {
  // Rolls before the poll, so previousButtons holds the last frame's state. The copy also comes
  // before a pending release, so a short press reads as down before and up now.
  for (uint32_t i = 0; i < kButtons; ++i) {
    previousButtons[i] = buttons[i];
    if (!releasePending[i]) continue;
    buttons[i] = 0;
    releasePending[i] = 0;
  }
  PlatformUpdate();
}

float cJoystick::GetX() const { return RawDeadZoned(x); }
float cJoystick::GetY() const { return RawDeadZoned(y); }
float cJoystick::GetZ() const { return RawDeadZoned(z); }
float cJoystick::GetRX() const { return RawDeadZoned(rx); }
float cJoystick::GetRY() const { return RawDeadZoned(ry); }
float cJoystick::GetRZ() const { return RawDeadZoned(rz); }

}  // namespace zyr
