// Rag dolls: capsule bodies stretched between bones of a skinned 3D object's skeleton, joined by
// hinge and cone-twist joints. After each world step the skeleton bones assigned to a capsule
// follow it. A rag doll is registered in ragDolls3D under its object's ID and owns its capsules
// (body, object) and joints. It is described bone by bone on the current rag doll, from
// Create3DPhysicsRagDoll to Finalize3DPhysicsRagDoll.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"
#include "physics3d/joint3d.h"

namespace zyr {

class Bone3D;
class RigidBody;

ATTRIBUTE_ALIGNED16(class) RagDollBone {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  RagDollBone(const RagDollBone&) = delete;
  RagDollBone& operator=(const RagDollBone&) = delete;
  // Deletes the capsule's body item (which takes its joints) and the capsule object.
  ~RagDollBone();

  // A capsule from the start bone's world position to the end bone's, its body in the current
  // world. Null, after a report, when a bone is missing, the two lie at one place or the world
  // is full.
  static RagDollBone* Build(uint32_t objectID, int32_t startBone, int32_t endBone, float diameter, int32_t group,
                            int32_t mask);

  // Records where the skeleton bone lies in the body's frame and how it is turned.
  void AssignObjectBone(int32_t objectBone, Bone3D& bone, float scale);
  // Moves every assigned skeleton bone with the body.
  void DriveSkeleton(float scale) const;
  // The capsule object is going: the body stays the bone's, under no object ID, and moves no
  // object.
  void ReleaseCapsuleObject();

  const btVector3& GetAxis() const { return axis; }
  btRigidBody* GetBody() const { return body; }
  int32_t GetCapsuleObjectID() const { return capsuleObject; }
  float GetWeight() const { return weight; }

 private:
  RagDollBone() = default;

  btMatrix3x3 initialBasis;
  btAlignedObjectArray<int32_t> assignedBones;
  btAlignedObjectArray<btVector3> localOffsets;
  btAlignedObjectArray<btMatrix3x3> initialRotations;
  float weight = 0;  // diameter² × length, object units
  btVector3 axis{0, 0, 1};  // from the end bone to the start bone
  btRigidBody* body = nullptr;  // owned by bodyItem
  RigidBody* bodyItem = nullptr;  // owned; registered under the capsule object's ID while it lives
  int32_t objectID = 0;
  int32_t capsuleObject = 0;  // 0 once the capsule object has gone
};

class RagDoll : public BaseItem {
 public:
  RagDoll(int32_t objectID, float totalMass) : BaseItem(objectID), totalMass(totalMass) {}
  // Deletes the joints still its own, then the bones; clears the current rag doll if it is this.
  ~RagDoll() override;

  int32_t AddBone(int32_t startBone, int32_t endBone, float diameter, int32_t group, int32_t mask);
  // Each joins two existing bones at the skeleton bone. Rotation and twist limits in radians,
  // hinge limits in degrees.
  void AddHingeJoint(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, float low, float high);
  void AddTwistJoint(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, const btVector3& limits);
  void AssignObjectBone(int32_t ragDollBone, int32_t objectBone, Bone3D& bone);
  void SetDamping(float linear, float angular) {
    linearDamping = linear;
    angularDamping = angular;
  }
  void SetDeactivationTime(float time) { deactivationTime = time; }
  void SetSleepingThresholds(float linear, float angular) {
    linearSleepingThreshold = linear;
    angularSleepingThreshold = angular;
  }
  // Spreads the total mass by weight and applies the stored settings to every body.
  void Finalize();

  bool IsAsleep() const;
  void Update() const;
  void SetStatic(bool on);
  bool IsStatic() const { return isStatic; }
  void SetDeactivation(int mode);
  void SetBonesVisible(bool visible);
  // Every bone of the object's skeleton back under local control, where it stands.
  void ReleaseSkeleton() const;

  RagDollBone* GetBone(int32_t i) const { return bones[i]; }
  // True when i names a bone; otherwise reports "<command>: Ragdoll bone index is not valid".
  bool CheckBoneIndex(int32_t i, const char* command) const;
  bool HasCapsuleObject(int32_t objectID) const;
  void ReleaseCapsuleObject(int32_t objectID);

 private:
  // The finalised mass of the bone; 1 while the mass per weight is unknown.
  float BoneMass(const RagDollBone& bone) const;
  // Joint frames in A and B of the skeleton bone's frame turned by the rotation (x and y trade
  // axes: y turns about X, x about Y).
  void JointFrames(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, btTransform& inA,
                   btTransform& inB) const;
  void AddJoint(btTypedConstraint* constraint, JointKind3D kind);
  bool OwnsJoint(const btTypedConstraint& constraint) const;

  btAlignedObjectArray<int32_t> jointIDs;
  btAlignedObjectArray<RagDollBone*> bones;
  float totalMass;
  float weightSum = 0;
  float massPerWeight = 0;
  float linearDamping = 0.08f;
  float angularDamping = 0.95f;
  float linearSleepingThreshold = 1.8f;
  float angularSleepingThreshold = 2.8f;
  float deactivationTime = 0.8f;
  bool isStatic = false;
};

// The rag doll under construction, or null. Not owning: a deleted rag doll clears it.
extern RagDoll* currentRagDoll3D;

// must exist: true when a rag doll is registered under the ID, else the message; must not
// exist: the message when one is registered, else true.
bool CheckRagDoll3D(uint32_t objectID, const char* message, bool mustExist);
// Drives the skeletons of the rag dolls that are awake; once per world step.
void UpdateRagDolls3D();
// Deletes the object's rag doll, if it has one, releasing its skeleton; the rag doll leaves the
// registry before it goes.
void Delete3DPhysicsRagDollOf(uint32_t objectID);
// Deletes every rag doll, releasing the skeletons of the objects that still exist.
void DeleteAll3DPhysicsRagDolls();
// The rag doll one of whose capsules is the object, or null.
RagDoll* Find3DPhysicsRagDollOfCapsule(uint32_t objectID);
// False, after "<command>: The body belongs to a rag doll", when the object is a rag doll's
// capsule: its body goes only with its rag doll.
bool Check3DPhysicsBodyNotRagDoll(uint32_t objectID, const char* command);
// The skeleton bone of the object named by index (1 to the bone count), found by name; null
// without a report when the object, its skeleton or the bone is missing.
Bone3D* FindRagDollSkeletonBone(uint32_t objectID, int32_t index);
// The same, with the bone-name command's report when it is missing.
Bone3D* FindRagDollSkeletonBoneReported(uint32_t objectID, int32_t index);

}  // namespace zyr
