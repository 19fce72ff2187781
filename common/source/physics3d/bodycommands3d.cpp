// The commands that give a 3D object a dynamic, static or kinematic body, or take it away.
#include "core/registries.h"
#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/shapes3d.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr float kDynamicMass = 5;

void DeleteRegisteredBody(uint32_t objectID) { delete rigidBodies3D.RemoveItem(objectID); }

// Adds the new body to the world and registers it, or deletes it when the world is full.
void RegisterBody(uint32_t objectID, btRigidBody* body, const char* command) {
  if (!AddBodyToWorld3D(body, command)) {
    DestroyRigidBody3D(body);
    return;
  }
  rigidBodies3D.AddItem(new RigidBody(int32_t(objectID), body), objectID);
}

// A box around the collision faces, for dynamic and kinematic bodies.
btRigidBody* CreateBoxBody(uint32_t objectID, float mass) {
  const btVector3 size = GetObjectCollisionSize3D(objectID) / GetCurrent3DPhysicsWorld()->GetScale();
  return CreateRigidBody3D(CreateBoxShape3D(size), objectID, mass, true);
}

}  // namespace

void Create3DPhysicsDynamicBody(uint32_t objID) {
  constexpr const char* kCommand = "Create3DPhysicsDynamicBody";
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, kCommand) || !Check3DPhysicsBodyNotRagDoll(objID, kCommand))
    return;
  DeleteRegisteredBody(objID);
  RegisterBody(objID, CreateBoxBody(objID, kDynamicMass), kCommand);
}

void Create3DPhysicsKinematicBody(uint32_t objID) {
  constexpr const char* kCommand = "Create3DPhysicsKinematicBody";
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, kCommand) || !Check3DPhysicsBodyNotRagDoll(objID, kCommand))
    return;
  DeleteRegisteredBody(objID);
  btRigidBody* body = CreateBoxBody(objID, 0);
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body->setActivationState(DISABLE_DEACTIVATION);
  RegisterBody(objID, body, kCommand);
}

void Create3DPhysicsStaticBody(uint32_t objID) {
  constexpr const char* kCommand = "Create3DPhysicsStaticBody";
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objID, kCommand) || !Check3DPhysicsBodyNotRagDoll(objID, kCommand))
    return;
  // Refused before the old body goes: an object without faces keeps what it has.
  btBvhTriangleMeshShape* shape = CreateObjectTriangleMeshShape3D(objID);
  if (!shape) {
    Report3DPhysicsError(kCommand, "Object has no collision faces");
    return;
  }
  DeleteRegisteredBody(objID);
  btRigidBody* body = CreateRigidBody3D(shape, objID, 0, false);
  MakeBodyStaticMesh3D(body);
  RegisterBody(objID, body, kCommand);
}

void Delete3DPhysicsBody(uint32_t objID) {
  // Without a report for a missing object: its body went with it.
  if (Check3DPhysicsWorld() && Check3DPhysicsBodyNotRagDoll(objID, "Delete3DPhysicsBody")) DeleteRegisteredBody(objID);
}

}  // namespace zyr
