// Ray and sphere casts through the current world. Bullet's callbacks filter as group 1 with
// mask -1, so a cast sees every object in the default groups.
#include "physics3d/ray3d.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "physics3d/staticplane3d.h"
#include "zyr.h"

namespace zyr {
namespace {

struct NearerHit {
  bool operator()(const RayHit& a, const RayHit& b) const { return a.fraction < b.fraction; }
};

bool IsPlane(const btCollisionObject& object) {
  return object.getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE;
}

// A ray callback that passes over static planes. Bullet meets a plane through two triangles that
// face away from its normal: a ray from above would pass through, and one hitting all would
// meet the plane twice.
template <class Callback>
struct PlanesApart : Callback {
  using Callback::Callback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return !IsPlane(*static_cast<const btCollisionObject*>(proxy->m_clientObject)) && Callback::needsCollision(proxy);
  }
};

}  // namespace

void Ray::AddHit(const btVector3& normal, const btCollisionObject* object, float hitFraction) {
  hits.push_back(RayHit{normal, GetBodyObjectID3D(object), hitFraction});
}

void Ray::CastRayAtPlanes(bool allHits) {
  for (const StaticPlane* plane = staticPlanes3D.GetFirst(); plane; plane = staticPlanes3D.GetNext()) {
    const btRigidBody& body = *plane->GetBody();
    const auto& shape = static_cast<const btStaticPlaneShape&>(*body.getCollisionShape());
    const btTransform& transform = body.getWorldTransform();
    const btVector3& normal = shape.getPlaneNormal();
    // Heights above the plane of the segment's ends, in the plane's frame.
    const btScalar above0 = normal.dot(transform.invXform(from)) - shape.getPlaneConstant();
    const btScalar above1 = normal.dot(transform.invXform(to)) - shape.getPlaneConstant();
    if (above0 * above1 >= 0) continue;  // as Bullet's triangles: the ends on opposite sides
    const float hitFraction = above0 / (above0 - above1);
    const btVector3 worldNormal = transform.getBasis() * normal;
    if (allHits) {
      AddHit(worldNormal, &body, hitFraction);
    } else if (hits.size() == 0 || hitFraction < hits[0].fraction) {
      ClearHits();
      fraction = hitFraction;
      AddHit(above0 > 0 ? worldNormal : -worldNormal, &body, hitFraction);
    }
  }
}

void Ray::CastRay(const btVector3& rayFrom, const btVector3& rayTo, bool allHits) {
  from = rayFrom;
  to = rayTo;
  btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
  if (!allHits) {
    PlanesApart<btCollisionWorld::ClosestRayResultCallback> callback(from, to);
    callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world->rayTest(from, to, callback);
    ClearHits();
    if (callback.hasHit()) {
      fraction = callback.m_closestHitFraction;
      AddHit(callback.m_hitNormalWorld, callback.m_collisionObject, fraction);
    }
    CastRayAtPlanes(false);
    return;
  }
  PlanesApart<btCollisionWorld::AllHitsRayResultCallback> callback(from, to);
  callback.m_flags =
      btTriangleRaycastCallback::kF_KeepUnflippedNormal | btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
  world->rayTest(from, to, callback);
  ClearHits();
  for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
    AddHit(callback.m_hitNormalWorld[i], callback.m_collisionObjects[i], callback.m_hitFractions[i]);
  CastRayAtPlanes(true);
  if (hits.size() == 0) return;
  fraction = callback.m_closestHitFraction;  // the all-hits callback leaves it at 1
  if (hits.size() > 1) hits.quickSort(NearerHit());
}

void Ray::CastSphere(float radius, const btVector3& rayFrom, const btVector3& rayTo) {
  from = rayFrom;
  to = rayTo;
  btSphereShape sphere(radius);
  const btTransform start(btQuaternion::getIdentity(), from);
  const btTransform end(btQuaternion::getIdentity(), to);
  btCollisionWorld::ClosestConvexResultCallback callback(from, to);
  GetCurrentDynamicsWorld3D()->convexSweepTest(&sphere, start, end, callback, 0);
  ClearHits();
  if (callback.m_closestHitFraction >= 1) return;
  fraction = callback.m_closestHitFraction;
  AddHit(callback.m_hitNormalWorld, callback.m_hitCollisionObject, fraction);
}

int32_t Ray::GetObjectHit(int index) const {
  if (index < 0 || index >= hits.size()) return -1;
  return hits[index].objectID;
}

bool Ray::GetContactPosition(int index, btVector3& position) const {
  if (index < 0 || index >= hits.size()) return false;
  position = from + (to - from) * hits[index].fraction;
  return true;
}

bool Ray::GetNormal(btVector3& normal) const {
  if (hits.size() == 0) return false;
  normal = hits[0].normal;
  return true;
}

bool Check3DPhysicsRayID(uint32_t rayID, const char* message) {
  if (rays3D.GetItem(rayID)) return true;
  Error(message);
  return false;
}

}  // namespace zyr
