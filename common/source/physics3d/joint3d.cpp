// The joint item, the constraint builders and the joint lookups shared by the joint commands.
#include "physics3d/joint3d.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"

namespace zyr {
namespace {

// Returns the pointer with its own type, so that builders can go on configuring the constraint
// after it has joined the world.
template <class T>
T* AddToWorld(T* constraint, bool disableCollisions) {
  GetCurrentDynamicsWorld3D()->addConstraint(constraint, disableCollisions);
  return constraint;
}

}  // namespace

// The world keeps a raw pointer to the constraint, so it is removed there before it is deleted.
// This needs the world that holds the constraint to be the current one.
Joint::~Joint() {
  if (!constraint) return;
  GetCurrentDynamicsWorld3D()->removeConstraint(constraint);
  delete constraint;
}

// Multiplying a body's transform by its frame gives the world frame back, so both sides start out
// aligned. For an unrotated body A at (10, 0, 0) and a joint at (12, 0, 0), inA has its origin at
// (2, 0, 0).
void CalculateJointFrames(const btRigidBody& a, const btRigidBody& b, const btTransform& world, btTransform& inA,
                          btTransform& inB) {
  inA = a.getWorldTransform().inverse() * world;
  inB = b.getWorldTransform().inverse() * world;
}

btHingeConstraint* CreateHingeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                         const btTransform& inB, bool disableCollisions) {
  return AddToWorld(new btHingeConstraint(a, b, inA, inB, false), disableCollisions);
}

btConeTwistConstraint* CreateConeTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                 const btTransform& inB, bool disableCollisions) {
  return AddToWorld(new btConeTwistConstraint(a, b, inA, inB), disableCollisions);
}

// The two joined bodies never collide with each other here, as with the six-degree and fixed
// joints; the hinge and cone-twist builders leave that to the caller.
btSliderConstraint* CreateSliderConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                           const btTransform& inB) {
  return AddToWorld(new btSliderConstraint(a, b, inA, inB, true), true);
}

btGeneric6DofConstraint* Create6DOFConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                              const btTransform& inB) {
  return AddToWorld(new btGeneric6DofConstraint(a, b, inA, inB, true), true);
}

btTypedConstraint* CreateFixedConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                         const btTransform& inB) {
  auto* constraint = new btFixedConstraint(a, b, inA, inB);
  // -1 means no override: the solver uses its general iteration count for this constraint.
  constraint->setOverrideNumSolverIterations(-1);
  return AddToWorld(constraint, true);
}

btGeneric6DofConstraint* CreatePickConstraint(btRigidBody& body, const btVector3& p) {
  if (body.isStaticOrKinematicObject()) return nullptr;
  // A held body never falls asleep.
  body.setActivationState(DISABLE_DEACTIVATION);
  btTransform inB;
  inB.setIdentity();
  // The point is turned into the body's own space, so the body is held where it was picked and not
  // at its centre.
  inB.setOrigin(body.getCenterOfMassTransform().inverse() * p);
  auto* constraint = AddToWorld(new btGeneric6DofConstraint(body, inB, false), true);
  // Equal lower and upper limits lock an axis. All six are locked, so the body's rotation is held
  // as well as its position.
  constraint->setLinearLowerLimit(btVector3(0, 0, 0));
  constraint->setLinearUpperLimit(btVector3(0, 0, 0));
  constraint->setAngularLowerLimit(btVector3(0, 0, 0));
  constraint->setAngularUpperLimit(btVector3(0, 0, 0));
  // Soft stops: the body follows the point and still collides.
  for (int axis = 0; axis < 6; ++axis) constraint->setParam(BT_CONSTRAINT_STOP_CFM, 0.8f, axis);
  // Axes 0 to 2 are linear and 3 to 5 angular. An ERP of 0.1 corrects about a tenth of the
  // remaining error per step, which gives a gradual pull instead of a snap.
  for (int axis = 0; axis < 6; ++axis) constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.1f, axis);
  return constraint;
}

int SetConstraintBreakingThreshold(btTypedConstraint& constraint, float value) {
  const btRigidBody& a = constraint.getRigidBodyA();
  const btRigidBody& b = constraint.getRigidBodyB();
  if (a.isStaticOrKinematicObject() || b.isStaticOrKinematicObject()) return -1;
  // An inverse mass of 0 stands for infinite mass and would divide by zero below.
  if (a.getInvMass() == 0 || b.getInvMass() == 0) return -1;
  // Masses of 2 and 3 with a value of 10 give a threshold of (2 + 3) * 10 = 50.
  constraint.setBreakingImpulseThreshold((1 / a.getInvMass() + 1 / b.getInvMass()) * value);
  return 0;
}

// Takes ownership of a constraint that is already in the world.
uint32_t Register3DPhysicsJoint(btTypedConstraint* constraint, JointKind3D kind) {
  const uint32_t id = joints3D.GetFreeID(cIdRegistry<Joint>::kMaxID);
  // The item is built before the ID is checked, so that on failure its destructor takes the
  // constraint out of the world and deletes it.
  auto* joint = new Joint(int32_t(id), constraint, kind);
  if (!id) {
    delete joint;
    return 0;
  }
  joints3D.AddItem(joint, id);
  return id;
}

// An item without a constraint counts as invalid too, so callers may use GetConstraint without a
// null check.
Joint* Find3DPhysicsJointForCommand(uint32_t jointID, const char* command) {
  Joint* joint = joints3D.GetItem(jointID);
  if (joint && joint->GetConstraint()) return joint;
  Report3DPhysicsError(command, "Joint Id is not valid");
  return nullptr;
}

void Delete3DPhysicsJointsOfBody(const btRigidBody* body) {
  // Collected first: deleting while walking the registry would lose the walk's place.
  btAlignedObjectArray<uint32_t> doomed;
  for (const Joint* joint = joints3D.GetFirst(); joint; joint = joints3D.GetNext()) {
    const btTypedConstraint* c = joint->GetConstraint();
    if (c && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) doomed.push_back(uint32_t(joint->GetID()));
  }
  // RemoveItem takes the joint out of the registry and hands it over; deleting it then removes its
  // constraint from the world.
  for (int i = 0; i < doomed.size(); ++i) delete joints3D.RemoveItem(doomed[i]);
}

}  // namespace zyr
