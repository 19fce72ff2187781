// Game controllers known by vendor and product, from SDL's controller database.
#include <winapi/host.h>

#include <algorithm>
#include <iterator>

#include "input/joysticks.h"

namespace winapi::host {

bool IsGameControllerProduct(uint16_t vendor, uint16_t product) {
  if (!StartJoysticks()) return false;
  // A USB device's GUID in SDL's layout: bus 3, then vendor and product, each little-endian in
  // 16 bits of their own; without a version the database matches any version.
  SDL_JoystickGUID guid{};
  const Uint8 fields[] = {0x03, 0, 0, 0, Uint8(vendor), Uint8(vendor >> 8), 0, 0, Uint8(product), Uint8(product >> 8)};
  std::copy(std::begin(fields), std::end(fields), guid.data);
  std::lock_guard lock(JoystickMutex());
  char* mapping = SDL_GameControllerMappingForGUID(guid);
  const bool known = mapping != nullptr;
  SDL_free(mapping);
  return known;
}

}  // namespace winapi::host
