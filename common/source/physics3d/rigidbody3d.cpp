// Rigid bodies of 3D objects: the motion state, making, finding and deleting bodies.
#include "physics3d/rigidbody3d.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "core/registries.h"
#include "physics3d/joint3d.h"
#include "physics3d/objectgeometry3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/shapes3d.h"
#include "zyr.h"

namespace zyr {

// Makes, finds, sets up and frees the Bullet body behind a 3D object. The body's motion state
// holds the object's ID and copies transforms between the two, converted with the current world's
// scale at each call, so making or freeing a body needs a current world. A new body stays outside
// the world until AddBodyToWorld3D. A RigidBody item owns its body and frees it when deleted.
RigidBody::~RigidBody() {
  // No joint may hold on to a freed body.
  Delete3DPhysicsJointsOfBody(body);
  DestroyRigidBody3D(body);
}

void ZYRMotionState::getWorldTransform(btTransform& transform) const {
  if (GetObjectExists(uint32_t(objectID)))
    transform = GetObjectTransform3D(uint32_t(objectID), GetCurrent3DPhysicsWorld()->GetScale());
}

void ZYRMotionState::setWorldTransform(const btTransform& transform) {
  SetObjectFromTransform3D(uint32_t(objectID), transform, GetCurrent3DPhysicsWorld()->GetScale());
}

btRigidBody* Find3DPhysicsBody(uint32_t objectID) {
  const RigidBody* item = rigidBodies3D.GetItem(objectID);
  return item ? item->GetBody() : nullptr;
}

bool Check3DObjectID(uint32_t objectID, const char* command) {
  if (GetObjectExists(objectID)) return true;
  Report3DPhysicsError(command, "Object ID Is Not Valid");
  return false;
}

btRigidBody* Find3DPhysicsBodyForCommand(uint32_t objectID, const char* command) {
  // A failed check skips the later ones, so the body is looked up only with a world and an
  // existing object.
  if (!Check3DPhysicsWorld() || !Check3DObjectID(objectID, command)) return nullptr;
  btRigidBody* body = Find3DPhysicsBody(objectID);
  if (!body) Report3DPhysicsError(command, "Object does not have a Physics body");
  return body;
}

btRigidBody* CreateRigidBody3D(btCollisionShape* shape, uint32_t objectID, float mass, bool ccd) {
  btVector3 inertia(0, 0, 0);
  if (mass != 0) shape->calculateLocalInertia(mass, inertia);
  const float scale = GetCurrent3DPhysicsWorld()->GetScale();
  auto* state = new ZYRMotionState(GetObjectTransform3D(objectID, scale), int32_t(objectID));
  // The constructor asks the motion state for the starting transform, so the state must be made
  // first.
  auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, state, shape, inertia));
  if (ccd) EnableBodyCCD3D(body);
  return body;
}

void DestroyRigidBody3D(btRigidBody* body) {
  // The world must let go of the body before it is freed; the body goes last because its motion
  // state and shape are reached through it.
  GetCurrentDynamicsWorld3D()->removeRigidBody(body);
  delete body->getMotionState();
  DeleteCollisionShape3D(body->getCollisionShape());
  delete body;
}

void EnableBodyCCD3D(btRigidBody* body) {
  if (body->getInvMass() <= 0 || body->isStaticOrKinematicObject()) return;
  const btCollisionShape* shape = body->getCollisionShape();
  if (!shape->isConvex()) return;
  const btVector3& d = static_cast<const btConvexInternalShape*>(shape)->getImplicitShapeDimensions();
  // Zero sizes in y and z are skipped. Dimensions (2, 0.5, 1) give a radius of 0.5 and a threshold
  // of 0.25.
  btScalar b = d.x();
  if (d.y() > 0 && d.y() < b) b = d.y();
  if (d.z() > 0 && d.z() < b) b = d.z();
  body->setCcdSweptSphereRadius(b);
  body->setCcdMotionThreshold(b * 0.5f);
}

void SetBodyMass3D(btRigidBody* body, float mass) {
  btVector3 inertia(0, 0, 0);
  if (mass != 0) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  body->setMassProps(mass, inertia);
}

void MakeBodyStaticMesh3D(btRigidBody* body) {
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  // The cast is unchecked: the body must already have its triangle mesh shape, as
  // SetObjectShapeStaticPolygon arranges.
  auto* mesh = static_cast<btBvhTriangleMeshShape*>(body->getCollisionShape());
  btGenerateInternalEdgeInfo(mesh, new btTriangleInfoMap);
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

bool AddBodyToWorld3D(btRigidBody* body, const char* command) {
  // On false the body is not freed and remains the caller's.
  if (!Check3DPhysicsRoom(command)) return false;
  GetCurrentDynamicsWorld3D()->addRigidBody(body);
  return true;
}

int32_t GetBodyObjectID3D(const btCollisionObject* object) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body || !body->getMotionState()) return -1;
  // The cast relies on the motion state being the type CreateRigidBody3D makes.
  return static_cast<const ZYRMotionState*>(body->getMotionState())->GetObjectID();
}

}  // namespace zyr
