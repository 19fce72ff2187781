// The pick joint: a dynamic body held softly at a point the caller moves, as when dragging it.
#include "core/registries.h"
#include "physics3d/joint3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Returned for every failure in Create3DPhysicsPickJoint, including a registration that gives ID
// 0.
constexpr uint32_t kPickFailed = 0xFFFFFFFF;

}  // namespace

uint32_t Create3DPhysicsPickJoint(uint32_t objectID, uint32_t positionVec3) {
  constexpr const char* kCommand = "Create3DPhysicsPickJoint";
  btRigidBody* body = Find3DPhysicsBodyForCommand(objectID, kCommand);
  if (!body) return kPickFailed;
  if (!Check3DPhysicsVectorID(positionVec3, "Create3DPhysicsPickJoint: positionVec3 ID not valid") ||
      !Check3DPhysicsVectorFinite(positionVec3, kCommand))
    return kPickFailed;
  // The caller's point is in object units and the constraint works in physics units: at scale 40,
  // (80, 0, 40) becomes (2, 0, 1).
  btGeneric6DofConstraint* constraint =
      CreatePickConstraint(*body, GetVector3Value(positionVec3) / GetCurrent3DPhysicsWorld()->GetScale());
  if (!constraint) return kPickFailed;
  // The kind stored here is what Update3DPhysicsPickJoint tests before it casts the constraint
  // back to its six-degree-of-freedom type.
  const uint32_t id = Register3DPhysicsJoint(constraint, JointKind3D::SixDOF);
  return id ? id : kPickFailed;
}

void Update3DPhysicsPickJoint(uint32_t jointID, uint32_t positionVec3) {
  constexpr const char* kCommand = "Update3DPhysicsPickJoint";
  if (!Check3DPhysicsWorld()) return;
  const Joint* joint = Find3DPhysicsJointForCommand(jointID, kCommand);
  if (!joint) return;
  if (!Check3DPhysicsVectorID(positionVec3, "Update3DPhysicsPickJoint: positionVec3 ID not valid") ||
      !Check3DPhysicsVectorFinite(positionVec3, kCommand))
    return;
  // Only six-degree-of-freedom joints have a movable world-side frame.
  if (joint->GetKind() != JointKind3D::SixDOF) {
    Report3DPhysicsError(kCommand, "Joint Id is not valid");
    return;
  }
  // The static cast checks nothing itself and relies on the kind test above.
  auto* constraint = static_cast<btGeneric6DofConstraint*>(joint->GetConstraint());
  // getFrameOffsetA returns a reference, so this moves the constraint's own frame. Only the origin
  // changes; the frame's orientation stays as it was created.
  constraint->getFrameOffsetA().setOrigin(GetVector3Value(positionVec3) / GetCurrent3DPhysicsWorld()->GetScale());
}

void Delete3DPhysicsPickJoint(uint32_t jointID) {
  if (!Check3DPhysicsWorld()) return;
  const Joint* joint = joints3D.GetItem(jointID);
  if (!joint) {
    Error("Delete3DPhysicsPickJoint: Joint Id is not valid");
    return;
  }
  if (!joint->GetConstraint()) {
    Error("Delete3DPhysicsPickJoint: Joint is not valid");
    return;
  }
  // The picked body may sleep again.
  btRigidBody& body = joint->GetConstraint()->getRigidBodyB();
  // The state has to be forced, because Bullet's setActivationState does not leave
  // DISABLE_DEACTIVATION. The body is reached through the constraint, so all of this comes before
  // the joint is deleted.
  body.forceActivationState(ACTIVE_TAG);
  // The time towards sleep counts from zero again, so the body does not doze off at once on time
  // gathered earlier.
  body.setDeactivationTime(0);
  delete joints3D.RemoveItem(jointID);
}

}  // namespace zyr
