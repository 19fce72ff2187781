// A 3D object's rigid body, registered in rigidBodies3D under the object's ID, and the motion
// state that ties the body and its object together: Bullet reads a kinematic body's transform
// from the object and writes a moving body's transform to it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

class RigidBody : public BaseItem {
 public:
  RigidBody(int32_t objectID, btRigidBody* body) : BaseItem(objectID), body(body) {}
  ~RigidBody() override;

  btRigidBody* GetBody() const { return body; }
  int32_t GetGroup() const { return group; }
  void SetGroup(int32_t value) { group = value; }
  int32_t GetMask() const { return mask; }
  void SetMask(int32_t value) { mask = value; }

 private:
  btRigidBody* body;
  int32_t group = 0;
  int32_t mask = 0;
};

class alignas(16) ZYRMotionState : public btMotionState {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();
  static constexpr float kDefaultMaxLinearVelocity = 30;

  ZYRMotionState(const btTransform& start, int32_t objectID) : startTransform(start), objectID(objectID) {}

  // The object's transform, read afresh; a deleted object leaves the body where it is.
  void getWorldTransform(btTransform& transform) const override;
  // Moves the object to the body; nothing once the object is deleted.
  void setWorldTransform(const btTransform& transform) override;

  float GetMaxLinearVelocity() const { return maxLinearVelocity; }
  void SetMaxLinearVelocity(float value) { maxLinearVelocity = value; }
  int32_t GetObjectID() const { return objectID; }
  void SetObjectID(int32_t value) { objectID = value; }

 private:
  btTransform startTransform;
  float maxLinearVelocity = kDefaultMaxLinearVelocity;
  int32_t objectID;
};

// The body of the object's RigidBody item, or null.
btRigidBody* Find3DPhysicsBody(uint32_t objectID);
// The preamble of every command that works on an object's body: the world, the object and the
// body, each failure reported with the command's name in front. Null on failure.
btRigidBody* Find3DPhysicsBodyForCommand(uint32_t objectID, const char* command);
// False, after "<command>: Object ID Is Not Valid", when the 3D object does not exist.
bool Check3DObjectID(uint32_t objectID, const char* command);

// A body not yet in any world, placed by a new motion state at the object's transform.
btRigidBody* CreateRigidBody3D(btCollisionShape* shape, uint32_t objectID, float mass, bool ccd);
// Removes the body from the current world and deletes it with its motion state and shape.
void DestroyRigidBody3D(btRigidBody* body);
// Swept-sphere continuous collision for a dynamic body, sized by its shape's smallest extent.
void EnableBodyCCD3D(btRigidBody* body);
// Inertia from the body's shape, then the mass; mass 0 makes the body static.
void SetBodyMass3D(btRigidBody* body, float mass);
// Static collision flag, internal-edge info for its triangle mesh and the contact callback that
// uses it.
void MakeBodyStaticMesh3D(btRigidBody* body);
// Adds a body to the current world unless the world is full.
bool AddBodyToWorld3D(btRigidBody* body, const char* command);
// The body's object ID, or -1 when the collision object is not a body with a motion state.
int32_t GetBodyObjectID3D(const btCollisionObject* object);

}  // namespace zyr
