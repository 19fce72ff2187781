// The ray commands: making rays, casting them and reading their hits. Points come from vectors in
// object units (÷ s); the sphere radius is physics units.
#include <cstdint>

#include "core/registries.h"
#include "physics3d/physicsworld3d.h"
#include "physics3d/ray3d.h"
#include "physics3d/vector3d.h"
#include "zyr.h"

namespace zyr {
namespace {

// The ray after the world and ray checks, or null.
Ray* FindRay(uint32_t rayID, const char* rayMessage) {
  // The world is checked first, so without one the ray ID is not looked up.
  if (!Check3DPhysicsWorld() || !Check3DPhysicsRayID(rayID, rayMessage)) return nullptr;
  return rays3D.GetItem(rayID);
}

// A cast command's messages for a missing ray and a missing vector.
struct CastMessages {
  const char* ray;
  const char* vector;
};
// Each command has its own pair of texts, so the shared lookup below can report under the name of
// the command that was called.
constexpr CastMessages kRayCast{"RayCast3DPhysics: Ray ID is not valid", "RayCast3DPhysics: Vector ID not valid"};
constexpr CastMessages kRayCastObject{"RayCast3DPhysicsObject: Ray ID is not valid",
                                      "RayCast3DPhysicsObject: Vector ID not valid"};
constexpr CastMessages kSphereCast{"SphereCast3DPhysics: Ray ID is not valid", "SphereCast3DPhysics: Vector ID not valid"};
constexpr CastMessages kSphereCastObject{"SphereCast3DPhysicsObject: Ray ID is not valid",
                                         "SphereCast3DPhysicsObject: Vector ID not valid"};

// The ray after the world, ray and both vector checks, with the segment in physics units.
Ray* FindRayAndSegment(uint32_t rayID, uint32_t fromVec, uint32_t toVec, const CastMessages& messages, btVector3& from,
                       btVector3& to) {
  Ray* ray = FindRay(rayID, messages.ray);
  // On failure from and to are left unwritten, so callers must not use them when the result is
  // null. One message serves for either vector.
  if (!ray || !Check3DPhysicsVectorID(fromVec, messages.vector) || !Check3DPhysicsVectorID(toVec, messages.vector))
    return nullptr;
  // With a scale of 20, an x of 100 object units becomes 5 physics units.
  from = GetVector3Value(fromVec) / Current3DPhysicsScale();
  to = GetVector3Value(toVec) / Current3DPhysicsScale();
  return ray;
}

// A hit index given as a float, truncated towards zero; -1 (no hit) for one that is no whole
// number in range.
int HitIndex(float index) { return index > -1 && index < float(INT32_MAX) ? int(index) : -1; }

// Looks through the hits of the cast just made. For a closest cast only index 0 is read, and
// GetObjectHit gives -1 there when nothing was hit.
bool RayHitsObject(const Ray* ray, uint32_t objID, bool allHits) {
  const int checked = allHits ? ray->GetNumHits() : 1;
  for (int i = 0; i < checked; ++i)
    if (ray->GetObjectHit(i) == int32_t(objID)) return true;
  return false;
}

// Writes hit index's point into the vector, or (-s, -s, -s) without that hit (then 0).
int ContactPosition(uint32_t rayID, int index, uint32_t vectorID) {
  Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastContactPosition: Ray ID is not valid");
  if (!ray || !Check3DPhysicsVectorID(vectorID, "Get3DPhysicsRayCastContactPosition: Vector ID not valid")) return 0;
  // GetContactPosition writes only when the hit exists, so this value survives a miss and, at a
  // scale of 20, is stored as (-20, -20, -20).
  btVector3 position(-1, -1, -1);
  const bool hit = ray->GetContactPosition(index, position);
  // Multiplying undoes the division made at the cast. The vector is written on a miss too, so the
  // return value is what tells the two apart.
  SetVector3Value(vectorID, position * Current3DPhysicsScale());
  return hit ? 1 : 0;
}

}  // namespace

uint32_t Create3DPhysicsRay() {
  if (!Check3DPhysicsWorld()) return 0;
  // An ID of 0 means none was free, and the caller gets that same 0 as the sign of failure.
  const uint32_t id = rays3D.GetFreeID(cIdRegistry<Ray>::kMaxID);
  if (!id) return 0;
  // The registry holds the ray by plain pointer until Delete3DPhysicsRay removes and deletes it.
  rays3D.AddItem(new Ray(int32_t(id)), id);
  return id;
}

void Delete3DPhysicsRay(uint32_t rayID) {
  if (FindRay(rayID, "Delete3DPhysicsRay: Ray ID is not valid")) delete rays3D.RemoveItem(rayID);
}

// Asks the registry directly, because FindRay would report a missing ray as an error.
int Ray3DPhysicsExist(uint32_t rayID) {
  if (!Check3DPhysicsWorld()) return 0;
  return rays3D.GetItem(rayID) ? 1 : 0;
}

// The hits stay in the ray for the Get commands until its next cast. When a check fails no cast is
// made and the earlier hits remain.
void RayCast3DPhysics(uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, int allHits) {
  btVector3 from, to;
  if (Ray* ray = FindRayAndSegment(rayID, fromVec3, toVec3, kRayCast, from, to))
    ray->CastRay(from, to, allHits != 0);
}

int RayCast3DPhysicsObject(uint32_t objID, uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, int allHits) {
  btVector3 from, to;
  Ray* ray = FindRayAndSegment(rayID, fromVec3, toVec3, kRayCastObject, from, to);
  if (!ray) return 0;
  ray->CastRay(from, to, allHits != 0);
  // With hits on object 5 at 0.3 and object 7 at 0.6, asking for 7 gives 1 when all hits are
  // wanted but 0 for the closest only.
  return RayHitsObject(ray, objID, allHits != 0) ? 1 : 0;
}

void SphereCast3DPhysics(uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, float radius) {
  btVector3 from, to;
  // The radius is passed on undivided: at a scale of 20, a radius of 1 spans 20 object units.
  if (Ray* ray = FindRayAndSegment(rayID, fromVec3, toVec3, kSphereCast, from, to))
    ray->CastSphere(radius, from, to);
}

int SphereCast3DPhysicsObject(uint32_t objID, uint32_t rayID, uint32_t fromVec3, uint32_t toVec3, float radius) {
  btVector3 from, to;
  Ray* ray = FindRayAndSegment(rayID, fromVec3, toVec3, kSphereCastObject, from, to);
  if (!ray) return 0;
  ray->CastSphere(radius, from, to);
  // A sphere cast keeps one hit at most, so only the closest is compared.
  return RayHitsObject(ray, objID, false) ? 1 : 0;
}

int Get3DPhysicsRayCastNumHits(uint32_t rayID) {
  const Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastNumHits: Ray ID is not valid");
  // -1 marks a missing ray, as 0 is a valid count.
  return ray ? ray->GetNumHits() : -1;
}

int Get3DPhysicsRayCastClosestObjectHit(uint32_t rayID) {
  const Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastClosestObjectHit: Ray ID is not valid");
  // 0 is for a missing ray; a ray without hits gives -1.
  return ray ? ray->GetClosestObjectHit() : 0;
}

int Get3DPhysicsRayCastObjectHit(uint32_t rayID, float index) {
  const Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastObjectHit: Ray ID is not valid");
  // HitIndex drops the fraction, so 1.9 reads hit 1; an index outside the hits gives -1.
  return ray ? ray->GetObjectHit(HitIndex(index)) : 0;
}

float Get3DPhysicsRayCastFraction(uint32_t rayID) {
  const Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastFraction: Ray ID is not valid");
  // A cast that hits nothing leaves the previous fraction in place, so check the number of hits
  // first. After an all-hits cast with hits it is 1, not the nearest hit's fraction.
  return ray ? ray->GetFraction() : 0;
}

int Get3DPhysicsRayCastClosestContactPosition(uint32_t rayID, uint32_t outVec3) {
  // Index 0 is the nearest hit in either kind of cast, since all-hits results are sorted.
  return ContactPosition(rayID, 0, outVec3);
}

int Get3DPhysicsRayCastContactPosition(uint32_t rayID, float index, uint32_t outVec3) {
  return ContactPosition(rayID, HitIndex(index), outVec3);
}

void Get3DPhysicsRayCastNormalVector(uint32_t rayID, uint32_t outVec3) {
  const Ray* ray = FindRay(rayID, "Get3DPhysicsRayCastNormalVector: Ray ID is not valid");
  if (!ray || !Check3DPhysicsVectorID(outVec3, "Get3DPhysicsRayCastNormalVector: Vector ID not valid")) return;
  btVector3 normal;
  // A normal is a direction, so it is not scaled. Without hits the vector keeps its old value,
  // unlike the contact position.
  if (ray->GetNormal(normal)) SetVector3Value(outVec3, normal);
}

}  // namespace zyr
