// The commands that read and change a 3D body's Bullet properties. Linear and angular velocities
// and the linear sleeping threshold are object units (÷ s on the way in, × s on the way out);
// the rest pass through unconverted.
#include <initializer_list>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The direction (x, y, z) at the speed, in physics units; a zero direction gives no velocity.
btVector3 Velocity(float x, float y, float z, float speed) {
  // Only the direction counts, not its length: (0, 3, 4) has length 5, so with speed 20 at scale 2
  // the result is (0, 0.6, 0.8) * 20 / 2 = (0, 6, 8).
  const btVector3 direction(x, y, z);
  const btScalar length = direction.length();
  // Dividing by a zero length would put NaN into the body's velocity.
  if (length == 0) return btVector3(0, 0, 0);
  return direction / length * speed / Current3DPhysicsScale();
}

// Runs set on the object's body when the preamble passes and the values are finite.
template <class Set>
void SetProperty(uint32_t objID, const char* command, std::initializer_list<float> values, Set set) {
  // The values are checked only once a body is found. The callback runs before this returns, which
  // is why the callers' lambdas may capture their parameters by reference.
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, command);
  if (body && Check3DPhysicsFinite(command, values)) set(body);
}

// get's result from the object's body, or 0 when the preamble fails.
template <class Get>
auto GetProperty(uint32_t objID, const char* command, Get get) -> decltype(get(nullptr)) {
  // The return type follows the callback, so one helper serves both float and int getters. The
  // nullptr in the decltype is never evaluated; the callback only ever runs with a real body.
  btRigidBody* body = Find3DPhysicsBodyForCommand(objID, command);
  return body ? get(body) : 0;
}

// An unchecked cast: it relies on the body having been created with a ZYRMotionState, so a body
// given another kind of motion state must not reach it.
ZYRMotionState* MotionState(btRigidBody* body) { return static_cast<ZYRMotionState*>(body->getMotionState()); }

}  // namespace

void SetObject3DPhysicsLinearVelocity(uint32_t objID, float dirX, float dirY, float dirZ, float speed) {
  SetProperty(objID, "SetObject3DPhysicsLinearVelocity", {dirX, dirY, dirZ, speed},
              [&](btRigidBody* body) { body->setLinearVelocity(Velocity(dirX, dirY, dirZ, speed)); });
}

void SetObject3DPhysicsLinearVelocity(uint32_t objID, uint32_t vectorID, float speed) {
  // The vector ID is checked before its value is read. The object, its body and the finiteness of
  // the numbers are left to the overload that takes components.
  if (!Check3DPhysicsWorld() ||
      !Check3DPhysicsVectorID(vectorID, "SetObject3DPhysicsLinearVelocity: vector ID is not valid"))
    return;
  const btVector3 v = GetVector3Value(vectorID);
  SetObject3DPhysicsLinearVelocity(objID, v.x(), v.y(), v.z(), speed);
}

void SetObject3DPhysicsAngularVelocity(uint32_t objID, float angX, float angY, float angZ, float speed) {
  // The three angles form the spin axis and go through the same Velocity helper, so the speed is
  // divided by the scale here too: 10 at scale 2 is stored as 5, and the getters multiply it back
  // to 10.
  SetProperty(objID, "SetObject3DPhysicsAngularVelocity", {angX, angY, angZ, speed},
              [&](btRigidBody* body) { body->setAngularVelocity(Velocity(angX, angY, angZ, speed)); });
}

void SetObject3DPhysicsAngularVelocity(uint32_t objID, uint32_t vectorID, float speed) {
  if (!Check3DPhysicsWorld() ||
      !Check3DPhysicsVectorID(vectorID, "SetObject3DPhysicsAngularVelocity: vector ID is not valid"))
    return;
  const btVector3 v = GetVector3Value(vectorID);
  SetObject3DPhysicsAngularVelocity(objID, v.x(), v.y(), v.z(), speed);
}

void SetObject3DPhysicsMass(uint32_t objID, float mass) {
  SetProperty(objID, "SetObject3DPhysicsMass", {mass}, [&](btRigidBody* body) { SetBodyMass3D(body, mass); });
}

void SetObject3DPhysicsFriction(uint32_t objID, float friction) {
  // By default Bullet multiplies the frictions of two touching bodies, so 0.5 against 0.5 acts as
  // 0.25, and 0 on either side removes the friction.
  SetProperty(objID, "SetObject3DPhysicsFriction", {friction}, [&](btRigidBody* body) { body->setFriction(friction); });
}

