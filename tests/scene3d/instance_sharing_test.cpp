// Instances and copies as a game makes them: a clone of an instance has the geometry, casts hit
// an instance of an instance and an instance that outlived its source, changes that an instance
// cannot share make it an object of its own, instances that outlive their source own their
// animations, deleting every object copies nothing for instances, and a mirrored object is hit
// where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "object_fixture.h"
#include "scene3d/animation3d.h"
#include "scene3d/cmesh.h"
#include "scene3d/skeleton3d.h"
#include "support/memory_ceiling.h"

namespace {

using scene3dtest::Objects;
using zyr::cObject3D;

// A ray along z through (x, 0).
bool HitAt(uint32_t id, float x) { return zyr::ObjectRayCast(id, x, 0, -10, x, 0, 10) == 1; }

TEST_F(Objects, ACloneOfAnInstanceHasTheSourcesGeometry) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t clone = zyr::CloneObject(zyr::InstanceObject(box));
  zyr::DeleteObject(box);
  const zyr::cMesh& mesh = *zyr::GetObjectPtr(clone)->GetMesh(0);
  EXPECT_EQ(mesh.vertexCount, 24u);
  EXPECT_EQ(mesh.indexCount, 36u);
  EXPECT_TRUE(HitAt(clone, 0));
}

TEST_F(Objects, CastsHitInstancesOfInstancesAndInstancesThatOutliveTheirSource) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t instance = zyr::InstanceObject(box);
  const uint32_t second = zyr::InstanceObject(instance);
  zyr::SetObjectPosition(instance, 5, 0, 0);
  zyr::SetObjectPosition(second, 10, 0, 0);
  EXPECT_TRUE(HitAt(second, 10));
  zyr::DeleteObject(box);
  for (auto [id, x] : {std::pair{instance, 5.0f}, std::pair{second, 10.0f}}) {
    EXPECT_TRUE(HitAt(id, x)) << x;
    EXPECT_EQ(zyr::ObjectSphereCast(id, x, 0, -10, x, 0, 10, 0.25f), 1u) << x;
    EXPECT_FALSE(HitAt(id, x + 2)) << x;
  }
  zyr::DeleteObject(instance);
  EXPECT_TRUE(HitAt(second, 10));
}

TEST_F(Objects, AMeshFromAMemblockMakesAnInstanceAnObjectOfItsOwn) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t instance = zyr::InstanceObject(box);
  const uint32_t sphere = zyr::CreateObjectSphere(4, 8, 8);
  const uint32_t memblock = zyr::CreateMemblockFromObjectMesh(sphere, 1);
  const uint32_t sphereVertices = zyr::GetObjectPtr(sphere)->GetMesh(0)->vertexCount;
  zyr::SetObjectMeshFromMemblock(instance, 1, memblock);
  EXPECT_EQ(zyr::GetObjectPtr(box)->GetMesh(0)->vertexCount, 24u);
  EXPECT_TRUE(HitAt(instance, 1.5f));  // the sphere's radius is 2
  zyr::DeleteObject(box);              // the instance keeps its own mesh
  EXPECT_EQ(zyr::GetObjectPtr(instance)->GetMesh(0)->vertexCount, sphereVertices);
  EXPECT_TRUE(HitAt(instance, 1.5f));
  zyr::DeleteMemblock(memblock);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, FixingAnInstancesPivotKeepsItWhereItStands) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t instance = zyr::InstanceObject(box);
  zyr::SetObjectPosition(instance, 5, 0, 0);
  zyr::FixObjectPivot(instance);
  EXPECT_EQ(zyr::GetObjectWorldX(instance), 0);
  EXPECT_TRUE(HitAt(instance, 5));
  EXPECT_FALSE(HitAt(instance, 0));
  EXPECT_TRUE(HitAt(box, 0));  // the source's geometry stays
  EXPECT_EQ(zyr::GetObjectPtr(box)->GetSizeMaxX(), 0.5f);
}

