// 3D joints: a Bullet constraint between two bodies (or one body and the world), registered in
// joints3D under an issued ID. The item owns the constraint and keeps its kind: Bullet reports a
// fixed constraint as a six-degree-of-freedom spring, which is not what the commands mean by it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

enum class JointKind3D { Hinge, ConeTwist, Slider, SixDOF, Fixed, PointToPoint };

class Joint : public BaseItem {
 public:
  Joint(int32_t id, btTypedConstraint* constraint, JointKind3D kind) : BaseItem(id), constraint(constraint), kind(kind) {}
  // Takes the constraint out of the current world and deletes it.
  ~Joint() override;

  btTypedConstraint* GetConstraint() const { return constraint; }
  JointKind3D GetKind() const { return kind; }

 private:
  btTypedConstraint* constraint;
  JointKind3D kind;
};

// Frames in A and B of a frame given in the world: each body's inverse transform times it.
void CalculateJointFrames(const btRigidBody& a, const btRigidBody& b, const btTransform& world, btTransform& inA,
                          btTransform& inB);

// Each builder adds the new constraint to the current world and returns it.
btHingeConstraint* CreateHingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                         const btTransform& inB, bool disableCollisions);
btConeTwistConstraint* CreateConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                 const btTransform& inB, bool disableCollisions);
btSliderConstraint* CreateSliderConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                           const btTransform& inB);
btGeneric6DofConstraint* Create6DOFConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                              const btTransform& inB);
btTypedConstraint* CreateFixedConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                         const btTransform& inB);
// The pick constraint on a dynamic body, its world-side frame at the point p (physics units);
// null for a static or kinematic body.
btGeneric6DofConstraint* CreatePickConstraint(btRigidBody& body, const btVector3& p);

// The threshold is the sum of the two masses times the value. -1, with nothing changed, when a
// body is static, kinematic or of infinite mass; 0 when set.
int SetConstraintBreakingThreshold(btTypedConstraint& constraint, float value);

// Issues an ID and registers the joint; 0 when no ID is free (the constraint is then deleted).
uint32_t Register3DPhysicsJoint(btTypedConstraint* constraint, JointKind3D kind);
// The joint of a command, or null after "<command>: Joint Id is not valid".
Joint* Find3DPhysicsJointForCommand(uint32_t jointID, const char* command);
// Deletes every joint that holds the body, so that none outlives it.
void Delete3DPhysicsJointsOfBody(const btRigidBody* body);

}  // namespace zyr
