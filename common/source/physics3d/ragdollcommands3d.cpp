// The rag-doll commands: building the current rag doll bone by bone, then deleting, querying and
// changing rag dolls by their object's ID.
#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The current rag doll, or null after the message.
RagDoll* CurrentRagDoll(const char* message) {
  // The null pointer is still returned after the message, so each caller has to test it before
  // use.
  if (!currentRagDoll3D) Error(message);
  return currentRagDoll3D;
}

// The preamble of the commands that name a rag doll: world, object, rag doll.
RagDoll* FindRagDoll(uint32_t objID, const char* command, const char* missing) {
  // The checks run left to right and stop at the first failure, so a missing world is dealt with
  // before the object or the registry is looked at.
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, command) || !CheckRagDoll3D(objID, missing, true))
    return nullptr;
  // Not null here: the check above passes only when a rag doll is registered under the ID.
  return ragDolls3D.GetItem(objID);
}

// The skeleton bone of a joint between bones a and b of the rag doll, or null after a report.
Bone3D* JointBone(RagDoll& ragDoll, int a, int b, int objectBone, const char* command) {
  // Both indices must be proven here, because GetBone reads the bones array by index with no check
  // of its own.
  if (!ragDoll.CheckBoneIndex(a, command) || !ragDoll.CheckBoneIndex(b, command)) return nullptr;
  // The rag doll's ID is its object's ID, so this searches that object's skeleton. objectBone
  // counts from 1, while a and b index the rag doll's own array.
  return FindRagDollSkeletonBoneReported(uint32_t(ragDoll.GetID()), objectBone);
}

}  // namespace

// Registers an empty rag doll straight away and makes it the current one. The bone, joint and
// setting commands take no object ID and work on whichever rag doll was created last, so one rag
// doll is described completely before the next is created.
void Create3DPhysicsRagDoll(uint32_t objID, float totalMass) {
  // The final false turns the check round: a rag doll already registered under the ID stops the
  // command, which keeps it to one per object.
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, "Create3DPhysicsRagDoll") ||
      !CheckRagDoll3D(objID, "Create3DPhysicsRagDoll: Ragdoll already exists ", false))
    return;
  // A rag doll still under construction stays registered as built so far.
  currentRagDoll3D = new RagDoll(int32_t(objID), totalMass);
  // The registry key must equal the ID given to the constructor, since GetID() is later used to
  // find the object and its skeleton.
  ragDolls3D.AddItem(currentRagDoll3D, objID);
}

// Returns -1 when a check here fails. The two bones are skeleton indices counted from 1, and the
// capsule is laid between their world positions at the time of the call, so the object should
// already stand in its building pose.
int Add3DPhysicsRagDollBone(int startBone, int endBone, float diameter, int collisionGroup, int collisionMask) {
  if (!Check3DPhysicsWorld()) return -1;
  RagDoll* ragDoll = CurrentRagDoll("You Must Call Create3DPhysicsRagDoll before Add3DPhysicsRagDollBone");
  // The diameter sets both the capsule's radius and its weight, diameter² × length, so a NaN here
  // would spread into the mass shares of the whole rag doll. Diameter 2 and length 5 give weight
  // 20.
  if (!ragDoll || !Check3DPhysicsFinite("Add3DPhysicsRagDollBone", {diameter})) return -1;
  return ragDoll->AddBone(startBone, endBone, diameter, collisionGroup, collisionMask);
}

