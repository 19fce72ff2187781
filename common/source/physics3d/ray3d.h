// Ray items: a segment cast through the current world, as a ray or a moving sphere, with the
// hits of the last cast. Positions are physics units here; the commands convert.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "physics3d/baseitem.h"

namespace zyr {

struct alignas(16) RayHit {
  BT_DECLARE_ALIGNED_ALLOCATOR();

  btVector3 normal;  // world space, as Bullet reports it
  int32_t objectID;  // taken at the cast: what was hit may be deleted before it is asked for
  float fraction;    // 0 at the start of the segment, 1 at its end
};

class alignas(16) Ray : public BaseItem {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  explicit Ray(int32_t id) : BaseItem(id) {}

  // The closest hit, or every hit sorted nearest first.
  void CastRay(const btVector3& from, const btVector3& to, bool allHits);
  // The closest hit of a sphere of the radius swept from from to to.
  void CastSphere(float radius, const btVector3& from, const btVector3& to);
  void ClearHits() { hits.resize(0); }

  int GetNumHits() const { return hits.size(); }
  float GetFraction() const { return fraction; }
  // Object IDs: -1 for what is not a body of a 3D object, and for an index outside the hits.
  int32_t GetClosestObjectHit() const { return GetObjectHit(0); }
  int32_t GetObjectHit(int index) const;
  // The point of the segment at the hit's fraction; false without that hit.
  bool GetClosestContactPosition(btVector3& position) const { return GetContactPosition(0, position); }
  bool GetContactPosition(int index, btVector3& position) const;
  // The first hit's normal; false without hits.
  bool GetNormal(btVector3& normal) const;

 private:
  void AddHit(const btVector3& normal, const btCollisionObject* object, float hitFraction);
  // The static planes the segment crosses, which Bullet's ray test leaves out here. Closest:
  // only a plane nearer than the hit kept so far, its normal facing the start; otherwise every
  // plane, with its own normal.
  void CastRayAtPlanes(bool allHits);

  btVector3 from{0, 0, 0};
  btVector3 to{0, 0, 0};
  btAlignedObjectArray<RayHit> hits;  // reused from cast to cast
  float fraction = 0;
};

// False, after the message, when rays3D holds no ray under the ID.
bool Check3DPhysicsRayID(uint32_t rayID, const char* message);

}  // namespace zyr
