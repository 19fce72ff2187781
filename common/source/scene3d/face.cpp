/*
 * Tests one triangle against a ray or a moving sphere and offers hits to the shared results. Both
 * tests first use signed distances to the plane to discard faces that are not reached or are
 * approached from behind, then check whether the contact point lies inside the three edges. The
 * sphere test falls back to the nearest edge point when it does not. Setup must have succeeded
 * first, because the tests rely on its unit normal and plane distance.
 */
#include "scene3d/face.h"

#include <cmath>

#include "core/zyrvector_math.h"
#include "scene3d/collisionresults.h"

namespace zyr {

namespace {

ZYRVector AddScaled(const ZYRVector& a, const ZYRVector& b, float t) {
  return ZYRVector(a.x + b.x * t, a.y + b.y * t, a.z + b.z * t);
}
ZYRVector Add(const ZYRVector& a, const ZYRVector& b) { return ZYRVector(a.x + b.x, a.y + b.y, a.z + b.z); }
ZYRVector Mul(const ZYRVector& a, const ZYRVector& b) { return ZYRVector(a.x * b.x, a.y * b.y, a.z * b.z); }
ZYRVector Div(const ZYRVector& a, const ZYRVector& b) { return ZYRVector(a.x / b.x, a.y / b.y, a.z / b.z); }

// c . p - c . a for the edge from a along e, c = e x normal: negative outside the edge.
bool InsideEdge(const ZYRVector& a, const ZYRVector& b, const ZYRVector& normal, const ZYRVector& p) {
  ZYRVector c;
  c.Cross(normal, Sub(b, a));
  // c is as long as the edge, so the difference is the distance from the edge times the edge
  // length. On an edge of length 10 the tolerance lets a point lie 0.000001 outside.
  return Dot(c, p) - Dot(c, a) >= -0.00001f;
}

}  // namespace

bool Face::Setup(int32_t faceId, const ZYRVector& p0, const ZYRVector& p1, const ZYRVector& p2) {
  P0 = p0;
  P1 = p1;
  P2 = p2;
  id = faceId;
  const ZYRVector e1 = Sub(p1, p0), e2 = Sub(p2, p0);
  // Squared lengths: an edge shorter than 0.001 is refused. The corners and id are already stored
  // by then.
  if (Dot(e2, e2) < 1e-6f || Dot(e1, e1) < 1e-6f) return false;
  normal.Cross(e1, e2);
  const float length = std::sqrt(Dot(normal, normal));
  // The cross product's length is twice the area, so this catches corners in one line and protects
  // the division below.
  if (length < 1e-6f) return false;
  normal = ZYRVector(normal.x / length, normal.y / length, normal.z / length);
  d = -Dot(normal, p1);
  return true;
}

bool Face::PointInside(const ZYRVector& p) const {
  return InsideEdge(P0, P1, normal, p) && InsideEdge(P1, P2, normal, p) && InsideEdge(P2, P0, normal, p);
}

bool Face::RayIntersect(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction,
                        CollisionResults& results) const {
  // g and e are the signed distances of the segment's start and end from the plane. A hit needs
  // the start in front, the end behind and g falling, each within a small tolerance.
  const float g = Dot(normal, start) + d;
  if (g < -1e-6f) return false;
  const float e = Dot(normal, Add(start, ray)) + d;
  if (e > 1e-6f || g <= e) return false;
  const float den = -Dot(normal, direction);
  // den is the approach to the plane per unit travelled: 4 units away at 0.5 per unit gives t = 8.
  // An almost parallel ray counts as touching at its start.
  const float t = std::fabs(den) > 1e-6f ? g / den : 0.0f;
  if (!results.CheckDistance(t)) return false;
  const ZYRVector p = AddScaled(start, direction, t);
  if (!PointInside(p)) return false;
  results.Add(p, normal, t, id);
  return true;
}

bool Face::SphereIntersect(const ZYRVector& start, const ZYRVector& ray, const ZYRVector& direction, float radius,
                           const ZYRVector* scale, CollisionResults& results) const {
  ZYRVector n = normal;
  float planeD = d;
  if (scale) {
    // Dividing by the scale keeps the normal perpendicular to a face stretched unevenly; the plane
    // distance is then rebuilt from a scaled corner.
    n = Div(normal, *scale);
    n.Normalize();
    planeD = -Dot(n, Mul(P0, *scale));
  }
  const ZYRVector lead = AddScaled(start, n, -radius);  // the sphere's leading point
  const float c = Dot(n, lead) + planeD;
  const float l = Dot(n, Add(lead, ray)) + planeD;
  // Rejects a sphere moving away from the plane, one wholly behind it, and one whose leading point
  // does not reach it.
  if (l > c || c < -2 * radius || l > 0.00001f) return false;

  ZYRVector contact;
  float distance;
  // The sphere already cuts the plane. The contact is moved back onto it and the distance is the
  // negative depth, so it ranks before hits further along.
  if (c < 0) {
    contact = AddScaled(lead, n, -c);
    distance = c;
  } else {
    const float den = -Dot(n, direction);
    distance = std::fabs(den) > 0.00001f ? c / den : 0.0f;
    contact = AddScaled(lead, direction, distance);
  }
  // Back to the unscaled frame, where the corners and the edge tests are.
  const ZYRVector local = scale ? Div(contact, *scale) : contact;
  if (PointInside(local)) {
    // The stored position is the sphere's centre at contact, one radius off the face.
    results.Add(AddScaled(contact, n, radius), n, distance, id);
    return true;
  }

  // The sphere may still touch an edge or a corner: the nearest edge point, then a ray against
  // a sphere around it.
  const ZYRVector* corners[4] = {&P0, &P1, &P2, &P0};
  ZYRVector k;
  float nearest = 0;
  for (int edge = 0; edge < 3; ++edge) {
    ZYRVector point;
    Sub(*corners[edge + 1], *corners[edge]).ClosestPointOnLine(point, *corners[edge], local);
    const ZYRVector gap = Sub(local, point);
    const float squared = Dot(gap, gap);
    if (edge == 0 || squared < nearest) {
      nearest = squared;
      k = point;
    }
  }
  if (scale) k = Mul(k, *scale);
  const ZYRVector w = Sub(start, k);
  const float b = Dot(direction, w);
  // A positive b means the sphere is moving away from the edge point.
  if (b > 0) return false;
  const float disc = b * b - (Dot(w, w) - radius * radius);
  if (disc <= 0) return false;
  // The smaller root is the first touch. Heading straight at a point 5 away with radius 1: b = -5,
  // disc = 25 - 24 = 1, t = 4.
  const float t = -b - std::sqrt(disc);
  // A negative t, from a sphere that already overlaps the point, is kept; a positive one must lie
  // within the segment.
  if (t > 0 && t * t > Dot(ray, ray)) return false;
  const ZYRVector position = AddScaled(start, direction, t);
  const ZYRVector gap = Sub(position, k);
  // At t the centre is exactly one radius from k, so dividing by radius gives a unit normal.
  results.Add(position, ZYRVector(gap.x / radius, gap.y / radius, gap.z / radius), t, id);
  return true;
}

}  // namespace zyr