void Add3DPhysicsRagDollHingeJoint(int boneA, int boneB, int objectBone, uint32_t jointRotationVec3, float minLimit,
                                   float maxLimit) {
  constexpr const char* kCommand = "Add3DPhysicsRagDollHingeJoint";
  // The ID is checked before the components, which are read through that ID.
  if (!Check3DPhysicsWorld() ||
      !Check3DPhysicsVectorID(jointRotationVec3, "Add3DPhysicsRagDollHingeJoint: jointRotationVec3 ID not valid") ||
      !Check3DPhysicsVectorFinite(jointRotationVec3, kCommand))
    return;
  RagDoll* ragDoll = CurrentRagDoll("Can not call Add3DPhysicsRagDollHingeJoint before Create3DPhysicsRagDoll");
  if (!ragDoll) return;
  Bone3D* bone = JointBone(*ragDoll, boneA, boneB, objectBone, kCommand);
  // Only the rotation is converted. With 90 given for both, the rotation arrives as about 1.571
  // and the limit as 90, because AddHingeJoint takes its limits in degrees.
  if (bone) ragDoll->AddHingeJoint(boneA, boneB, *bone, GetVector3Radians(jointRotationVec3), minLimit, maxLimit);
}

void Add3DPhysicsRagDollTwistJoint(int boneA, int boneB, int objectBone, uint32_t jointRotationVec3,
                                   uint32_t limitsVec3) {
  constexpr const char* kCommand = "Add3DPhysicsRagDollTwistJoint";
  // Both IDs are proven before either vector's components are read.
  if (!Check3DPhysicsWorld() ||
      !Check3DPhysicsVectorID(jointRotationVec3, "Add3DPhysicsRagDollTwistJoint: jointRotationVec3 ID not valid") ||
      !Check3DPhysicsVectorID(limitsVec3, "Add3DPhysicsRagDollTwistJoint: limitsVec3 ID not valid") ||
      !Check3DPhysicsVectorFinite(jointRotationVec3, kCommand) || !Check3DPhysicsVectorFinite(limitsVec3, kCommand))
    return;
  RagDoll* ragDoll = CurrentRagDoll("Can not call Add3DPhysicsRagDollTwistJoint before Create3DPhysicsRagDoll");
  if (!ragDoll) return;
  Bone3D* bone = JointBone(*ragDoll, boneA, boneB, objectBone, kCommand);
  // Unlike the hinge, the limits are converted too: (45, 45, 0) arrives as about (0.785, 0.785,
  // 0).
  if (bone)
    ragDoll->AddTwistJoint(boneA, boneB, *bone, GetVector3Radians(jointRotationVec3), GetVector3Radians(limitsVec3));
}

// May be called several times for one rag-doll bone, once for each skeleton bone that should
// follow it. The offset and rotation are recorded as they stand now, so the skeleton must not be
// moved between building the capsule and this call.
void AssignTo3DPhysicsRagollBoneObjectBone(int ragDollBone, int objectBone) {
  if (!Check3DPhysicsWorld()) return;
  RagDoll* ragDoll =
      CurrentRagDoll("You Must Call Create3DPhysicsRagDoll before AssignTo3DPhysicsRagollBoneObjectBone");
  if (!ragDoll || !ragDoll->CheckBoneIndex(ragDollBone, "AssignTo3DPhysicsRagollBoneObjectBone")) return;
  Bone3D* bone = FindRagDollSkeletonBoneReported(uint32_t(ragDoll->GetID()), objectBone);
  // The index is passed along with the pointer because the rag-doll bone stores the index and
  // looks the skeleton bone up again on each update; the pointer serves to read the present pose.
  if (bone) ragDoll->AssignObjectBone(ragDollBone, objectBone, *bone);
}

void Set3DPhysicsRagdollDamping(float linear, float angular) {
  if (!Check3DPhysicsWorld()) return;
  if (RagDoll* ragDoll = CurrentRagDoll("Set3DPhysicsRagdollDamping: Ragdoll does not exist "))
    ragDoll->SetDamping(linear, angular);
}

// Stored until Finalize, like the damping; the default is 0.8.
void Set3DPhysicsRagdollDeactivationTime(float time) {
  if (!Check3DPhysicsWorld()) return;
  if (RagDoll* ragDoll = CurrentRagDoll("Set3DPhysicsRagdollDeactivationTime: Ragdoll does not exist "))
    ragDoll->SetDeactivationTime(time);
}

