// One object's ray and sphere casts: the bones' boxes for rays, then the collision tree behind a
// bounding-sphere test, queried once in the object's local space; the hits go back to world
// space once per bone and once for the tree.
#include <cmath>

#include "core/zyrvector_math.h"
#include "scene3d/castsegment.h"
#include "scene3d/cobject3d.h"
#include "scene3d/collisionresults.h"
#include "scene3d/collisiontree.h"
#include "scene3d/skeleton3d.h"
#include "scene3d/sphereslide.h"

namespace zyr {
namespace {

// Bone boxes are shrunk toward the bone's origin, so that a ray must pass well inside the
// geometry they bound.
constexpr float kBoneBoxShrink = 0.9f;

ZYRVector Inverse(const ZYRVector& v) { return ZYRVector(1 / v.x, 1 / v.y, 1 / v.z); }

ZYRVector Unrotate(const ZYRQuaternion& rotation, ZYRVector v) {
  v.Mult(Conjugate(rotation));
  return v;
}

bool IsUnitScale(const ZYRVector& s) {
  constexpr float kTolerance = 0.0001f;
  return std::fabs(s.x - 1) <= kTolerance && std::fabs(s.y - 1) <= kTolerance && std::fabs(s.z - 1) <= kTolerance;
}

// Whether the segment from c along move (direction its unit vector) passes farther than radius
// from the origin.
bool MissesSphere(const ZYRVector& c, const ZYRVector& move, const ZYRVector& direction, float radius) {
  const float r2 = radius * radius;
  const float along = -Dot(c, direction);
  ZYRVector nearest = c;
  if (along > 0) {
    nearest = along * along >= Dot(move, move) ? ZYRVector(c.x + move.x, c.y + move.y, c.z + move.z)
                                               : ZYRVector(c.x + direction.x * along, c.y + direction.y * along,
                                                           c.z + direction.z * along);
  }
  return Dot(nearest, nearest) > r2;
}

// The outward normal of the box side a slab test entered by (codes 1 to 6: -x, +x, -y, +y, -z, +z).
ZYRVector SideNormal(int code) {
  static const ZYRVector normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  return normals[code - 1];
}

}  // namespace

bool cObject3D::RayCastBones(const ZYRVector& start, const ZYRVector& move, CollisionResults& results) {
  bool hit = false;
  for (uint32_t i = 0; i < skeleton->GetBoneCount(); ++i) {
    Bone3D& bone = *skeleton->GetBone(i);
    // The bone's own frame without its scale.
    const ZYRVector& position = bone.GetWorldPosition();
    const ZYRQuaternion& rotation = bone.GetWorldRotation();
    const ZYRVector s = Unrotate(rotation, Sub(start, position));
    const ZYRVector m = Unrotate(rotation, move);
    results.ClearMarks();
    BoundingBox box;
    box.Set(bone.box.minX * kBoneBoxShrink, bone.box.minY * kBoneBoxShrink, bone.box.minZ * kBoneBoxShrink,
            bone.box.maxX * kBoneBoxShrink, bone.box.maxY * kBoneBoxShrink, bone.box.maxZ * kBoneBoxShrink);
    float f = 0;
    const int side = box.RayIntersect(s, Inverse(m), f);
    if (side && f >= 0) {  // f < 0: the ray starts inside the box
      results.Add(ZYRVector(s.x + m.x * f, s.y + m.y * f, s.z + m.z * f), SideNormal(side), f * m.GetLength(), 0);
      hit = true;
    }
    results.Transform(rotation, objID, position.x, position.y, position.z);
  }
  return hit;
}

bool cObject3D::CastIntoObject(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction,
                               float reach, ZYRVector& localStart, ZYRVector& localMove) {
  const ZYRVector c = Sub(start, GetWorldPosition());
  if (MissesSphere(c, move, direction, reach)) return false;
  const ZYRQuaternion& rotation = GetWorldRotation();
  localStart = Unrotate(rotation, c);
  localMove = Unrotate(rotation, move);
  return true;
}

int cObject3D::RayCast(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction,
                       CollisionResults& results) {
  if (!(flags & kCollision)) return 0;
  bool hit = skeleton && RayCastBones(start, move, results);
  const CollisionTree* tree = CastTree();
  ZYRVector s, m;
  if (!tree || !CastIntoObject(start, move, direction, GetLargestWorldScale() * tree->radius, s, m)) return hit;
  results.ClearMarks();
  // A scaled object is queried in its unscaled frame; the results scale the hits back.
  const ZYRVector& scale = GetWorldScale();
  ZYRVector d;
  if (IsUnitScale(scale)) {
    d = Unrotate(GetWorldRotation(), direction);
  } else {
    s = ZYRVector(s.x / scale.x, s.y / scale.y, s.z / scale.z);
    results.SetScale(scale.x, scale.y, scale.z, s);
    m = ZYRVector(m.x / scale.x, m.y / scale.y, m.z / scale.z);
    d = m;
    d.Normalize();
  }
  hit |= tree->Intersects(s, m, d, Inverse(m), results);
  const ZYRVector& position = GetWorldPosition();
  results.Transform(GetWorldRotation(), objID, position.x, position.y, position.z);
  return hit;
}

int cObject3D::SphereCast(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, float radius,
                          CollisionResults& results) {
  const CollisionTree* tree = CastTree();
  ZYRVector s, m;
  if (!(flags & kCollision) || !tree ||
      !CastIntoObject(start, move, direction, GetLargestWorldScale() * tree->radius + radius, s, m))
    return 0;
  results.ClearMarks();
  // The faces are scaled to the object's scale; the sphere stays round.
  const ZYRVector& scale = GetWorldScale();
  const bool hit = tree->SphereIntersects(s, m, Unrotate(GetWorldRotation(), direction), Inverse(m), radius,
                                          IsUnitScale(scale) ? nullptr : &scale, results);
  const ZYRVector& position = GetWorldPosition();
  results.Transform(GetWorldRotation(), objID, position.x, position.y, position.z);
  return hit;
}

int cObject3D::SphereSlide(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction, float radius,
                           CollisionResults& results) {
  if (!(flags & kCollision) || !CastTree()) return 0;
  return SlideSphere(CastSegment(start, move, direction), results,
                     [&](const ZYRVector& s, const ZYRVector& m, const ZYRVector& d) {
                       return SphereCast(s, m, d, radius, results) != 0;
                     });
}

int cObject3D::RayCast(float x1, float y1, float z1, float x2, float y2, float z2, CollisionResults& results) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  return RayCast(segment.start, segment.move, segment.direction, results);
}

int cObject3D::SphereCast(float x1, float y1, float z1, float x2, float y2, float z2, float radius,
                          CollisionResults& results) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  return SphereCast(segment.start, segment.move, segment.direction, radius, results);
}

int cObject3D::SphereSlide(float x1, float y1, float z1, float x2, float y2, float z2, float radius,
                           CollisionResults& results) {
  const CastSegment segment(x1, y1, z1, x2, y2, z2);
  return SphereSlide(segment.start, segment.move, segment.direction, radius, results);
}

}  // namespace zyr
