// Object and camera tweens applied to their targets: every update writes the whole transform,
// the camera's field of view comes with it, and a deleted target takes its tween instances along.
#include <gtest/gtest.h>

#include "scene3d/cobject3d.h"
#include "scene_fixture.h"

namespace {

using scene3dtest::Scene;

TEST_F(Scene, AColourOnlyObjectTweenStillWritesTheTransform) {
  const uint32_t object = zyr::CreateObjectBox(1, 1, 1);
  zyr::cObject3D* o = zyr::GetObjectPtr(object);
  zyr::SetObjectPosition(object, 1, 2, 3);
  zyr::SetObjectScale(object, 2, 3, 4);
  zyr::SetObjectRotationQuat(object, 1, 1, 0, 0);  // not unit length: no Euler form of its own
  const uint32_t tween = zyr::CreateTweenObject(2);
  zyr::SetTweenObjectRed(tween, 0, 200, zyr::TweenLinear());
  zyr::PlayTweenObject(tween, object, 0);
  zyr::UpdateTweenObject(tween, object, 1);

  EXPECT_NEAR(o->color[0], 100.0f / 255, 1e-6);
  EXPECT_NEAR(zyr::GetObjectX(object), 1, 1e-6);
  EXPECT_NEAR(zyr::GetObjectZ(object), 3, 1e-6);
  EXPECT_EQ(o->GetLocalScale().z, 4);
  // The rotation is rebuilt from its Euler angles: the unit quaternion of a 90 degree turn about x.
  EXPECT_NEAR(zyr::GetObjectQuatW(object), 0.70710677f, 1e-5);
  EXPECT_NEAR(zyr::GetObjectQuatX(object), 0.70710677f, 1e-5);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Scene, ObjectTweenMovesTurnsAndScales) {
  const uint32_t object = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectPosition(object, 5, 6, 7);
  const uint32_t tween = zyr::CreateTweenObject(1);
  zyr::SetTweenObjectY(tween, 0, 10, zyr::TweenLinear());
  zyr::SetTweenObjectAngleY(tween, 0, 90, zyr::TweenLinear());
  zyr::SetTweenObjectScaleX(tween, 1, 3, zyr::TweenLinear());
  zyr::PlayTweenObject(tween, object, 0);
  zyr::UpdateTweenObject(tween, object, 0.5f);
  EXPECT_NEAR(zyr::GetObjectX(object), 5, 1e-6);
  EXPECT_NEAR(zyr::GetObjectY(object), 5, 1e-5);
  EXPECT_NEAR(zyr::GetObjectAngleY(object), 45, 1e-3);
  EXPECT_NEAR(zyr::GetObjectPtr(object)->GetLocalScale().x, 2, 1e-5);
}

TEST_F(Scene, CameraTweenSetsTheFieldOfViewAndThePlace) {
  zyr::SetCameraRotation(1, 10, 20, 0);
  const uint32_t tween = zyr::CreateTweenCamera(1);
  zyr::SetTweenCameraFOV(tween, 40, 80, zyr::TweenLinear());
  zyr::SetTweenCameraX(tween, 0, 100, zyr::TweenLinear());
  zyr::PlayTweenCamera(tween, 1, 0);
  zyr::UpdateTweenCamera(tween, 1, 0.25f);
  EXPECT_NEAR(zyr::GetCameraFOV(1), 50, 1e-4);
  EXPECT_NEAR(zyr::GetCameraX(1), 25, 1e-4);
  EXPECT_NEAR(zyr::GetCameraY(1), 10, 1e-5);  // camera 1's start place
  EXPECT_NEAR(zyr::GetCameraAngleX(1), 10, 1e-3);
  EXPECT_NEAR(zyr::GetCameraAngleY(1), 20, 1e-3);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Scene, DeletedTargetsTakeTheirInstancesAlong) {
  const uint32_t object = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t objectTween = zyr::CreateTweenObject(1);
  zyr::SetTweenObjectX(objectTween, 0, 1, zyr::TweenLinear());
  zyr::PlayTweenObject(objectTween, object, 0);
  const uint32_t cameraTween = zyr::CreateTweenCamera(1);
  zyr::SetTweenCameraZ(cameraTween, 0, 1, zyr::TweenLinear());
  zyr::PlayTweenCamera(cameraTween, 1, 0);
  zyr::UpdateAllTweens(0.1f);

  zyr::DeleteObject(object);
  zyr::DeleteAllCameras();
  zyr::UpdateAllTweens(0.1f);  // reaches no freed target (AddressSanitizer)
  EXPECT_EQ(zyr::GetTweenObjectPlaying(objectTween, object), 0);
  zyr::DeleteTween(objectTween);
  zyr::DeleteTween(cameraTween);
}

}  // namespace
