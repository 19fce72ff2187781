// The sensor services the platform start-up and clean-up use beside the sensor commands.
#pragma once

#include <winapi/winapi_sensors.h>

namespace zyr {

// Sets how often a sensor reports, in milliseconds. No sensor exists on this platform, so every
// sensor asked for is missing: E_POINTER.
winapi::HRESULT SetSensorReportInterval(winapi::ISensor* sensor, winapi::ULONG milliseconds);
// Releases what the sensor start-up made (the sensor manager; the location object is never made
// here) and forgets it; safe before start-up and any number of times.
void FreeSensors();

}  // namespace zyr
