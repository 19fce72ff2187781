// Sensors and location on this platform. The services layer offers no sensor or location service:
// the sensor manager cannot be made, so no sensor fills a role, GPS stays unavailable for the
// whole run, and readings arrive only through the platform input events (Accelerometer ...).
#include "input/sensors.h"
#include "windowscore_sensors.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

IUnknown* sensorManager = nullptr;

}  // namespace

void PlatformInitSensors() {
  FreeSensors();
  Sensors() = {};
  void* manager = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_SensorManager, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &manager)))
    sensorManager = static_cast<IUnknown*>(manager);
}

void PlatformUpdateGPS() {}

bool PlatformHasLocation() { return false; }

HRESULT SetSensorReportInterval(ISensor*, ULONG) { return E_POINTER; }

void FreeSensors() {
  if (sensorManager) sensorManager->Release();
  sensorManager = nullptr;
}

}  // namespace zyr
