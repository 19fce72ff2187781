// Game controllers known by vendor and product, from SDL's controller database.
#include <winapi/host.h>

#include <cstring>
#include <string>

#include "input/joysticks.h"

namespace winapi::host {

// The mappings are read one by one: asking SDL for one GUID's mapping records an error for an
// unknown one, and an error kept by a thread that SDL did not start is never freed.
bool IsGameControllerProduct(uint16_t vendor, uint16_t product) {
  if ((vendor == 0 && product == 0) || !StartJoysticks()) return false;
  std::lock_guard lock(JoystickMutex());
  const int count = SDL_GameControllerNumMappings();
  for (int index = 0; index < count; ++index) {
    char* mapping = SDL_GameControllerMappingForIndex(index);
    if (!mapping) continue;
    const std::string guid(mapping, std::strcspn(mapping, ","));
    SDL_free(mapping);
    const SDL_JoystickGUID parsed = SDL_JoystickGetGUIDFromString(guid.c_str());
    // Devices on USB (bus 3) or Bluetooth (bus 5); mappings made for virtual devices are not
    // products.
    const int bus = parsed.data[0] | parsed.data[1] << 8;
    if (bus != 0x03 && bus != 0x05) continue;
    Uint16 mappedVendor = 0, mappedProduct = 0;
    SDL_GetJoystickGUIDInfo(parsed, &mappedVendor, &mappedProduct, nullptr, nullptr);
    if (mappedVendor == vendor && mappedProduct == product) return true;
  }
  return false;
}

}  // namespace winapi::host
