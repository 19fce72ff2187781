// What the DirectInput and XInput sources share: SDL's joystick and game-controller subsystems.
#pragma once

#include <SDL.h>

#include <mutex>

namespace winapi {

// Starts the subsystems once; false when SDL cannot.
bool StartJoysticks();
// SDL's joystick calls are made under this lock by both sources, from any thread.
std::mutex& JoystickMutex();

}  // namespace winapi
