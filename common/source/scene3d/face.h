// One triangle of a mesh with its plane, kept in singly linked lists by the collision tree.
#pragma once

#include <cstdint>

#include "core/zyrvector.h"

namespace zyr {

class CollisionResults;

class Face {
 public:
  ZYRVector P0, P1, P2;
  ZYRVector normal;  // unit, normalize((P2 - P0) x (P1 - P0))
  float d = 0;       // normal . p + d = 0 on the plane
  int32_t id = 0;    // face number within its mesh
  Face* next = nullptr;

  // False for a degenerate triangle, which must not enter a list.
  bool Setup(int32_t id, const ZYRVector& p0, const ZYRVector& p1, const ZYRVector& p2);
  Face* GetNext() const { return next; }

  // The segment start..start + ray, direction its unit vector. Faces are one-sided: only a ray
  // from the front (or starting on the plane) hits. True when the hit was offered to results.
  bool RayIntersect(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                    CollisionResults& results) const;
  // Inside the triangle or within 0.00001 of every edge; the point lies on the plane.
  bool PointInside(const ZYRVector& point) const;
  // A sphere of radius swept along the segment, against the face, its edges and corners. With a
  // scale, the face is scaled by it and the segment is in the scaled frame.
  bool SphereIntersect(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction, float radius,
                       const ZYRVector* scale, CollisionResults& results) const;
};

}  // namespace zyr
