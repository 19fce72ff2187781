// Axis-aligned box of a mesh, a collision tree node or a bone, with the ray, swept-sphere,
// plane and clip-space tests that culling and the collision queries run.
#pragma once

#include "core/zyrvector.h"

namespace zyr {

class ZYRMatrix4;

inline constexpr float kBoxPadding = 0.0001f;

class BoundingBox {
 public:
  float maxX = 0, maxY = 0, maxZ = 0;
  float minX = 0, minY = 0, minZ = 0;

  BoundingBox() = default;
  // Padded by kBoxPadding on every side.
  BoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

  void Set(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
  void Pad();
  // min 1e9, max -1e9: the start of a running minimum and maximum
  void MakeEmpty();
  void Copy(const BoundingBox& other) { *this = other; }

  // True unless the box lies wholly behind the plane normal . p + distance = 0.
  bool PlaneSide(const ZYRVector& normal, float distance) const;
  // False when all eight corners, through matrix and the divide by w, lie beyond one side of
  // the clip volume (x or y beyond -1..1, z beyond zLow..zHigh).
  bool InClipSpace(const ZYRMatrix4& matrix, float zLow, float zHigh) const;

  // Slab test of the segment start..start + ray, given 1 / ray per axis. Returns 0 for a miss,
  // else the face entered (1 -x, 2 +x, 3 -y, 4 +y, 5 -z, 6 +z) with t its fraction of the ray,
  // negative when the start lies inside.
  int RayIntersect(const ZYRVector& start, const ZYRVector& inverseRay, float& t) const;
  // The same for a sphere swept along the segment: the box, scaled by scale when given, grown
  // by radius.
  bool SweptSphereIntersect(const ZYRVector& start, const ZYRVector& inverseRay, float radius,
                            const ZYRVector* scale, float& t) const;
};

}  // namespace zyr
