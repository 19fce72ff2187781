// The rag doll: its bones and joints, the spread of its mass, the settings it passes to its
// bodies, the per-step drive of the skeleton, and the registry-wide helpers.
#include "physics3d/ragdoll3d.h"

#include "core/degrees.h"

#include <algorithm>
#include <cmath>

#include "core/registries.h"
#include "physics3d/charactercontroller3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kBoneFriction = 0.5f;

// A body in WANTS_DEACTIVATION still counts as awake, so its bone goes on driving the skeleton
// until Bullet really puts it to sleep.
bool IsBodyAsleep(const btRigidBody& body) {
  const int state = body.getActivationState();
  return state == ISLAND_SLEEPING || state == DISABLE_SIMULATION;
}

}  // namespace

// Does not own the rag doll. Finalize and the destructor clear it when it points to theirs, so it
// never outlives the doll it names.
RagDoll* currentRagDoll3D = nullptr;

// Joints go before bones, because a constraint refers to the bodies of the bones it connects.
RagDoll::~RagDoll() {
  if (currentRagDoll3D == this) currentRagDoll3D = nullptr;
  // An ID whose joint was deleted may since name another joint: only ours go.
  for (int i = 0; i < jointIDs.size(); ++i) {
    const Joint* joint = joints3D.GetItem(uint32_t(jointIDs[i]));
    if (joint && joint->GetConstraint() && OwnsJoint(*joint->GetConstraint()))
      delete joints3D.RemoveItem(uint32_t(jointIDs[i]));
  }
  for (int i = 0; i < bones.size(); ++i) delete bones[i];
}

// The result is the bone's index in bones, which the joint methods and AssignObjectBone take, or
// -1 when the bone could not be built and nothing was added.
int32_t RagDoll::AddBone(int32_t startBone, int32_t endBone, float diameter, int32_t group, int32_t mask) {
  RagDollBone* bone = RagDollBone::Build(uint32_t(GetID()), startBone, endBone, diameter, group, mask);
  if (!bone) return -1;
  bones.push_back(bone);
  return bones.size() - 1;
}

void RagDoll::JointFrames(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, btTransform& inA,
                          btTransform& inB) const {
  const float scale = GetCurrent3DPhysicsWorld()->GetScale();
  const ZYRVector& p = bone.GetWorldPosition();
  const ZYRQuaternion& q = bone.GetWorldRotation();
  btMatrix3x3 turn;
  // The angles are in radians. setEulerZYX takes the angle about X first, so rotation.y() turns
  // about X and rotation.x() about Y.
  turn.setEulerZYX(rotation.y(), rotation.x(), rotation.z());
  // The turn is multiplied on the right and so happens in the skeleton bone's own frame; the joint
  // sits at that bone's world position in physics units.
  const btTransform world(btMatrix3x3(btQuaternion(q.x, q.y, q.z, q.w)) * turn, btVector3(p.x, p.y, p.z) / scale);
  CalculateJointFrames(*bones[a]->GetBody(), *bones[b]->GetBody(), world, inA, inB);
}

void RagDoll::AddHingeJoint(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, float low, float high) {
  btTransform inA, inB;
  JointFrames(a, b, bone, rotation, inA, inB);
  const btVector3& axisA = bones[a]->GetAxis();
  const btVector3& axisB = bones[b]->GetAxis();
  // Cosine of the angle between the axes; dividing by both lengths means they need not be unit
  // vectors. Rounding can carry it just past 1, where acos would give NaN, hence the clamp below.
  const float c = axisA.dot(axisB) / std::sqrt(axisA.length2() * axisB.length2());
  // The limits count from the angle the two bones already make.
  const float angle = std::acos(std::clamp(c, -1.0f, 1.0f));
  btHingeConstraint* hinge = CreateHingeConstraint(*bones[a]->GetBody(), *bones[b]->GetBody(), inA, inB, true);
  // If the bones already make 30 degrees, limits of -10 and 80 become -40 and 50, converted to
  // radians.
  hinge->setLimit(low * kDegreesToRadians - angle, high * kDegreesToRadians - angle, 0.9f, 0.3f, 1.0f);
  AddJoint(hinge, JointKind3D::Hinge);
}

