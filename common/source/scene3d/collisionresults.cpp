/*
 * Keeps the nearest hit of a collision test in slot 0 and derives the bounce and slide vectors
 * from it. Reset sets the distance a hit must beat, Add replaces the hit when a candidate is
 * nearer, and Transform moves a newly accepted hit by its object's rotation and position. Finalize
 * comes last, since it needs the hit in its final place. A scale set with SetScale stays in force
 * until the next Reset.
 */
#include "scene3d/collisionresults.h"

#include <algorithm>
#include <cmath>

#include "core/zyrquaternion.h"
#include "core/zyrvector_math.h"

namespace zyr {

namespace {

constexpr int kMaxSlots = 500;

}  // namespace

// At least one slot must exist, because the methods use slot 0 unchecked.
CollisionResults::CollisionResults(int capacity) : slots_(std::clamp(capacity, 1, kMaxSlots)) {
  slots_[0].distance = 1e9f;
}

void CollisionResults::SetCapacity(int capacity) {
  slots_.assign(std::clamp(capacity, 4, kMaxSlots), CollisionSlot());
  slots_[0].distance = 1e9f;
  count_ = 0;
}

void CollisionResults::Reset(float closest) {
  slots_[0].distance = closest;
  count_ = 0;
  pending_ = false;
  scaled_ = false;
}

void CollisionResults::SetScale(float sx, float sy, float sz, const ZYRVector& localStart) {
  scaled_ = true;
  scale_ = ZYRVector(sx, sy, sz);
  scaledStart_ = ZYRVector(localStart.x * sx, localStart.y * sy, localStart.z * sz);
}

bool CollisionResults::CheckDistance(float distance) const {
  // Under a scale, unscaled distances cannot be compared with the best one, so candidates pass and
  // Add measures them.
  return scaled_ || distance < slots_[0].distance;
}

bool CollisionResults::CheckDistanceSquared(float squaredDistance) const {
  return scaled_ || squaredDistance < slots_[0].distance * slots_[0].distance;
}

void CollisionResults::Add(const ZYRVector& position, const ZYRVector& normal, float distance, int32_t faceId) {
  CollisionSlot& best = slots_[0];
  if (!scaled_) {
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance < best.distance)) return;
    best.hit = position;
    best.normal = normal;
    best.distance = distance;
  } else {
    const ZYRVector p(position.x * scale_.x, position.y * scale_.y, position.z * scale_.z);
    const ZYRVector d(p.x - scaledStart_.x, p.y - scaledStart_.y, p.z - scaledStart_.z);
    const float d2 = Dot(d, d);
    if (!(d2 < best.distance * best.distance)) return;
    best.hit = p;
    // Normals are divided by the scale to stay perpendicular to the stretched surface; their
    // length is restored in Finalize.
    best.normal = ZYRVector(normal.x / scale_.x, normal.y / scale_.y, normal.z / scale_.z);
    best.distance = std::sqrt(d2);
  }
  best.faceId = faceId;
  pending_ = true;
}

void CollisionResults::Transform(const ZYRQuaternion& rotation, uint32_t objectId, float x, float y, float z) {
  // Without a new hit since the last call, the stored one belongs to an earlier object and must
  // not be moved again.
  if (!pending_) return;
  pending_ = false;
  CollisionSlot& best = slots_[0];
  best.hit.Mult(rotation);
  best.normal.Mult(rotation);
  best.hit = ZYRVector(best.hit.x + x, best.hit.y + y, best.hit.z + z);
  best.objectId = objectId;
}

void CollisionResults::Finalize(const ZYRVector& end, const ZYRVector& ray, bool pushOut) {
  count_ = 1;
  CollisionSlot& best = slots_[0];
  best.normal.Normalize();
  const ZYRVector& n = best.normal;
  ZYRVector& p = best.hit;
  ZYRVector movedEnd = end;
  if (pushOut) {
    // Off the surface by a margin that grows with the coordinate, so that float rounding far
    // from the origin does not leave the point behind the plane.
    p.x += std::fabs(p.x) * 0.00001f * n.x;
    p.y += std::fabs(p.y) * 0.00001f * n.y;
    p.z += std::fabs(p.z) * 0.00001f * n.z;
    p = ZYRVector(p.x + n.x * 0.0001f, p.y + n.y * 0.0001f, p.z + n.z * 0.0001f);
    movedEnd = ZYRVector(end.x + n.x * 0.0001f, end.y + n.y * 0.0001f, end.z + n.z * 0.0001f);
  }
  // A ray (1, -1, 0) on the normal (0, 1, 0) gives -2 and bounces to (1, 1, 0).
  const float along = 2 * Dot(n, ray);
  best.bounce = ZYRVector(ray.x - along * n.x, ray.y - along * n.y, ray.z - along * n.z);
  // How far the end lies behind the hit plane; the slide point is lifted back onto the plane by
  // it.
  const float r = Dot(n, p) - Dot(n, movedEnd);
  best.slide = r > 0 ? ZYRVector(movedEnd.x + n.x * r, movedEnd.y + n.y * r, movedEnd.z + n.z * r) : end;
}

void CollisionResults::GetHit(ZYRVector& position, ZYRVector& normal, ZYRVector& slide) const {
  position = slots_[0].hit;
  normal = slots_[0].normal;
  slide = slots_[0].slide;
}

void CollisionResults::CopySlot(int from, int to) {
  if (from < 0 || to < 0 || from >= GetCapacity() || to >= GetCapacity()) return;
  slots_[to] = slots_[from];
}

void CollisionResults::EndSlide(int slot, const ZYRVector& position) {
  // Slot 0 receives the copy and so cannot be the slide's own slot.
  if (slot < 1 || slot >= GetCapacity()) return;
  slots_[slot].slide = position;
  slots_[0] = slots_[slot];
  count_ = slot;
}

const CollisionSlot& CollisionResults::GetSlot(int index) const {
  static const CollisionSlot none;
  if (index < 0 || index >= GetCapacity()) return none;
  return slots_[index];
}

}  // namespace zyr