void SetObject3DPhysicsRollingFriction(uint32_t objID, float friction) {
  SetProperty(objID, "SetObject3DPhysicsRollingFriction", {friction},
              [&](btRigidBody* body) { body->setRollingFriction(friction); });
}

void SetObject3DPhysicsRestitution(uint32_t objID, float restitution) {
  // Bullet multiplies restitutions as well, so a body bounces only off something whose restitution
  // is also above 0.
  SetProperty(objID, "SetObject3DPhysicsRestitution", {restitution}, [&](btRigidBody* body) { body->setRestitution(restitution); });
}

void SetObject3DPhysicsDamping(uint32_t objID, float linearDamp, float angularDamp) {
  // Bullet clamps both values to 0 to 1 and takes them as the share of velocity lost per second:
  // 0.5 halves the speed each second. The damping getters return the clamped values.
  SetProperty(objID, "SetObject3DPhysicsDamping", {linearDamp, angularDamp},
              [&](btRigidBody* body) { body->setDamping(linearDamp, angularDamp); });
}

void SetObject3DPhysicsSleepingThreshold(uint32_t objID, float angular, float linear) {
  // The command takes angular first, but Bullet takes linear first, so the order is swapped on the
  // way through. Only the linear value is a length per second and is divided by the scale: 4 at
  // scale 2 is stored as 2.
  SetProperty(objID, "SetObject3DPhysicsSleepingThreshold", {linear, angular},
              [&](btRigidBody* body) { body->setSleepingThresholds(linear / Current3DPhysicsScale(), angular); });
}

void SetObject3DPhysicsDeactivationTime(uint32_t objID, float time) {
  // In Bullet this is the body's running count of seconds spent below its sleeping thresholds, not
  // a limit. Moving faster than the thresholds sets it back to 0, and the body may sleep once the
  // count passes Bullet's global deactivation time.
  SetProperty(objID, "SetObject3DPhysicsDeactivationTime", {time},
              [&](btRigidBody* body) { body->setDeactivationTime(time); });
}