void RagDoll::AddTwistJoint(int32_t a, int32_t b, Bone3D& bone, const btVector3& rotation, const btVector3& limits) {
  btTransform inA, inB;
  JointFrames(a, b, bone, rotation, inA, inB);
  btConeTwistConstraint* twist =
      CreateConeTwistConstraint(*bones[a]->GetBody(), *bones[b]->GetBody(), inA, inB, true);
  // Bullet takes the two swing spans first and the twist span third, so limits holds twist in x
  // and the swings in y and z. They are passed on in radians, unlike the hinge's degrees.
  twist->setLimit(limits.z(), limits.y(), limits.x(), 1.0f, 0.3f, 1.0f);
  AddJoint(twist, JointKind3D::ConeTwist);
}

void RagDoll::AddJoint(btTypedConstraint* constraint, JointKind3D kind) {
  const uint32_t id = Register3DPhysicsJoint(constraint, kind);
  if (id) jointIDs.push_back(int32_t(id));
}

// Both ends must be bones of this rag doll, though not the same one. A joint from a bone to an
// outside body does not count.
bool RagDoll::OwnsJoint(const btTypedConstraint& constraint) const {
  bool a = false, b = false;
  for (int i = 0; i < bones.size(); ++i) {
    a = a || &constraint.getRigidBodyA() == bones[i]->GetBody();
    b = b || &constraint.getRigidBodyB() == bones[i]->GetBody();
  }
  return a && b;
}

void RagDoll::AssignObjectBone(int32_t ragDollBone, int32_t objectBone, Bone3D& bone) {
  bones[ragDollBone]->AssignObjectBone(objectBone, bone, GetCurrent3DPhysicsWorld()->GetScale());
}

// Each bone gets its share of the total by weight: weights 1 and 3 with a total mass of 80 give 20
// per weight unit, so 20 and 60. Without any weight each bone has mass 1.
float RagDoll::BoneMass(const RagDollBone& bone) const { return weightSum > 0 ? bone.GetWeight() * massPerWeight : 1; }

// Called once the bones are all added: weightSum is added to rather than restarted, and
// massPerWeight must be known before the second loop asks for BoneMass.
void RagDoll::Finalize() {
  for (int i = 0; i < bones.size(); ++i) weightSum += bones[i]->GetWeight();
  massPerWeight = weightSum > 0 ? totalMass / weightSum : 0;
  for (int i = 0; i < bones.size(); ++i) {
    btRigidBody* body = bones[i]->GetBody();
    SetBodyMass3D(body, BoneMass(*bones[i]));
    body->setFriction(kBoneFriction);
    body->setDamping(linearDamping, angularDamping);
    body->setDeactivationTime(deactivationTime);
    body->setSleepingThresholds(linearSleepingThreshold, angularSleepingThreshold);
  }
  if (currentRagDoll3D == this) currentRagDoll3D = nullptr;
}

// One awake bone keeps the whole rag doll awake. Without bones it counts as asleep, and
// UpdateRagDolls3D skips it.
bool RagDoll::IsAsleep() const {
  for (int i = 0; i < bones.size(); ++i)
    if (!IsBodyAsleep(*bones[i]->GetBody())) return false;
  return true;
}

void RagDoll::Update() const {
  const float scale = GetCurrent3DPhysicsWorld()->GetScale();
  for (int i = 0; i < bones.size(); ++i) bones[i]->DriveSkeleton(scale);
}

// Mass 0 makes a Bullet body static. Switching back works out each share again through BoneMass,
// so it relies on the sums made in Finalize.
void RagDoll::SetStatic(bool on) {
  isStatic = on;
  for (int i = 0; i < bones.size(); ++i) SetBodyMass3D(bones[i]->GetBody(), on ? 0 : BoneMass(*bones[i]));
}

// Nonzero keeps the bones awake for good; zero asks Bullet to let them sleep. Forcing is needed to
// get out of DISABLE_DEACTIVATION again.
void RagDoll::SetDeactivation(int mode) {
  for (int i = 0; i < bones.size(); ++i)
    bones[i]->GetBody()->forceActivationState(mode ? DISABLE_DEACTIVATION : WANTS_DEACTIVATION);
}

