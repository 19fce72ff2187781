// The 3D physics items that go with their objects.
#include "physics3d/objectdeletion3d.h"

#include "core/registries.h"
#include "physics3d/charactercontroller3d.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ragdoll3d.h"
#include "physics3d/rigidbody3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// Set while an owner deletes its own capsule: it is letting go of it already, and looking for
// owners would walk the controller or rag-doll registry that may be walking to delete it.
bool deletingOwnCapsule = false;

}  // namespace

void Delete3DPhysicsOfObject(uint32_t objectID) {
  if (!Has3DPhysicsWorld()) return;
  delete characterControllers3D.RemoveItem(objectID);
  delete ragDolls3D.RemoveItem(objectID);
  if (!deletingOwnCapsule) {
    for (CharacterController* c = characterControllers3D.GetFirst(); c; c = characterControllers3D.GetNext())
      c->ReleaseCapsuleObject(int32_t(objectID));
    if (RagDoll* ragDoll = Find3DPhysicsRagDollOfCapsule(objectID)) ragDoll->ReleaseCapsuleObject(int32_t(objectID));
  }
  delete rigidBodies3D.RemoveItem(objectID);
}

void Delete3DPhysicsOfAllObjects() {
  if (!Has3DPhysicsWorld()) return;
  DeleteAll3DPhysicsItems(characterControllers3D);
  DeleteAll3DPhysicsRagDolls();
  DeleteAll3DPhysicsItems(rigidBodies3D);
}

void DeleteOwnCapsuleObject3D(uint32_t objectID) {
  const bool outer = deletingOwnCapsule;
  deletingOwnCapsule = true;
  DeleteObject(objectID);
  deletingOwnCapsule = outer;
}

}  // namespace zyr
