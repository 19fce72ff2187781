// A 3D object's physics goes with the object. A deleted object's ID may be issued again, and
// nothing of the old object may then move, delete or refuse the new one: its body, controller
// and rag doll are deleted with it, and a controller or rag doll that showed it as a capsule
// lets go of it.
#pragma once

#include <cstdint>

namespace zyr {

// Before the object leaves the registry.
void Delete3DPhysicsOfObject(uint32_t objectID);
// Before every object leaves the registry: every body, controller and rag doll.
void Delete3DPhysicsOfAllObjects();
// Deletes a capsule object that a controller or rag doll made for itself, as its owner goes.
void DeleteOwnCapsuleObject3D(uint32_t objectID);

}  // namespace zyr