void RagDoll::SetBonesVisible(bool visible) {
  for (int i = 0; i < bones.size(); ++i) SetCapsuleObjectVisible3D(uint32_t(bones[i]->GetCapsuleObjectID()), visible);
}

// The object is looked up by ID because it may be gone or have no skeleton; then there is nothing
// to release. Every skeleton bone is handled, not just those a rag doll bone drives.
void RagDoll::ReleaseSkeleton() const {
  const cObject3D* object = GetObjectPtr(uint32_t(GetID()));
  if (!object || !object->skeleton) return;
  for (uint32_t i = 0; i < object->skeleton->GetBoneCount(); ++i) {
    Bone3D& bone = *object->skeleton->GetBone(i);
    // Fresh world values first: the bone stays where it is seen.
    bone.UpdateWorldTransform();
    bone.RemoveOverride();
  }
}

void RagDoll::ReleaseCapsuleObject(int32_t objectID) {
  for (int i = 0; i < bones.size(); ++i)
    if (bones[i]->GetCapsuleObjectID() == objectID) bones[i]->ReleaseCapsuleObject();
}

// The methods that index bones do not check the range themselves, so a caller's index has to pass
// here first. This also catches the -1 of a failed AddBone.
bool RagDoll::CheckBoneIndex(int32_t i, const char* command) const {
  if (i >= 0 && i < bones.size()) return true;
  Report3DPhysicsError(command, "Ragdoll bone index is not valid");
  return false;
}

bool RagDoll::HasCapsuleObject(int32_t objectID) const {
  for (int i = 0; i < bones.size(); ++i)
    if (bones[i]->GetCapsuleObjectID() == objectID) return true;
  return false;
}

// Serves both cases: with mustExist false it reports message when the object already has a rag
// doll. True means the state is the wanted one.
bool CheckRagDoll3D(uint32_t objectID, const char* message, bool mustExist) {
  const bool exists = ragDolls3D.GetItem(objectID) != nullptr;
  if (exists != mustExist) Error(message);
  return exists == mustExist;
}

void UpdateRagDolls3D() {
  for (const RagDoll* ragDoll = ragDolls3D.GetFirst(); ragDoll; ragDoll = ragDolls3D.GetNext())
    if (!ragDoll->IsAsleep()) ragDoll->Update();
}

// The skeleton is released while the rag doll still exists, since its ID leads to the object.
// Delete3DPhysicsOfObject skips this step, as there the object itself is going.
void Delete3DPhysicsRagDollOf(uint32_t objectID) {
  RagDoll* ragDoll = ragDolls3D.RemoveItem(objectID);
  if (!ragDoll) return;
  ragDoll->ReleaseSkeleton();
  delete ragDoll;
}

// Uses Delete3DPhysicsRagDollOf instead of the shared template so that each skeleton is released
// from its overrides too.
void DeleteAll3DPhysicsRagDolls() {
  // Each leaves the registry before it goes, as in DeleteAll3DPhysicsItems.
  for (const RagDoll* ragDoll = ragDolls3D.GetFirst(); ragDoll; ragDoll = ragDolls3D.GetNext())
    Delete3DPhysicsRagDollOf(uint32_t(ragDoll->GetID()));
  ragDolls3D.ClearAll();
}

RagDoll* Find3DPhysicsRagDollOfCapsule(uint32_t objectID) {
  for (RagDoll* ragDoll = ragDolls3D.GetFirst(); ragDoll; ragDoll = ragDolls3D.GetNext())
    if (ragDoll->HasCapsuleObject(int32_t(objectID))) return ragDoll;
  return nullptr;
}

// Matches the capsule objects of the bones, not the object whose skeleton the rag doll drives.
bool Check3DPhysicsBodyNotRagDoll(uint32_t objectID, const char* command) {
  if (!Find3DPhysicsRagDollOfCapsule(objectID)) return true;
  Report3DPhysicsError(command, "The body belongs to a rag doll");
  return false;
}

}  // namespace zyr