TEST_F(Objects, AnInstancesPivotAndTheSourcesScaleLeaveSharedAnimationsRight) {
  if (!std::filesystem::exists(scene3dtest::kSkinned)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const uint32_t source = zyr::LoadObjectWithChildren(("raw:" + scene3dtest::kSkinned).c_str());
  const uint32_t instance = zyr::InstanceObject(source);
  cObject3D& model = *zyr::GetObjectPtr(source);
  // Every position key of the source's first animation.
  auto keys = [&model] {
    std::vector<float> all;
    for (uint32_t t = 0; const zyr::AnimationTrack* track = model.animations[0]->GetTrack(t); ++t) {
      for (uint32_t k = 0; k < track->positionKeyCount; ++k) {
        const zyr::ZYRVector& v = track->positionKeys[k].value;
        all.insert(all.end(), {v.x, v.y, v.z});
      }
    }
    return all;
  };
  const std::vector<float> before = keys();
  ASSERT_FALSE(before.empty());

  zyr::SetObjectPosition(instance, 5, 0, 0);
  zyr::FixObjectPivot(instance);
  EXPECT_NE(zyr::GetObjectPtr(instance)->animations[0], model.animations[0]);
  EXPECT_EQ(keys(), before);  // the source's animation is as it was

  // A scaled source's instances draw its scaled data: their bones scale with it.
  const uint32_t second = zyr::InstanceObject(source);
  zyr::SetObjectScalePermanent(source, 2, 2, 2);
  const uint32_t bone = uint32_t(zyr::GetObjectBoneByName(source, model.skeleton->GetBone(5)->name.GetStr()));
  EXPECT_NEAR(zyr::GetObjectBoneWorldX(second, bone), zyr::GetObjectBoneWorldX(source, bone), 1e-4);
  zyr::PlayObjectAnimation(source, "Wuson_Run", 0, -1, 1, 0);
  zyr::PlayObjectAnimation(second, "Wuson_Run", 0, -1, 1, 0);
  zyr::Update3D(0.25f);
  EXPECT_NEAR(zyr::GetObjectBoneWorldX(second, bone), zyr::GetObjectBoneWorldX(source, bone), 1e-4);
}

// Instances playing when their source goes keep playing, each from animations of its own: a
// permanent scale of one leaves the other's keys and pose those of a clone.
TEST_F(Objects, InstancesThatOutliveTheirSourceOwnTheirAnimations) {
  if (!std::filesystem::exists(scene3dtest::kSkinned)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const uint32_t source = zyr::LoadObjectWithChildren(("raw:" + scene3dtest::kSkinned).c_str());
  const uint32_t clone = zyr::CloneObject(source);
  const uint32_t scaled = zyr::InstanceObject(source);
  const uint32_t kept = zyr::InstanceObject(source);
  for (const uint32_t id : {clone, scaled, kept}) zyr::PlayObjectAnimation(id, "Wuson_Run", 0, -1, 1, 0);
  zyr::Update3D(0.1f);
  zyr::DeleteObject(source);
  zyr::SetObjectScalePermanent(scaled, 2, 2, 2);
  zyr::Update3D(0.25f);
  EXPECT_EQ(TakeMessages(), "");

  const auto positionKeys = [](uint32_t id) {
    std::vector<float> all;
    const zyr::Animation3D& animation = *zyr::GetObjectPtr(id)->animations[0];
    for (uint32_t t = 0; const zyr::AnimationTrack* track = animation.GetTrack(t); ++t) {
      for (uint32_t k = 0; k < track->positionKeyCount; ++k) {
        const zyr::ZYRVector& v = track->positionKeys[k].value;
        all.insert(all.end(), {v.x, v.y, v.z});
      }
    }
    return all;
  };
  EXPECT_EQ(positionKeys(kept), positionKeys(clone));
  EXPECT_NE(positionKeys(scaled), positionKeys(clone));
  float farthest = 0;  // between a bone of the kept instance and the clone's
  const uint32_t bones = zyr::GetObjectPtr(clone)->skeleton->GetBoneCount();
  for (uint32_t bone = 1; bone <= bones; ++bone) {
    const float dx = zyr::GetObjectBoneWorldX(kept, bone) - zyr::GetObjectBoneWorldX(clone, bone);
    const float dy = zyr::GetObjectBoneWorldY(kept, bone) - zyr::GetObjectBoneWorldY(clone, bone);
    const float dz = zyr::GetObjectBoneWorldZ(kept, bone) - zyr::GetObjectBoneWorldZ(clone, bone);
    farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  EXPECT_LT(farthest, 1e-4f);
}

// A level's many instances go before their source, which would otherwise first give each a copy
// of its vertices, animations and collision tree, only for it to be deleted.
TEST_F(Objects, DeletingEveryObjectCopiesNothingForInstances) {
  const uint32_t source = zyr::CreateObjectSphere(1, 100, 100);
  for (int i = 0; i < 100; ++i) zyr::InstanceObject(source);
  zyrtest::ResetPeakMemory();
  zyr::DeleteAllObjects();
  EXPECT_LT(zyrtest::PeakMemoryGrowth(), size_t(16) << 20);
}

TEST_F(Objects, AMirroredObjectIsHitAcrossItsWholeWidth) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  zyr::SetObjectScale(box, -3, 1, 1);  // spans x -1.5 to 1.5
  EXPECT_TRUE(HitAt(box, 1.4f));
  EXPECT_TRUE(HitAt(box, -1.4f));
  EXPECT_EQ(zyr::ObjectSphereCast(box, 1.6f, 0, -10, 1.6f, 0, 10, 0.2f), 1u);
  EXPECT_FALSE(HitAt(box, 1.6f));
}

}  // namespace
