// The three-contact sphere slide of one object's slide and of the slide command over all
// objects: a sphere cast that, on a hit, goes on with the rest of the move along the surfaces it
// meets, as a character moving along walls does. Afterwards slot 0 holds the last contact with
// the resting position as its slide point, and slots 1 up to the hit count the contacts in the
// order met.
#pragma once

#include <cmath>

#include "scene3d/castsegment.h"
#include "scene3d/collisionresults.h"

namespace zyr {

// cast (start, move, unit direction) offers its hits to results and is true when it hit. True
// when the first cast hit.
template <class Cast>
bool SlideSphere(const CastSegment& segment, CollisionResults& results, Cast cast) {
  constexpr float kInto = 0.00001f;  // a rest of the move at most this far along a normal runs into it
  const auto dot = [](const ZYRVector& a, const ZYRVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  const auto castFrom = [&](const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction) {
    results.Reset(kNoHitDistance);
    return cast(start, move, direction);
  };
  const auto castAlong = [&](const ZYRVector& start, const ZYRVector& move) {
    ZYRVector direction = move;
    direction.Normalize();
    return castFrom(start, move, direction);
  };

  if (results.GetCapacity() < 4) results.SetCapacity(4);
  if (!castFrom(segment.start, segment.move, segment.direction)) return false;
  // Every contact is finished with the whole move's end; p is the contact's position, pushed
  // off the surface, and v the rest of the move from there.
  ZYRVector p, n1, n2, n3, v;
  const auto contact = [&](int slot, ZYRVector& normal) {
    ZYRVector slide;
    results.Finalize(segment.end, segment.move, true);
    results.GetHit(p, normal, slide);
    results.CopySlot(0, slot);
    v = ZYRVector(slide.x - p.x, slide.y - p.y, slide.z - p.z);
  };
  const auto rest = [&] { return ZYRVector(p.x + v.x, p.y + v.y, p.z + v.z); };

  contact(1, n1);
  if (!castAlong(p, v)) {
    results.EndSlide(1, rest());
    return true;
  }
  contact(2, n2);
  if (dot(v, n1) < kInto) {
    // Into the first surface as well: along the crease, a little off the first surface.
    v.ProjectOnNormal(n1, n2);
    p = ZYRVector(p.x + std::fabs(p.x) * 0.00001f * n1.x, p.y + std::fabs(p.y) * 0.00001f * n1.y,
                  p.z + std::fabs(p.z) * 0.00001f * n1.z);
  }
  if (!castAlong(p, v)) {
    results.EndSlide(2, rest());
    return true;
  }
  contact(3, n3);
  const float d1 = dot(v, n1), d2 = dot(v, n2);
  if (d1 < kInto && d2 < kInto) {
    v = ZYRVector();
  } else if (d1 < kInto) {
    v.ProjectOnNormal(n1, n3);
    if (dot(v, n2) < kInto) v = ZYRVector();
  } else if (d2 < kInto) {
    v.ProjectOnNormal(n2, n3);
    if (dot(v, n1) < kInto) v = ZYRVector();
  }
  results.EndSlide(3, rest());
  return true;
}

}  // namespace zyr
