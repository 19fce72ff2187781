// What the sensor commands share with the platform's sensor and location services.
#pragma once

namespace zyr {

// Set by the platform when it chooses its sensors at start-up; main thread only.
struct SensorPresence {
  int accelerometer = 0;
  int gyroscope = 0;
  int magnetometer = 0;
  int lightSensor = 0;
};
SensorPresence& Sensors();

// Zeroes every sensor value; presence, GPS tracking and the location service keep their state.
void ResetSensorValues();

// Chooses the sensors once, at platform start-up, and sets the presence flags.
void PlatformInitSensors();
// Creates the location service on its first call; reads a position into the GPS values when the
// service exists.
void PlatformUpdateGPS();
bool PlatformHasLocation();

}  // namespace zyr