void SetObject3DPhysicsCanSleep(uint32_t objID, int canSleep) {
  constexpr const char* kCommand = "SetObject3DPhysicsCanSleep";
  // The empty list means there are no floats to check, so the callback runs for any body that is
  // found.
  SetProperty(objID, kCommand, {}, [&](btRigidBody* body) {
    // Kinematic bodies are created with deactivation disabled, and setting ACTIVE_TAG on one would
    // undo that.
    if (body->getCollisionFlags() & (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) {
      Report3DPhysicsError(kCommand, "Object is not a dynamic body");
      return;
    }
    // Forced because Bullet's plain setActivationState ignores a change while the state is
    // DISABLE_DEACTIVATION, so sleeping could never be allowed again.
    body->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  });
}

void SetObject3DPhysicsAnisotropicFriction(uint32_t objID, int type) {
  constexpr const char* kCommand = "SetObject3DPhysicsAnisotropicFriction";
  SetProperty(objID, kCommand, {}, [&](btRigidBody* body) {
    if (type > 2) Report3DPhysicsError(kCommand, "In valid parameter. Type = 0,1,2 ");
    // The per-axis factors come from the body's collision shape. The type goes to Bullet as its
    // friction mode: 0 is off, 1 affects sliding and 2 affects rolling.
    body->setAnisotropicFriction(body->getCollisionShape()->getAnisotropicRollingFrictionDirection(), type);
  });
}

void SetObject3DPhysicsMaxLinearVelocity(uint32_t objID, float maxLinVelocity) {
  // A Bullet body has no speed limit of its own, so the value is kept in the engine's motion state
  // and read back from there.
  SetProperty(objID, "SetObject3DPhysicsMaxLinearVelocity", {maxLinVelocity},
              [&](btRigidBody* body) { MotionState(body)->SetMaxLinearVelocity(maxLinVelocity); });
}

void SetObject3DPhysicsGroupAndMask(uint32_t objID, int group, int mask) {
  SetProperty(objID, "SetObject3DPhysicsGroupAndMask", {}, [&](btRigidBody* body) {
    // Group and mask live in two places: the registry item, which the getters read, and Bullet's
    // broadphase. Both must be changed together.
    RigidBody* item = rigidBodies3D.GetItem(objID);
    item->SetGroup(group);
    item->SetMask(mask);
    // Bullet's broadphase filters are 16 bits wide.
    btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
    // Bullet takes the filter when the body is added, so a body already in the world must be
    // removed and added again for new values to count. The casts keep the low 16 bits: a group of
    // 0x10001 filters as 1.
    world->removeRigidBody(body);
    world->addRigidBody(body, int16_t(group), int16_t(mask));
  });
}

float GetObject3DPhysicsLinearVelocityX(uint32_t objID) {
  // Multiplying by the scale undoes the division made when the velocity was set. A result of 0 can
  // mean a body at rest along this axis or no body found.
  return GetProperty(objID, "GetObject3DPhysicsLinearVelocityX",
                     [](const btRigidBody* b) { return b->getLinearVelocity().x() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsLinearVelocityY(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsLinearVelocityY",
                     [](const btRigidBody* b) { return b->getLinearVelocity().y() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsLinearVelocityZ(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsLinearVelocityZ",
                     [](const btRigidBody* b) { return b->getLinearVelocity().z() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsAngularVelocityX(uint32_t objID) {
  // Uses the same factor as the linear getters, to mirror the setter's division; changing one side
  // alone would break the round trip.
  return GetProperty(objID, "GetObject3DPhysicsAngularVelocityX",
                     [](const btRigidBody* b) { return b->getAngularVelocity().x() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsAngularVelocityY(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsAngularVelocityY",
                     [](const btRigidBody* b) { return b->getAngularVelocity().y() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsAngularVelocityZ(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsAngularVelocityZ",
                     [](const btRigidBody* b) { return b->getAngularVelocity().z() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsMass(uint32_t objID) {
  // Bullet stores the inverse mass, so a body of mass 5 holds 0.2 and the division gives 5 again.
  return GetProperty(objID, "GetObject3DPhysicsMass", [](const btRigidBody* b) { return 1 / b->getInvMass(); });
}

float GetObject3DPhysicsFriction(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsFriction", [](const btRigidBody* b) { return b->getFriction(); });
}

float GetObject3DPhysicsRollingFriction(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsRollingFriction",
                     [](const btRigidBody* b) { return b->getRollingFriction(); });
}

float GetObject3DPhysicsRestitution(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsRestitution",
                     [](const btRigidBody* b) { return b->getRestitution(); });
}

float GetObject3DPhysicsLinearDamp(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsLinearDamp",
                     [](const btRigidBody* b) { return b->getLinearDamping(); });
}

float GetObject3DPhysicsAngularDamp(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsAngularDamp",
                     [](const btRigidBody* b) { return b->getAngularDamping(); });
}

float GetObject3DPhysicsLinearSleepingThreshold(uint32_t objID) {
  // Converted back to object units, the reverse of the setter; the angular threshold below has no
  // length in it and needs no conversion.
  return GetProperty(objID, "GetObject3DPhysicsLinearSleepingThreshold",
                     [](const btRigidBody* b) { return b->getLinearSleepingThreshold() * Current3DPhysicsScale(); });
}

float GetObject3DPhysicsAngularSleepingThreshold(uint32_t objID) {
  return GetProperty(objID, "GetObject3DPhysicsAngularSleepingThreshold",
                     [](const btRigidBody* b) { return b->getAngularSleepingThreshold(); });
}

float GetObject3DPhysicsMaxLinearVelocity(uint32_t objID) {
  // This callback takes a non-const body because the MotionState helper does.
  return GetProperty(objID, "GetObject3DPhysicsMaxLinearVelocity",
                     [](btRigidBody* b) { return MotionState(b)->GetMaxLinearVelocity(); });
}

int GetObject3DPhysicsGroup(uint32_t objID) {
  // The value comes from the registry item, not from the body passed in. GetProperty's lookup runs
  // first, so the item is read only for an object that has a body.
  return GetProperty(objID, "GetObject3DPhysicsGroup",
                     [&](const btRigidBody*) { return int(rigidBodies3D.GetItem(objID)->GetGroup()); });
}

int GetObject3DPhysicsMask(uint32_t objID) {
  // As with the group, this is the registry's value; the broadphase filters by its own 16-bit
  // copy.
  return GetProperty(objID, "GetObject3DPhysicsMask",
                     [&](const btRigidBody*) { return int(rigidBodies3D.GetItem(objID)->GetMask()); });
}

}  // namespace zyr
