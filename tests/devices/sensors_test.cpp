// Sensors and location: with no sensor or location service every exists flag and value is 0;
// injected readings are stored, turned to the display orientation, and zeroed by the input reset;
// the screen rotation quaternion per orientation; readings written from another thread.
#include <thread>

#include "core/display_fixture.h"
#include "frame/display_internal.h"
#include "input/input.h"
#include "input/sensors.h"
#include "../../platform/windows/source/windowscore_sensors.h"
#include "zyr.h"

namespace {

class Sensors : public displaytest::DisplayTest {
 protected:
  Sensors() { zyr::ResetSensorValues(); }
  ~Sensors() override {
    zyr::StopGPSTracking();
    zyr::ResetSensorValues();
  }
};

TEST_F(Sensors, WithoutServicesEveryFlagAndValueIsZero) {
  zyr::PlatformInitSensors();
  EXPECT_EQ(zyr::GetAccelerometerExists(), 0);
  EXPECT_EQ(zyr::GetGyroSensorExists(), 0);
  EXPECT_EQ(zyr::GetMagneticSensorExists(), 0);
  EXPECT_EQ(zyr::GetLightSensorExists(), 0);
  EXPECT_EQ(zyr::GetProximitySensorExists(), 0);
  EXPECT_EQ(zyr::GetRotationVectorSensorExists(), 0);
  EXPECT_EQ(zyr::GetGPSSensorExists(), 0);
  zyr::StartGPSTracking();
  EXPECT_EQ(zyr::GetGPSSensorExists(), 0);  // asked again: still no location service
  EXPECT_EQ(zyr::GetRawGPSLatitude(), 0);
  EXPECT_EQ(zyr::GetRawGPSLongitude(), 0);
  EXPECT_EQ(zyr::GetRawGPSAltitude(), 0);
  const float reads[] = {zyr::GetRawAccelX(),        zyr::GetRawAccelY(),        zyr::GetRawAccelZ(),
                         zyr::GetRawGyroVelocityX(), zyr::GetRawGyroVelocityY(), zyr::GetRawGyroVelocityZ(),
                         zyr::GetRawMagneticX(),     zyr::GetRawMagneticY(),     zyr::GetRawMagneticZ(),
                         zyr::GetRawLightLevel(),    zyr::GetRawProximityDistance()};
  for (float read : reads) EXPECT_EQ(read, 0);
  // With no accelerometer the direction is the arrow-key stick.
  EXPECT_EQ(zyr::GetDirectionX(), 0);
}

// With no sensor service a report interval has no sensor to go to; freeing the sensors is safe
// before and after the start-up and twice in a row, and takes no flag or value with it.
TEST_F(Sensors, TheIntervalHasNoSensorAndFreeingIsAlwaysSafe) {
  EXPECT_EQ(zyr::SetSensorReportInterval(nullptr, 50), winapi::E_POINTER);
  zyr::FreeSensors();
  zyr::PlatformInitSensors();
  zyr::PlatformInitSensors();
  zyr::LightSensor(120);
  for (int call = 0; call < 2; ++call) zyr::FreeSensors();
  EXPECT_EQ(zyr::GetLightSensorExists(), 0);
  EXPECT_EQ(zyr::GetGPSSensorExists(), 0);
  EXPECT_EQ(zyr::GetRawLightLevel(), 120);
}

struct TurnCase {
  int orientation;
  float accelX, accelY, gyroX, gyroY;
};

// Acceleration (0.5, -1, 3) and angular velocity (10, 20, 30) as each orientation reads them.
TEST_F(Sensors, DirectionsAreTurnedToTheOrientation) {
  const TurnCase cases[] = {
      {1, 0.5f, -1, 10, 20},
      {2, -0.5f, 1, -10, -20},
      {3, -1, -0.5f, -20, 10},
      {4, 1, 0.5f, 20, -10},
      {0, 0, 0, 0, 0},
  };
  zyr::Accelerometer(0.5f, -1, 3);
  zyr::GyroSensor(10, 20, 30);
  for (const TurnCase& c : cases) {
    zyr::EditDisplayState().orientation = c.orientation;
    EXPECT_EQ(zyr::GetRawAccelX(), c.accelX) << c.orientation;
    EXPECT_EQ(zyr::GetRawAccelY(), c.accelY) << c.orientation;
    EXPECT_EQ(zyr::GetRawGyroVelocityX(), c.gyroX) << c.orientation;
    EXPECT_EQ(zyr::GetRawGyroVelocityY(), c.gyroY) << c.orientation;
    EXPECT_EQ(zyr::GetRawAccelZ(), 3) << c.orientation;
    EXPECT_EQ(zyr::GetRawGyroVelocityZ(), 30) << c.orientation;
  }
}

TEST_F(Sensors, UnturnedValuesAreStoredAndTheInputResetZeroesThem) {
  zyr::MagneticSensor(1, 2, 3);
  zyr::LightSensor(250);
  zyr::ProximitySensor(4);
  zyr::RotationSensor(0.1f, 0.2f, 0.3f, 0.9f);
  zyr::GPS(-3.5f, 51.25f, 12);
  EXPECT_EQ(zyr::GetRawMagneticX(), 1);
  EXPECT_EQ(zyr::GetRawMagneticY(), 2);
  EXPECT_EQ(zyr::GetRawMagneticZ(), 3);
  EXPECT_EQ(zyr::GetRawLightLevel(), 250);
  EXPECT_EQ(zyr::GetRawProximityDistance(), 4);
  EXPECT_EQ(zyr::GetRawRotationVectorW(), 0.9f);
  EXPECT_EQ(zyr::GetRawRotationVectorX(), -0.1f);
  EXPECT_EQ(zyr::GetRawRotationVectorY(), -0.2f);
  EXPECT_EQ(zyr::GetRawRotationVectorZ(), 0.3f);
  // Not tracking: the last position read.
  EXPECT_EQ(zyr::GetRawGPSLongitude(), -3.5f);
  EXPECT_EQ(zyr::GetRawGPSLatitude(), 51.25f);
  EXPECT_EQ(zyr::GetRawGPSAltitude(), 12);

  zyr::Accelerometer(1, 1, 1);
  zyr::ResetInput();
  EXPECT_EQ(zyr::GetRawAccelY(), 0);
  EXPECT_EQ(zyr::GetRawMagneticZ(), 0);
  EXPECT_EQ(zyr::GetRawLightLevel(), 0);
  EXPECT_EQ(zyr::GetRawRotationVectorW(), 0);
  EXPECT_EQ(zyr::GetRawGPSLatitude(), 0);
}

struct RotationCase {
  int orientation;
  float x, y, z, w;      // stored rotation vector
  float qw, qx, qy, qz;  // screen rotation
};

TEST_F(Sensors, ScreenRotationPerOrientation) {
  constexpr float h = 0.70710678f;
  const RotationCase cases[] = {
      {1, 0, 0, 0, 1, h, h, 0, 0},          // a quarter turn about X
      {2, 0, 0, 0, 1, 0, 0, h, -h},         // then half a turn about Y
      {3, 0, 0, 0, 1, 0.5f, 0.5f, 0.5f, -0.5f},
      {4, 0, 0, 0, 1, 0.5f, 0.5f, -0.5f, 0.5f},
      {1, 0, 0, 1, 0, 0, 0, -h, h},         // half a turn about Z, seen through the X turn
      {0, 0.3f, 0.4f, 0.5f, 0.6f, 1, 0, 0, 0},
  };
  for (const RotationCase& c : cases) {
    zyr::EditDisplayState().orientation = c.orientation;
    zyr::RotationSensor(c.x, c.y, c.z, c.w);
    EXPECT_NEAR(zyr::GetRawRotationVectorW2(), c.qw, 1e-5f) << c.orientation;
    EXPECT_NEAR(zyr::GetRawRotationVectorX2(), c.qx, 1e-5f) << c.orientation;
    EXPECT_NEAR(zyr::GetRawRotationVectorY2(), c.qy, 1e-5f) << c.orientation;
    EXPECT_NEAR(zyr::GetRawRotationVectorZ2(), c.qz, 1e-5f) << c.orientation;
  }
}

// The sensor callbacks write on their own thread while the main thread reads.
TEST_F(Sensors, ReadingsFromAnotherThreadAreWholeValues) {
  std::thread writer([] {
    for (int i = 1; i <= 2000; ++i) zyr::Accelerometer(float(i), float(-i), 0.5f);
  });
  for (int i = 0; i < 2000; ++i) {
    const float z = zyr::GetRawAccelZ();
    EXPECT_TRUE(z == 0 || z == 0.5f);
  }
  writer.join();
  EXPECT_EQ(zyr::GetRawAccelX(), 2000);
}

}  // namespace
