// Fixing an object's pivot bakes its transform into what it owns: an instance that plays goes on
// playing from its own copies of the tracks, which carry the new pivot and outlive the source,
// and every direction of the mesh turns with its positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "object_fixture.h"
#include "scene3d/animation3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Objects;
using zyr::cMesh;

// A box with one root bone whose animation "slide" moves it from x 0 to x 1 in a second.
uint32_t SlidingRootObject() {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::cObject3D& object = *zyr::GetObjectPtr(id);
  zyr::Bone3D* root = new zyr::Bone3D;
  root->name.SetStr("root");
  auto* skeleton = new zyr::Skeleton3D;
  skeleton->SetBones(&root, 1);
  object.SetSkeleton(skeleton);
  skeleton->AttachRootBones(&object);
  auto* slide = new zyr::Animation3D;
  slide->name.SetStr("slide");
  slide->duration = 1;
  slide->SetTrackCount(1);
  zyr::AnimationTrack& track = *slide->GetTrack(0);
  track.boneName.SetStr("root");
  track.SetKeyCounts(2, 0, 0);
  track.positionKeys[0] = {0, zyr::ZYRVector(0, 0, 0)};
  track.positionKeys[1] = {1, zyr::ZYRVector(1, 0, 0)};
  slide->BuildNameIndex();
  object.animations = new zyr::Animation3D*[1]{slide};
  object.animationCount = 1;
  return id;
}

TEST_F(Objects, AnInstanceFixedWhilePlayingPlaysWithItsNewPivot) {
  const uint32_t source = SlidingRootObject();
  const uint32_t instance = zyr::InstanceObject(source);
  zyr::SetObjectPosition(instance, 5, 0, 0);
  zyr::PlayObjectAnimation(instance, "slide", 0, -1, 1, 0);
  zyr::Update3D(0.25f);
  EXPECT_FLOAT_EQ(zyr::GetObjectBoneWorldX(instance, 1), 5.25f);
  zyr::FixObjectPivot(instance);
  EXPECT_FLOAT_EQ(zyr::GetObjectBoneWorldX(instance, 1), 5.25f);
  zyr::Update3D(0.25f);
  EXPECT_FLOAT_EQ(zyr::GetObjectAnimationTime(instance), 0.5f);
  EXPECT_FLOAT_EQ(zyr::GetObjectBoneWorldX(instance, 1), 5.5f);
  // The source's own animation is as it was.
  zyr::PlayObjectAnimation(source, "slide", 0, -1, 1, 0);
  zyr::Update3D(0.5f);
  EXPECT_FLOAT_EQ(zyr::GetObjectBoneWorldX(source, 1), 0.5f);
}

TEST_F(Objects, AnInstanceFixedWhilePlayingPlaysOnFromItsOwnTracks) {
  if (!std::filesystem::exists(scene3dtest::kSkinned)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const uint32_t source = zyr::LoadObjectWithChildren(("raw:" + scene3dtest::kSkinned).c_str());
  const uint32_t fixed = zyr::InstanceObject(source);
  const uint32_t unfixed = zyr::CloneObject(source);  // plays tracks of its own where fixed stood
  for (uint32_t id : {fixed, unfixed}) {
    zyr::SetObjectPosition(id, 5, 0, 0);
    zyr::PlayObjectAnimation(id, "Wuson_Run", 0, -1, 1, 0);
  }
  zyr::Update3D(0.25f);
  zyr::FixObjectPivot(fixed);
  EXPECT_FLOAT_EQ(zyr::GetObjectAnimationTime(fixed), 0.25f);

  zyr::DeleteObject(source);  // its tracks go with the last object that shares them
  zyr::Update3D(0.25f);
  EXPECT_EQ(zyr::GetObjectIsAnimating(fixed), 1);
  EXPECT_FLOAT_EQ(zyr::GetObjectAnimationTime(fixed), zyr::GetObjectAnimationTime(unfixed));
  // The pivot is in the tracks it plays: every bone stands where the unfixed instance's does.
  const int bones = zyr::GetObjectNumBones(fixed);
  ASSERT_GT(bones, 0);
  for (int bone = 1; bone <= bones; ++bone) {
    EXPECT_NEAR(zyr::GetObjectBoneWorldX(fixed, bone), zyr::GetObjectBoneWorldX(unfixed, bone), 1e-3) << bone;
    EXPECT_NEAR(zyr::GetObjectBoneWorldY(fixed, bone), zyr::GetObjectBoneWorldY(unfixed, bone), 1e-3) << bone;
    EXPECT_NEAR(zyr::GetObjectBoneWorldZ(fixed, bone), zyr::GetObjectBoneWorldZ(unfixed, bone), 1e-3) << bone;
  }
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, FixingAPivotTurnsPositionsNormalsTangentsAndBinormals) {
  const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
  zyr::cObject3D& object = *zyr::GetObjectPtr(id);
  // One triangle whose four attributes all hold the same three vectors.
  constexpr float kGiven[3][3] = {{1, 2, 3}, {0, 0, 1}, {1, 0, 0}};
  constexpr cMesh::Slot kTurned[] = {cMesh::kPosition, cMesh::kNormal, cMesh::kTangent, cMesh::kBinormal};
  constexpr const char* kNames[] = {"position", "normal", "tangent", "binormal"};
  cMesh* mesh = new cMesh(&object);
  mesh->vertexCount = 3;
  mesh->MakeAttributes(4);
  for (int a = 0; a < 4; ++a) std::copy_n(&kGiven[0][0], 9, mesh->SetFloatAttribute(a, kNames[a], 3));
  mesh->ProcessVertexData();
  object.SetMeshes(1, &mesh);

  zyr::SetObjectRotation(id, 0, 90, 0);
  zyr::FixObjectPivot(id);
  // A quarter turn about y takes (x, y, z) to (z, y, -x).
  constexpr float kExpected[3][3] = {{3, 2, -1}, {1, 0, 0}, {0, 0, -1}};
  for (int a = 0; a < 4; ++a) {
    const float* values = object.GetMesh(0)->GetAttribute(kTurned[a])->Floats();
    for (int v = 0; v < 3; ++v)
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(values[3 * v + axis], kExpected[v][axis], 1e-5) << kNames[a] << " vertex " << v << " axis " << axis;
  }
}

}  // namespace
