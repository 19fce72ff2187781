// Static planes and their commands.
#include "physics3d/staticplane3d.h"

#include "core/degrees.h"
#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The plane's body after the world and ID checks, or null.
btRigidBody* FindPlaneBody(uint32_t planeID, const char* message) {
  // The checks run in this order, so without a world the ID is not looked up and the message is
  // not raised.
  if (!Check3DPhysicsWorld() || !Check3DPhysicsStaticPlaneID(planeID, message)) return nullptr;
  return staticPlanes3D.GetItem(planeID)->GetBody();
}

}  // namespace

// The plane owns its body, so deleting the item is enough to dispose of both; nothing else may
// destroy the body.
StaticPlane::~StaticPlane() { DestroyRigidBody3D(body); }

bool Check3DPhysicsStaticPlaneID(uint32_t planeID, const char* message) {
  const StaticPlane* plane = staticPlanes3D.GetItem(planeID);
  if (plane && plane->GetBody()) return true;
  Error(message);
  return false;
}

uint32_t Create3DPhysicsStaticPlane(float normalX, float normalY, float normalZ, float offset) {
  constexpr const char* kCommand = "Create3DPhysicsStaticPlane";
  // The finite check comes before the zero test because NaN compares unequal to 0 and would pass
  // as a usable normal.
  if (!Check3DPhysicsWorld() || !Check3DPhysicsFinite(kCommand, {normalX, normalY, normalZ, offset})) return 0;
  // Bullet cannot normalise a zero normal.
  if (normalX == 0 && normalY == 0 && normalZ == 0) {
    Report3DPhysicsError(kCommand, "The normal must not be (0, 0, 0)");
    return 0;
  }
  // Room and ID are settled before anything is allocated, so these early returns have nothing to
  // free.
  if (!Check3DPhysicsRoom(kCommand)) return 0;
  const uint32_t id = staticPlanes3D.GetFreeID(cIdRegistry<StaticPlane>::kMaxID);
  if (!id) return 0;
  // Only the offset is a length and is divided by the scale; Bullet normalises the normal itself.
  // At scale 40, normal (0, 2, 0) with offset 80 gives the plane y = 2 in physics units.
  auto* shape =
      new btStaticPlaneShape(btVector3(normalX, normalY, normalZ), offset / GetCurrent3DPhysicsWorld()->GetScale());
  // Mass 0 makes the body static in Bullet. With no motion state it starts at the identity
  // transform, so the shape's normal and offset alone place the plane until a position or rotation
  // is set.
  auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape));
  GetCurrentDynamicsWorld3D()->addRigidBody(body);
  staticPlanes3D.AddItem(new StaticPlane(int32_t(id), body), id);
  return id;
}

void Delete3DPhysicsStaticPlane(uint32_t planeID) {
  if (FindPlaneBody(planeID, "Delete3DPhysicsStaticPlane: Plane ID is not valid"))
    delete staticPlanes3D.RemoveItem(planeID);
}

void Set3DPhysicsStaticPlanePosition(uint32_t planeID, float x, float y, float z) {
  btRigidBody* body = FindPlaneBody(planeID, "Set3DPhysicsStaticPlanePosition: Plane ID is not valid");
  if (!body || !Check3DPhysicsFinite("Set3DPhysicsStaticPlanePosition", {x, y, z})) return;
  const float scale = GetCurrent3DPhysicsWorld()->GetScale();
  // The origin adds to the offset given at creation rather than replacing it: at scale 40, an
  // offset of 80 along y and a position of (0, 40, 0) put the plane at y = 3.
  body->getWorldTransform().setOrigin(btVector3(x, y, z) / scale);
}

void Set3DPhysicsStaticPlaneRotation(uint32_t planeID, float angleX, float angleY, float angleZ) {
  btRigidBody* body = FindPlaneBody(planeID, "Set3DPhysicsStaticPlaneRotation: Plane ID is not valid");
  if (!body || !Check3DPhysicsFinite("Set3DPhysicsStaticPlaneRotation", {angleX, angleY, angleZ})) return;
  // The angles replace the earlier rotation and leave the origin alone. The turn is about x first,
  // then y, then z, and it swings the plane, offset included, around the body's origin.
  body->getWorldTransform().getBasis().setEulerZYX(angleX * kDegreesToRadians, angleY * kDegreesToRadians,
                                                   angleZ * kDegreesToRadians);
}

}  // namespace zyr
