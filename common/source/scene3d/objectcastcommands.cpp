// Object ray casts, sphere casts and sphere slides against one object or every object, and the
// getters of what the last of them left in the engine's one store of cast results.
#include <cmath>
#include <vector>

#include "core/registries.h"
#include "scene3d/castsegment.h"
#include "scene3d/cobject3d.h"
#include "scene3d/collisionresults.h"
#include "scene3d/sphereslide.h"
#include "zyr.h"

namespace zyr {
namespace {

// Keeps only the closest hit, in slot 0; the slide copies its contacts to slots 1 to 3.
CollisionResults castResults(4);

// cast (object) on the object objID, or on every object for ID 0; a missing object is no hit.
template <class Cast>
bool CastObjects(uint32_t objID, Cast cast) {
  if (objID) {
    cObject3D* object = object3DRegistry.GetItem(objID);
    return object && cast(*object);
  }
  // Gathered first, so that each object's data is on its way while earlier ones are tested:
  // most objects fail the bounding-sphere test, and their cost is the wait for their memory.
  static std::vector<cObject3D*> objects;  // main thread only; keeps its room
  objects.clear();
  for (cObject3D* object = object3DRegistry.GetFirst(); object; object = object3DRegistry.GetNext())
    objects.push_back(object);
  constexpr size_t kAhead = 8;
  bool hit = false;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i + kAhead < objects.size()) objects[i + kAhead]->PrefetchForCast();
    if (i + kAhead / 2 < objects.size() && objects[i + kAhead / 2]->collisionTree)
      __builtin_prefetch(objects[i + kAhead / 2]->collisionTree);
    hit |= cast(*objects[i]);
  }
  return hit;
}

bool SphereCastObjects(uint32_t objID, const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction,
                       float radius) {
  if (!std::isfinite(radius)) return false;  // no sphere to cast
  return CastObjects(objID, [&](cObject3D& object) {
    return object.SphereCast(start, move, direction, radius, castResults) != 0;
  });
}

// After the cast step: 0 for a miss, else the results finished and 1, or for ID 0 the ID of
// the object hit.
uint32_t FinishCast(uint32_t objID, bool hit, const CastSegment& segment) {
  if (!hit) return 0;
  castResults.Finalize(segment.end, segment.move, true);
  return objID ? 1 : castResults.GetSlot(0).objectId;
}

const CollisionSlot& Slot(int index) { return castResults.GetSlot(index); }

}  // namespace

uint32_t ObjectRayCast(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  castResults.Reset(kNoHitDistance);
  const bool hit = CastObjects(objID, [&](cObject3D& object) {
    return object.RayCast(segment.start, segment.move, segment.direction, castResults) != 0;
  });
  return FinishCast(objID, hit, segment);
}

uint32_t ObjectSphereCast(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2, float radius) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  castResults.Reset(kNoHitDistance);
  const bool hit = SphereCastObjects(objID, segment.start, segment.move, segment.direction, radius);
  return FinishCast(objID, hit, segment);
}

uint32_t ObjectSphereSlide(uint32_t objID, float x1, float y1, float z1, float x2, float y2, float z2,
                           float radius) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  const bool hit = SlideSphere(segment, castResults, [&](const ZYRVector& s, const ZYRVector& m, const ZYRVector& d) {
    return SphereCastObjects(objID, s, m, d, radius);
  });
  if (!hit) return 0;
  // Slot 1 keeps the first contact whatever followed it.
  return objID ? 1 : Slot(1).objectId;
}

int GetObjectRayCastNumHits() { return castResults.GetCount(); }
float GetObjectRayCastX(int index) { return Slot(index).hit.x; }
float GetObjectRayCastY(int index) { return Slot(index).hit.y; }
float GetObjectRayCastZ(int index) { return Slot(index).hit.z; }
float GetObjectRayCastNormalX(int index) { return Slot(index).normal.x; }
float GetObjectRayCastNormalY(int index) { return Slot(index).normal.y; }
float GetObjectRayCastNormalZ(int index) { return Slot(index).normal.z; }
float GetObjectRayCastBounceX(int index) { return Slot(index).bounce.x; }
float GetObjectRayCastBounceY(int index) { return Slot(index).bounce.y; }
float GetObjectRayCastBounceZ(int index) { return Slot(index).bounce.z; }
float GetObjectRayCastSlideX(int index) { return Slot(index).slide.x; }
float GetObjectRayCastSlideY(int index) { return Slot(index).slide.y; }
float GetObjectRayCastSlideZ(int index) { return Slot(index).slide.z; }
float GetObjectRayCastDistance(int index) { return Slot(index).distance; }
uint32_t GetObjectRayCastHitID(int index) { return Slot(index).objectId; }

}  // namespace zyr
