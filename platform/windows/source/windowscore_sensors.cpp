// Sensors and location on this platform. The services layer offers no sensor or location service
// (no sensor manager, no location object), so no sensor fills a role, GPS stays unavailable for
// the whole run, and readings arrive only through the platform input events (Accelerometer ...).
#include "input/sensors.h"

namespace zyr {

void PlatformInitSensors() { Sensors() = {}; }

void PlatformUpdateGPS() {}

bool PlatformHasLocation() { return false; }

}  // namespace zyr
