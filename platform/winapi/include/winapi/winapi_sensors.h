// The Sensor API classes. The layer registers none of them: creating the sensor manager answers
// REGDB_E_CLASSNOTREG, so no sensor object ever exists.
#pragma once

#include "winapi_com.h"

namespace winapi {

inline constexpr CLSID CLSID_SensorManager = {0x77A1C827, 0xFCD2, 0x4689, {0x89, 0x15, 0x9D, 0x61, 0x3C, 0xC5, 0xFA, 0x3E}};

// A sensor of the Sensor API; the layer never makes one.
class ISensor;

}  // namespace winapi
