// Sensor values and the commands that read them. The platform's sensor callbacks may write from
// their own thread, so every value is an atomic; a reader may still see the components of one
// sensor from two different readings.
#include <atomic>

#include "input/sensors.h"
#include "zyr.h"
#include "core/zyrquaternion.h"

namespace zyr {
namespace {

using Value = std::atomic<float>;

// The callback functions below write these and the commands read them. The rotation is stored with
// w last, while ZYRQuaternion is filled with w first.
struct SensorValues {
  Value acceleration[3];
  Value angularVelocity[3];
  Value magneticField[3];
  Value lightLevel;
  Value proximity;
  Value rotation[4];  // x, y, z, w
  Value gps[3];       // longitude, latitude, altitude
};

SensorValues values;
SensorPresence presence;
// Decides whether the position getters ask the platform for an update before they read.
int gpsTracking = 0;

// Relaxed order is enough because no value here guards other data; a reader gets a whole float,
// old or new.
float Get(const Value& value) { return value.load(std::memory_order_relaxed); }
void Set(Value& value, float v) { value.store(v, std::memory_order_relaxed); }

// N is deduced from both arrays, so a list with the wrong number of components does not compile.
template <size_t N>
void SetAll(Value (&target)[N], const float (&v)[N]) {
  for (size_t i = 0; i < N; ++i) Set(target[i], v[i]);
}

int TurnedOrientation() {
  FixCurrentOrientation();
  return GetOrientation();
}

// The component (x 0, y 1) of a direction sensor turned to the screen: per orientation 1-4, which
// stored component it reads and its sign.
float Turned(const Value (&v)[3], const int (&source)[4], const float (&sign)[4]) {
  // Read once, so the source and the sign come from the same orientation. With 2 and 5 stored as x
  // and y, GetRawAccelX gives 2, -2, 5 and -5 for orientations 1 to 4.
  const int orientation = TurnedOrientation();
  // Any other orientation would index outside the two tables.
  if (orientation < 1 || orientation > 4) return 0;
  return sign[orientation - 1] * Get(v[source[orientation - 1]]);
}

// Rearranges the stored components for the orientation, then adds the turns. Rotations do not
// commute in general, so the order of these steps is part of the result.
ZYRQuaternion ScreenRotation() {
  const int orientation = TurnedOrientation();
  const float x = Get(values.rotation[0]), y = Get(values.rotation[1]);
  const float z = Get(values.rotation[2]), w = Get(values.rotation[3]);
  ZYRQuaternion q;
  switch (orientation) {
    case 1: q = {w, -x, -y, z}; break;
    case 2: q = {w, x, y, z}; break;
    case 3: q = {w, y, -x, z}; break;
    case 4: q = {w, -y, x, z}; break;
    // Returns the identity at once, without the turns below.
    default: return {1, 0, 0, 0};
  }
  q.AddGlobalRotation(0, 90);
  if (orientation == 2) q.AddGlobalRotation(1, 180);
  if (orientation == 3) q.AddGlobalRotation(1, 90);
  if (orientation == 4) q.AddGlobalRotation(1, -90);
  return q;
}

void UpdateGPSWhileTracking() {
  if (gpsTracking) PlatformUpdateGPS();
}

}  // namespace

SensorPresence& Sensors() { return presence; }

void ResetSensorValues() {
  // The values are cleared one by one, so a callback running meanwhile may write between two of
  // them.
  SetAll(values.acceleration, {0, 0, 0});
  SetAll(values.angularVelocity, {0, 0, 0});
  SetAll(values.magneticField, {0, 0, 0});
  Set(values.lightLevel, 0);
  Set(values.proximity, 0);
  SetAll(values.rotation, {0, 0, 0, 0});
  SetAll(values.gps, {0, 0, 0});
}

void Accelerometer(float x, float y, float z) { SetAll(values.acceleration, {x, y, z}); }
void GyroSensor(float x, float y, float z) { SetAll(values.angularVelocity, {x, y, z}); }
void MagneticSensor(float x, float y, float z) { SetAll(values.magneticField, {x, y, z}); }
void LightSensor(float lux) { Set(values.lightLevel, lux); }
void ProximitySensor(float distance) { Set(values.proximity, distance); }
void RotationSensor(float x, float y, float z, float w) { SetAll(values.rotation, {x, y, z, w}); }
// Longitude comes first, so the latitude getter reads index 1.
void GPS(float longitude, float latitude, float altitude) { SetAll(values.gps, {longitude, latitude, altitude}); }

int GetAccelerometerExists() { return presence.accelerometer; }
int GetGyroSensorExists() { return presence.gyroscope; }
int GetMagneticSensorExists() { return presence.magnetometer; }
int GetLightSensorExists() { return presence.lightSensor; }
int GetProximitySensorExists() { return 0; }
int GetRotationVectorSensorExists() { return 0; }

int GetGPSSensorExists() {
  // Must come before the question, since this call is what creates the location service. Asking
  // can therefore also refresh the stored position.
  PlatformUpdateGPS();
  return PlatformHasLocation() ? 1 : 0;
}

float GetRawAccelX() { return Turned(values.acceleration, {0, 0, 1, 1}, {1, -1, 1, -1}); }
float GetRawAccelY() { return Turned(values.acceleration, {1, 1, 0, 0}, {1, -1, -1, 1}); }
float GetRawAccelZ() { return Get(values.acceleration[2]); }
// Reads the same components as the accelerometer, but with opposite signs for orientations 3 and
// 4: a stored y of 5 gives -5 here in orientation 3, where GetRawAccelX gives 5.
float GetRawGyroVelocityX() { return Turned(values.angularVelocity, {0, 0, 1, 1}, {1, -1, -1, 1}); }
float GetRawGyroVelocityY() { return Turned(values.angularVelocity, {1, 1, 0, 0}, {1, -1, 1, -1}); }
float GetRawGyroVelocityZ() { return Get(values.angularVelocity[2]); }
// The magnetic values are returned as stored, not turned to the screen.
float GetRawMagneticX() { return Get(values.magneticField[0]); }
float GetRawMagneticY() { return Get(values.magneticField[1]); }
float GetRawMagneticZ() { return Get(values.magneticField[2]); }
float GetRawLightLevel() { return Get(values.lightLevel); }
float GetRawProximityDistance() { return Get(values.proximity); }

float GetRawRotationVectorW() { return Get(values.rotation[3]); }
float GetRawRotationVectorX() { return -Get(values.rotation[0]); }
float GetRawRotationVectorY() { return -Get(values.rotation[1]); }
float GetRawRotationVectorZ() { return Get(values.rotation[2]); }
// Each of these four commands computes the whole rotation again, so a reading that arrives between
// two calls can mix components of different rotations.
float GetRawRotationVectorW2() { return ScreenRotation().w; }
float GetRawRotationVectorX2() { return ScreenRotation().x; }
float GetRawRotationVectorY2() { return ScreenRotation().y; }
float GetRawRotationVectorZ2() { return ScreenRotation().z; }

void StartGPSTracking() {
  gpsTracking = 1;
  PlatformUpdateGPS();
}

// The last stored position stays readable.
void StopGPSTracking() { gpsTracking = 0; }

float GetRawGPSLatitude() {
  UpdateGPSWhileTracking();
  return Get(values.gps[1]);
}

float GetRawGPSLongitude() {
  UpdateGPSWhileTracking();
  return Get(values.gps[0]);
}

float GetRawGPSAltitude() {
  UpdateGPSWhileTracking();
  return Get(values.gps[2]);
}

}  // namespace zyr
