// Camera commands: value checks before the lookup, the missing-camera reports, the lens values
// they set, local moves and turns, and fixing a camera to an object.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/registries.h"
#include "scene_fixture.h"

namespace {

using scene3dtest::Scene;

// Each row runs one command and compares everything reported with a single line. Camera 5 appears
// twice to show the order of the checks: with aspect 0 the value is reported, and with the valid
// aspect 1 the missing camera is.
TEST_F(Scene, CameraCommandsReportBadValuesAndMissingCameras) {
  struct Case {
    // The getter rows also check inside the lambda that a missing camera reads as 0.
    std::function<void()> run;
    const char* message;
  };
  // The texts are compared exactly, so the uneven capitals and full stops in them count. The range
  // 5 to 5 shows that equal near and far values are refused, and FixCameraToObject(6, 0) that the
  // camera is reported even when no object is asked for.
  const Case cases[] = {
      {[] { zyr::SetCameraAspect(5, 0); }, "Failed to set camera aspect ratio, value must be greater than 0."},
      {[] { zyr::SetCameraFOV(1, -1); }, "Failed to set camera field of view, value must be greater than or equal to 0"},
      {[] { zyr::SetCameraRange(1, 5, 5); }, "Failed to set camera range, near value must be less than far value."},
      {[] { zyr::SetCameraRange(9, 0, 5); }, "Failed to set camera range, near value must be greater than 0."},
      {[] { zyr::SetCameraOrthoWidth(9, 0); }, "Failed to set camera ortho width, value must be greater than 0."},
      {[] { zyr::SetCameraAspect(5, 1); }, "Failed to set aspect for camera 5 - camera does not exist"},
      {[] { EXPECT_EQ(zyr::GetCameraX(2), 0); }, "Failed to get x for camera 2 - camera does not exist"},
      {[] { zyr::MoveCameraLocalZ(3, 1); }, "Failed to set move local z for camera 3 - Camera does not exist"},
      {[] { zyr::MoveCameraLocalX(3, 1); }, "Failed to set move local x for camera 3 - camera does not exist"},
      {[] { zyr::RotateCameraGlobalY(4, 1); }, "Failed to set rotate global y for camera 4 - camera does not exist"},
      {[] { zyr::SetCameraRotationQuat(4, 1, 0, 0, 0); }, "Failed to set rotation quat for camera 4 - camera does not exist"},
      {[] { EXPECT_EQ(zyr::GetCameraFOV(4), 0); }, "Failed to get FOV for camera 4 - camera does not exist"},
      {[] { zyr::FixCameraToObject(6, 0); }, "Failed to fix camera 6 to object - camera does not exist"},
      {[] { zyr::FixCameraToObject(1, 77); }, "Failed to fix camera to object 77 - object does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message)) << c.message;
  }
  // The refused values changed nothing.
  EXPECT_EQ(Camera1().GetFOV(), 70);
  // Camera 1 exists, so the refused range 5 to 5 could have reached it; the old 1 to 1000 must
  // still be there.
  EXPECT_EQ(Camera1().GetNearRange(), 1);
  EXPECT_EQ(Camera1().GetFarRange(), 1000);
}

TEST_F(Scene, CameraLensValues) {
  zyr::SetCameraFOV(1, 0);
  EXPECT_EQ(zyr::GetCameraFOV(1), 0);  // orthographic
  // Only negative angles are refused by the command; one that is too wide is accepted and limited
  // to 179.
  zyr::SetCameraFOV(1, 200);
  EXPECT_EQ(zyr::GetCameraFOV(1), 179);
  // This is above 0 and so passes the command's check, but the camera raises it to its smallest
  // aspect.
  zyr::SetCameraAspect(1, 0.00001f);
  EXPECT_FLOAT_EQ(Camera1().GetAspect(), 0.0001f);
  zyr::SetCameraRange(1, 0.1f, 5000);
  EXPECT_FLOAT_EQ(Camera1().GetNearRange(), 0.1f);
  EXPECT_EQ(Camera1().GetFarRange(), 5000);

  // The width the camera already has changes nothing, the bounds included.
  zyr::SetCameraAspect(1, 2);
  // Recomputed bounds would give a top of 40 / 2 = 20. The 30 is left from the earlier aspect, as
  // 40 / (4/3).
  zyr::SetCameraOrthoWidth(1, 40);
  EXPECT_EQ(Camera1().GetTop(), 30);
  EXPECT_EQ(Camera1().GetBottom(), -30);
  // A new width does recompute them with the present aspect: 50 / 2 = 25 above and below.
  zyr::SetCameraOrthoWidth(1, 50);
  EXPECT_EQ(Camera1().GetLeft(), -50);
  EXPECT_EQ(Camera1().GetRight(), 50);
  EXPECT_EQ(Camera1().GetTop(), 25);
  EXPECT_EQ(Camera1().GetBottom(), -25);

  // Bounds shape the projection only once the camera is off-centre.
  zyr::SetCameraFOV(1, 60);
  // A copy is taken because the pointer leads to the camera's own matrix, which later calls may
  // rebuild.
  const zyr::ZYRMatrix4 before = *Camera1().GetProjMatrix();
  zyr::SetCameraBounds(1, -1, 3, 1, -1);
  EXPECT_EQ(0, std::memcmp(before.mat, Camera1().GetProjMatrix()->mat, sizeof(before.mat)));
  zyr::SetCameraOffCenter(1, 1);
  // Element 8 holds the sideways shift, which is 0 for a centred view. With left -1 and right 3
  // its size is (3 - 1) / (3 + 1) = 0.5.
  EXPECT_NE(Camera1().GetProjMatrix()->mat[8], 0);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Scene, CameraMovesTurnsAndFixing) {
  // From the origin with no rotation, local z is world z, so the first move ends at (0, 0, 10).
  zyr::SetCameraPosition(1, 0, 0, 0);
  zyr::SetCameraRotation(1, 0, 0, 0);
  zyr::MoveCameraLocalZ(1, 10);
  EXPECT_NEAR(zyr::GetCameraZ(1), 10, 1e-5);
  zyr::RotateCameraLocalY(1, 90);
  // After the quarter turn local z points along world x, so the same move now leads to (10, 0,
  // 10).
  zyr::MoveCameraLocalZ(1, 10);
  EXPECT_NEAR(zyr::GetCameraX(1), 10, 1e-4);
  EXPECT_NEAR(zyr::GetCameraZ(1), 10, 1e-4);
  EXPECT_NEAR(zyr::GetCameraAngleY(1), 90, 1e-3);
  // The angle is set, not added: adding would give 180. The quaternion's y is sin(45 degrees).
  zyr::SetCameraRotation(1, 0, 90, 0);
  EXPECT_NEAR(zyr::GetCameraAngleY(1), 90, 1e-3);
  EXPECT_NEAR(zyr::GetCameraQuatY(1), 0.70710677f, 1e-5);

  // Fixed to an object the local values stay and the world ones include the object.
  const uint32_t object = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectPosition(object, 100, 0, 0);
  zyr::FixCameraToObject(1, object);
  EXPECT_NEAR(zyr::GetCameraX(1), 10, 1e-4);
  EXPECT_NEAR(zyr::GetCameraWorldX(1), 110, 1e-3);
  // Object 0 releases the camera. Its local position is kept, so its world x goes back from 110 to
  // 10.
  zyr::FixCameraToObject(1, 0);
  EXPECT_NEAR(zyr::GetCameraX(1), 10, 1e-4);
  EXPECT_NEAR(zyr::GetCameraWorldX(1), 10, 1e-4);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Scene, SetCurrentCameraWithNoneGoesBackToCamera1) {
  zyr::cCamera other;
  zyr::SetCurrentCamera(&other);
  EXPECT_EQ(zyr::GetCurrentCamera(), &other);
  zyr::SetCurrentCamera(nullptr);
  EXPECT_EQ(zyr::GetCurrentCamera(), &Camera1());
  // With camera 1 gone there is nothing to fall back to, so the current camera becomes null.
  zyr::DeleteAllCameras();
  zyr::SetCurrentCamera(nullptr);
  EXPECT_EQ(zyr::GetCurrentCamera(), nullptr);
}

}  // namespace
