// Game controllers: up to 8 in slots 1-8, found once by a detection thread and polled once a
// frame by the input update. Polling and the commands run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cJoystick {
 public:
  enum Kind : int32_t { kDirectInput = 0, kXInput = 1 };
  static constexpr uint32_t kButtons = 64;

  // A DirectInput device with its product name, or an XInput pad by its user index 0-3.
  cJoystick(void* directInputDevice, const char* productName);
  explicit cJoystick(uint32_t xinputUser);

  // The button roll, then the poll.
  void Update();
  void PlatformUpdate();

  // The axes after the raw dead zone.
  float GetX() const;
  float GetY() const;
  float GetZ() const;
  float GetRX() const;
  float GetRY() const;
  float GetRZ() const;
  int32_t GetSlider(uint32_t n) const { return n < 2 ? slider[n] : 0; }
  int32_t GetPOV(uint32_t n) const { return n < 2 ? pov[n] : 0; }

  void* device;  // the DirectInput device, or the XInput user index
  int32_t kind;
  int32_t connected = 1;
  ZYRString name;
  float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0;
  int32_t slider[2] = {};
  int32_t pov[4] = {};
  uint8_t previousButtons[kButtons] = {};  // at the last update
  uint8_t buttons[kButtons] = {};
  uint8_t releasePending[kButtons] = {};  // went up in the frame it went down
};

inline constexpr int kMaxJoysticks = 8;

// Written by the detection thread while the main thread reads: a slot is published once, with a
// controller that is completely set up.
class JoystickSlots {
 public:
  cJoystick* Get(int slot) const { return slots_[slot].load(std::memory_order_acquire); }
  // Into the first empty slot; false when all are taken. One writer at a time.
  bool Add(cJoystick* joystick);
  bool Full() const;

 private:
  std::atomic<cJoystick*> slots_[kMaxJoysticks] = {};
};

// The engine's controllers.
JoystickSlots& Joysticks();
// The dead zone of the raw axes, 0.15 until set.
float RawJoystickDeadZone();

class ZYRThread;
// Starts finding the attached controllers into the slots on a thread of its own, which ends when
// done (deleting it waits for that); null (after a warning) when DirectInput cannot be made.
ZYRThread* PlatformDetectJoysticks(JoystickSlots& slots);
// Platform start-up: the engine's controllers, once.
void PlatformStartJoystickDetection();
// Waits until that detection has ended; nothing when it never started.
void PlatformCompleteJoystickDetection();

}  // namespace zyr
