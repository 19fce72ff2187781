// The per-frame bone pass: each bone's rotation and dual part, against Bullet's quaternions.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <gtest/gtest.h>

#include <vector>

#include "mesh_fixture.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "shaderconstants.h"

namespace {

using scene3dtest::Meshes;
using zyr::Bone3D;

// Bullet's constructor takes w last, while SetNodeRotation below takes it first, so the parts are
// passed by name.
btQuaternion Bt(const zyr::ZYRQuaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btVector3 Bt(const zyr::ZYRVector& v) { return btVector3(v.x, v.y, v.z); }

TEST_F(Meshes, BoneArraysOfAChainMatchDualQuaternions) {
  struct BoneSetup {
    zyr::ZYRVector position;
    zyr::ZYRQuaternion rotation, offsetRotation;
    zyr::ZYRVector offsetPosition;
  };
  zyr::ZYRQuaternion turn;
  turn.MakeFromEulerYXZ(10, 20, 30);
  const BoneSetup setups[3] = {
      {{1, 2, 3}, turn, {0.9f, 0.1f, 0.3f, 0.3f}, {-1, 0, 0.5f}},
      {{0, 4, 0}, {0.8f, 0, 0.6f, 0}, {1, 0, 0, 0}, {0, -4, 0}},
      // Negated local rotation: the same turn, opposite sign; the stored one follows the parent.
      {{0, 0, 2}, {-1, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 1}},
  };
  zyr::cObject3D object;
  object.SetNodePosition(5, 0, -1);
  object.SetNodeScale(2, 2, 2);
  std::vector<Bone3D*> bones;
  for (const BoneSetup& setup : setups) {
    Bone3D* bone = new Bone3D;
    bone->SetNodePosition(setup.position.x, setup.position.y, setup.position.z);
    bone->SetNodeRotation(setup.rotation.w, setup.rotation.x, setup.rotation.y, setup.rotation.z);
    zyr::ZYRQuaternion o = setup.offsetRotation;
    o.Normalize();
    // The Bullet side reads this stored offset back instead of the table's, so both sides start
    // from the same normalized value.
    bone->offsetRotation = o;
    bone->offsetPosition = setup.offsetPosition;
    if (!bones.empty()) {
      // Each bone is linked both ways, up through parentBone and down through the child list,
      // which makes the three a single chain.
      bone->parentBone = bones.back();
      bones.back()->AddChild(bone);
    }
    bones.push_back(bone);
  }
  zyr::Skeleton3D* skeleton = new zyr::Skeleton3D;
  skeleton->SetBones(bones.data(), 3);
  skeleton->AttachRootBones(&object);
  object.SetSkeleton(skeleton);
  object.Update(0.016f);

  // The same chain in Bullet: world transforms composed from the object down.
  btQuaternion world(0, 0, 0, 1);
  btVector3 origin(5, 0, -1), scale(2, 2, 2);
  btQuaternion previous(0, 0, 0, 1);
  const float* quats = object.boneConstant1->GetValues();
  const float* duals = object.boneConstant2->GetValues();
  ASSERT_EQ(object.boneConstant1->GetElementCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const BoneSetup& setup = setups[i];
    // The offset from the parent is scaled, then turned by the parent's rotation, so this must run
    // before world takes in this bone's own. Bone 0 lands at (5, 0, -1) + (2, 4, 6) = (7, 4, 5).
    origin += quatRotate(world, Bt(setup.position) * scale);
    world = world * Bt(setup.rotation);
    btQuaternion q = world * Bt(bones[i]->offsetRotation);
    // Bone 1 keeps its sign, since its dot product with bone 0 is 0.9 * 0.8 + 0.3 * 0.6 = 0.9.
    // Bone 2 adds only a factor of -1, so its dot product is about -1.
    if (i == 2) {
      EXPECT_LT(previous.dot(q), 0);  // the case the sign rule is for
    }
    if (i > 0 && previous.dot(q) < 0) q = -q;
    const btVector3 t = quatRotate(world, scale * Bt(setup.offsetPosition)) + origin;
    // The dual part is half of translation times rotation. It uses q after the sign change, so
    // both parts flip together.
    const btQuaternion dual = btQuaternion(t.x(), t.y(), t.z(), 0) * q * 0.5f;
    const float expectedQ[4] = {q.x(), q.y(), q.z(), q.w()};
    const float expectedD[4] = {dual.x(), dual.y(), dual.z(), dual.w()};
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(quats[i * 4 + c], expectedQ[c], 1e-5) << "bone " << i << " rotation " << c;
      EXPECT_NEAR(duals[i * 4 + c], expectedD[c], 1e-4) << "bone " << i << " dual " << c;
    }
    // The sign-adjusted value is kept, because the next bone is compared with what its parent
    // stored.
    previous = q;
  }
  // Index 11 is bone 2, component 3: 2 * 4 + 3, the w of the last bone.
  EXPECT_EQ(bones[2]->skinningRotation.w, quats[11]);
}

}  // namespace
