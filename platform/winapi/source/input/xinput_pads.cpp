// XInput over SDL game controllers: four pads, each keeping its place while it is away.
#include <algorithm>
#include <cstring>

#include <winapi/winapi_dinput.h>

#include "input/joysticks.h"

namespace winapi {
namespace {

// One of the four places. After an unplug the controller stays set, and is closed only when
// another takes over, so the place remains reserved for its GUID.
struct Pad {
  SDL_GameController* controller = nullptr;  // null while the place is free
  SDL_JoystickGUID guid{};
  // Tells a controller that already has a place from a second one of the same model.
  SDL_JoystickID instance = -1;
};
Pad pads[4];  // under JoystickMutex

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Attached(const Pad& pad) { return pad.controller && SDL_GameControllerGetAttached(pad.controller); }

// A newly seen controller takes the place of a gone one with its GUID, else the first free place.
void Place(int index) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  // XInputGetState offers the attached controllers on each call, so those already placed stop
  // here.
  for (const Pad& pad : pads)
    if (Attached(pad) && pad.instance == instance) return;
  const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
  Pad* place = nullptr;
  // Testing place in the condition keeps the first match.
  for (Pad& pad : pads)
    if (!place && pad.controller && !Attached(pad) && SameGuid(pad.guid, guid)) place = &pad;
  for (Pad& pad : pads)
    if (!place && !pad.controller) place = &pad;
  // Once all four places have been used, a controller with another GUID gets none, even while one
  // of the four is away.
  if (!place) return;
  // Opened before the gone one is closed, so a failure leaves the place as it was.
  SDL_GameController* controller = SDL_GameControllerOpen(index);
  if (!controller) return;
  if (place->controller) SDL_GameControllerClose(place->controller);
  *place = {controller, guid, instance};
}

// SDL's vertical axes grow downwards, XInput's upwards. Negating -32768 gives 32768, one more than
// a SHORT holds, so it is capped at 32767.
SHORT Negated(Sint16 value) { return SHORT(std::min(-int(value), 32767)); }

// Scales 0 to 32767 down to 0 to 255 and drops the fraction: 16384 * 255 / 32767 gives 127.
// Negative values count as released.
BYTE Trigger(Sint16 value) { return BYTE(std::max(0, int(value)) * 255 / 32767); }

WORD Buttons(SDL_GameController* controller) {
  struct Map {
    SDL_GameControllerButton button;
    WORD bit;
  };
  // Buttons missing from this table, such as the guide button, are not reported.
  static constexpr Map kMap[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
      {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
      {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
      {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
      {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
      {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
  };
  WORD buttons = 0;
  for (const Map& map : kMap)
    if (SDL_GameControllerGetButton(controller, map.button)) buttons |= map.bit;
  return buttons;
}

}  // namespace

DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
  // StartJoysticks locks the mutex itself, so it has to run before the lock below.
  if (userIndex > 3 || !state || !StartJoysticks()) return ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(JoystickMutex());
  SDL_GameControllerUpdate();
  // Places are handed out whichever pad is asked for, so new controllers fill them in SDL's index
  // order and not in the order of the queries.
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    if (SDL_IsGameController(index)) Place(index);
  const Pad& pad = pads[userIndex];
  if (!Attached(pad)) return ERROR_DEVICE_NOT_CONNECTED;
  SDL_GameController* c = pad.controller;
  XINPUT_GAMEPAD& gamepad = state->Gamepad;
  gamepad.wButtons = Buttons(c);
  gamepad.bLeftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  gamepad.bRightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  gamepad.sThumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  gamepad.sThumbLY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  gamepad.sThumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
  gamepad.sThumbRY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  return ERROR_SUCCESS;
}

}  // namespace winapi
