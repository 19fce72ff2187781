// A small skinned model for rag dolls, and a two-bone rag doll built on it.
#pragma once

#include <vector>

#include "physics3d_fixture.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"

namespace physics3dtest {

// Skeleton bones of the model, numbered from 1 as the bone commands take them: root bones of
// an object standing at (0, 400, 0), but for the finger, a child of the head.
enum ModelBone { kHead = 1, kChest, kHips, kHand, kNeck, kFinger, kBoneCount = kFinger };

class RagDollModel : public Physics {
 protected:
  // Under the ID, or under an issued one when the ID is 0.
  static uint32_t SkinnedModel(uint32_t chosenID = 0) {
    const struct {
      const char* name;
      btVector3 at;
    } points[kBoneCount] = {
        {"head", {0, 80, 0}}, {"chest", {0, 40, 0}}, {"hips", {0, 0, 0}},
        {"hand", {40, 40, 0}}, {"neck", {0, 40, 0}}, {"finger", {0, 10, 0}},
    };
    const uint32_t id = Box(chosenID, 10, 10, 10);
    zyr::SetObjectPosition(id, 0, 400, 0);
    std::vector<zyr::Bone3D*> bones;
    for (const auto& p : points) {
      auto* bone = new zyr::Bone3D;
      bone->name.SetStr(p.name);
      bone->SetNodePosition(p.at.x(), p.at.y(), p.at.z());
      bones.push_back(bone);
    }
    bones[kFinger - 1]->parentBone = bones[kHead - 1];
    bones[kHead - 1]->AddChild(bones[kFinger - 1]);
    // The hand is turned about all three axes, roll included.
    zyr::ZYRQuaternion turn;
    turn.MakeFromEulerYXZ(20, 35, 50);
    bones[kHand - 1]->SetNodeRotation(turn.w, turn.x, turn.y, turn.z);
    auto* skeleton = new zyr::Skeleton3D;
    skeleton->SetBones(bones.data(), kBoneCount);
    zyr::cObject3D* object = zyr::GetObjectPtr(id);
    skeleton->AttachRootBones(object);
    object->SetSkeleton(skeleton);
    return id;
  }

  // Head-chest (diameter 1) and chest-hips (diameter 2) joined by a hinge at the chest, each
  // skeleton bone assigned to the capsule it lies on.
  static void BuildTwoBoneDoll(uint32_t model, float totalMass) {
    zyr::Create3DPhysicsRagDoll(model, totalMass);
    ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kHead, kChest, 1, 1, -1), 0);
    ASSERT_EQ(zyr::Add3DPhysicsRagDollBone(kChest, kHips, 2, 1, -1), 1);
    zyr::Add3DPhysicsRagDollHingeJoint(0, 1, kChest, zyr::CreateVector3(), -45, 45);
    zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, kHead);
    zyr::AssignTo3DPhysicsRagollBoneObjectBone(0, kNeck);
    zyr::AssignTo3DPhysicsRagollBoneObjectBone(1, kChest);
    zyr::AssignTo3DPhysicsRagollBoneObjectBone(1, kHips);
  }
};

}  // namespace physics3dtest
