// A rag doll's bone: its capsule object and body between two skeleton bones, the skeleton bones
// assigned to it, and the skeleton lookups by index.
#include <algorithm>

#include "core/registries.h"
#include "physics3d/objectdeletion3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/rigidbody3d.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace zyr {
namespace {

btVector3 ToBullet(const ZYRVector& v) { return btVector3(v.x, v.y, v.z); }
btMatrix3x3 ToBulletBasis(const ZYRQuaternion& q) { return btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)); }

// Shorter bones than this have no direction to build a capsule along.
constexpr float kMinBoneLength = 1e-4f;

}  // namespace

Bone3D* FindRagDollSkeletonBone(uint32_t objectID, int32_t index) {
  const cObject3D* object = GetObjectPtr(objectID);
  if (!object || !object->skeleton) return nullptr;
  const Skeleton3D& skeleton = *object->skeleton;
  if (index < 1 || uint32_t(index) > skeleton.GetBoneCount()) return nullptr;
  // By name, as the bone-name command names it: with two bones of one name the first wins.
  return skeleton.FindBone(skeleton.GetBone(uint32_t(index - 1))->name.GetStr());
}

Bone3D* FindRagDollSkeletonBoneReported(uint32_t objectID, int32_t index) {
  Bone3D* bone = FindRagDollSkeletonBone(objectID, index);
  if (!bone) DeleteString(GetObjectBoneName(objectID, uint32_t(index)));  // for its report
  return bone;
}

RagDollBone* RagDollBone::Build(uint32_t objectID, int32_t startBone, int32_t endBone, float diameter,
                                int32_t group, int32_t mask) {
  constexpr const char* kCommand = "Add3DPhysicsRagDollBone";
  Bone3D* start = FindRagDollSkeletonBoneReported(objectID, startBone);
  if (!start) return nullptr;
  Bone3D* end = FindRagDollSkeletonBoneReported(objectID, endBone);
  if (!end) return nullptr;
  const btVector3 s = ToBullet(start->GetWorldPosition());
  const btVector3 e = ToBullet(end->GetWorldPosition());
  const btVector3 d = s - e;
  const float length = d.length();
  if (length < kMinBoneLength) {
    Report3DPhysicsError(kCommand, "The start and end bones lie at the same place");
    return nullptr;
  }
  if (!Check3DPhysicsRoom(kCommand)) return nullptr;
  const uint32_t capsule = CreateObjectCapsule(diameter, length, 2);
  if (!capsule) return nullptr;
  const btVector3 middle = s - d * 0.5f;
  SetObjectPosition(capsule, middle.x(), middle.y(), middle.z());
  SetObjectLookAt(capsule, e.x(), e.y(), e.z(), 0);

  const float scale = GetCurrent3DPhysicsWorld()->GetScale();
  auto* bone = new RagDollBone;
  bone->weight = diameter * diameter * length;
  bone->axis = d / length;
  // Bullet's height is the cylinder's, without the caps; a bone shorter than it is thick is a
  // sphere.
  auto* shape = new btCapsuleShapeZ(diameter / scale * 0.5f, std::max(length - diameter, 0.0f) / scale);
  // The capsule object's transform, so that Z runs along the bone.
  bone->body = CreateRigidBody3D(shape, capsule, 1, false);
  bone->objectID = int32_t(objectID);
  bone->capsuleObject = int32_t(capsule);
  GetCurrentDynamicsWorld3D()->addRigidBody(bone->body, int16_t(group), int16_t(mask));
  bone->bodyItem = new RigidBody(int32_t(capsule), bone->body);
  bone->bodyItem->SetGroup(int16_t(group));
  bone->bodyItem->SetMask(int16_t(mask));
  rigidBodies3D.AddItem(bone->bodyItem, capsule);
  bone->initialBasis = bone->body->getWorldTransform().getBasis();
  SetObjectVisible(capsule, 0);
  return bone;
}

RagDollBone::~RagDollBone() {
  if (capsuleObject) rigidBodies3D.RemoveItem(uint32_t(capsuleObject));
  delete bodyItem;
  DeleteOwnCapsuleObject3D(uint32_t(capsuleObject));
}

void RagDollBone::ReleaseCapsuleObject() {
  rigidBodies3D.RemoveItem(uint32_t(capsuleObject));
  static_cast<ZYRMotionState*>(body->getMotionState())->SetObjectID(-1);
  capsuleObject = 0;
}

void RagDollBone::AssignObjectBone(int32_t objectBone, Bone3D& bone, float scale) {
  assignedBones.push_back(objectBone);
  localOffsets.push_back(body->getWorldTransform().invXform(ToBullet(bone.GetWorldPosition()) / scale));
  initialRotations.push_back(ToBulletBasis(bone.GetWorldRotation()));
}

void RagDollBone::DriveSkeleton(float scale) const {
  const btTransform& t = body->getWorldTransform();
  // The body's turn since it was built.
  const btMatrix3x3 turn = t.getBasis() * initialBasis.transpose();
  for (int i = 0; i < assignedBones.size(); ++i) {
    Bone3D* bone = FindRagDollSkeletonBone(uint32_t(objectID), assignedBones[i]);
    if (!bone) continue;
    const btVector3 p = t(localOffsets[i]) * scale;
    btQuaternion q;
    (turn * initialRotations[i]).getRotation(q);
    bone->OverrideWorldPosition(p.x(), p.y(), p.z());
    bone->OverrideWorldRotation(q.w(), q.x(), q.y(), q.z());
  }
}

}  // namespace zyr