// Stored until Finalize as well; the defaults are 1.8 linear and 2.8 angular.
void Set3DPhysicsRagdollSleepingThresholds(float linear, float angular) {
  if (!Check3DPhysicsWorld()) return;
  if (RagDoll* ragDoll = CurrentRagDoll("Set3DPhysicsRagdollSleepingThresholds: Ragdoll does not exist "))
    ragDoll->SetSleepingThresholds(linear, angular);
}

// Comes after the bones and settings, since the mass is shared by weight over all bones. Weights
// 20 and 60 with a total mass of 8 give 2 and 6.
void Finalize3DPhysicsRagDoll() {
  if (!Check3DPhysicsWorld()) return;
  if (RagDoll* ragDoll = CurrentRagDoll("Can not call Finalize3DPhysicsRagDoll before Create3DPhysicsRagDoll"))
    ragDoll->Finalize();
}

// Deleting the rag doll under construction also clears currentRagDoll3D, so the building commands
// report an error until another is created.
void Delete3DPhysicsRagdoll(uint32_t objID) {
  // Without a report for a missing object: its rag doll went with it.
  if (Check3DPhysicsWorld()) Delete3DPhysicsRagDollOf(objID);
}

// A missing rag doll gives 0 without a message; a missing object gives 0 as well.
int Get3DPhysicsRagdollExist(uint32_t objID) {
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, "Get3DPhysicsRagdollExist")) return 0;
  return ragDolls3D.GetItem(objID) ? 1 : 0;
}

int Get3DPhysicsRagdollFromBoneObject(uint32_t objID) {
  if (!Check3DPhysicsWorld()) return 0;
  if (!GetObjectExists(objID)) {
    Error("Get3DPhysicsRagdollFromBoneObject: Bone Object ID Is Not Valid");
    return 0;
  }
  // The rag doll's own object, or one of its capsules, names the rag doll.
  if (ragDolls3D.GetItem(objID)) return int(objID);
  // A capsule leads back to the ID of the object whose skeleton it drives, which the other
  // commands accept.
  if (const RagDoll* ragDoll = Find3DPhysicsRagDollOfCapsule(objID)) return ragDoll->GetID();
  Error("Get3DPhysicsRagdollFromBoneObject: Ragdoll does not exist ");
  // -1 means the object exists but belongs to no rag doll; 0 means there was no world or no such
  // object.
  return -1;
}

int Is3dPhysicsRagdollStatic(uint32_t objID) {
  const RagDoll* ragDoll =
      FindRagDoll(objID, "Is3dPhysicsRagdollStatic", "Is3dPhysicsRagdollStatic: Ragdoll does not exist ");
  // 0 also stands for a failed lookup, which has been reported by then.
  return ragDoll && ragDoll->IsStatic() ? 1 : 0;
}

void Set3DphysicsRagdollStatic(uint32_t objID, int isStatic) {
  if (RagDoll* ragDoll =
          FindRagDoll(objID, "Set3DphysicsRagdollStatic", "Set3DphysicsRagdollStatic: Ragdoll does not exist "))
    ragDoll->SetStatic(isStatic != 0);
}

void Set3DPhysicsRagdollDeactivation(uint32_t objID, int mode) {
  if (RagDoll* ragDoll = FindRagDoll(objID, "Set3DPhysicsRagdollDeactivation",
                                     "Set3DPhysicsRagdollDeactivation: Ragdoll does not exist "))
    ragDoll->SetDeactivation(mode);
}

// Capsules are hidden when they are built, so this is how to show them.
void Set3DPhysicsRagdollBonesVisible(uint32_t objID, int visible) {
  if (RagDoll* ragDoll = FindRagDoll(objID, "Set3DPhysicsRagdollBonesVisible",
                                     "Set3DPhysicsRagdollBonesVisible: Ragdoll does not exist "))
    ragDoll->SetBonesVisible(visible != 0);
}

}  // namespace zyr
