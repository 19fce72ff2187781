// Ray and sphere casts through the current world. Bullet's callbacks filter as group 1 with
// mask -1, so a cast sees every object in the default groups.
#include "physics3d/ray3d.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/rigidbody3d.h"
#include "zyr.h"

namespace zyr {
namespace {

struct NearerHit {
  bool operator()(const RayHit& a, const RayHit& b) const { return a.fraction < b.fraction; }
};

}  // namespace

void Ray::AddHit(const btVector3& normal, const btCollisionObject* object, float hitFraction) {
  hits.push_back(RayHit{normal, object, hitFraction});
}

void Ray::CastRay(const btVector3& rayFrom, const btVector3& rayTo, bool allHits) {
  from = rayFrom;
  to = rayTo;
  btDiscreteDynamicsWorld* world = GetCurrentDynamicsWorld3D();
  if (!allHits) {
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world->rayTest(from, to, callback);
    ClearHits();
    if (!callback.hasHit()) return;
    fraction = callback.m_closestHitFraction;
    AddHit(callback.m_hitNormalWorld, callback.m_collisionObject, fraction);
    return;
  }
  btCollisionWorld::AllHitsRayResultCallback callback(from, to);
  callback.m_flags =
      btTriangleRaycastCallback::kF_KeepUnflippedNormal | btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
  world->rayTest(from, to, callback);
  ClearHits();
  if (!callback.hasHit()) return;
  fraction = callback.m_closestHitFraction;  // the all-hits callback leaves it at 1
  for (int i = 0; i < callback.m_collisionObjects.size(); ++i)
    AddHit(callback.m_hitNormalWorld[i], callback.m_collisionObjects[i], callback.m_hitFractions[i]);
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
  return GetBodyObjectID3D(hits[index].object);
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
