// The camera's frustum planes and cross-section corners, built in camera space and carried into
// the world by the node's world rotation and position.
#include <cmath>

#include "scene3d/ccamera.h"

namespace zyr {

namespace {

ZYRVector Normalized(float x, float y, float z) {
  ZYRVector v(x, y, z);
  v.Normalize();
  return v;
}

}  // namespace

// Returns a world-space plane from the cache, rebuilding it first only if its own stale bit is
// set, so asking for one plane never builds the other five. The normals face into the frustum: a
// point p lies on the inner side when dot(normal, p) + distance is positive.
void cCamera::GetFrustumPlane(uint32_t index, ZYRVector& normal, float& distance) {
  if (index > 5) index = 5;
  UpdateWorldTransform();
  if (flags & (kPlane0Stale << index)) {
    BuildPlane(index);
    flags &= ~(kPlane0Stale << index);
  }
  normal = planeNormal[index];
  distance = planeDist[index];
}

void cCamera::BuildPlane(uint32_t index) {
  // Normal and a point on the plane in camera space; the side planes of a perspective frustum
  // pass through the eye.
  ZYRVector normal, point;
  // For a camera at the origin without rotation and nearRange 1, the near plane becomes normal (0,
  // 0, 1) and distance -1, so a point at z = 5 scores 4 and one at z = 0.5 scores -0.5.
  if (index == kNear) {
    normal = {0, 0, 1};
    point = {0, 0, nearRange};
  } else if (index == kFar) {
    normal = {0, 0, -1};
    point = {0, 0, farRange};
  } else if (fov == 0) {
    const ZYRVector kNormals[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const ZYRVector kPoints[4] = {{left, 0, 0}, {right, 0, 0}, {0, bottom, 0}, {0, top, 0}};
    // The tables run left, right, bottom, top, so the side plane indices must be consecutive from
    // kLeft in that order.
    normal = kNormals[index - kLeft];
    point = kPoints[index - kLeft];
  } else if (flags & kOffCenter) {
    // The left plane holds the eye and the points (left, y, n), and (n, 0, -left) is perpendicular
    // to all of them. With n = 1 and left = -2 it is (1, 0, 2) before normalizing, which points
    // inward.
    const float n = nearRange;
    const ZYRVector kNormals[4] = {Normalized(n, 0, -left), Normalized(-n, 0, right), Normalized(0, n, -bottom),
                                   Normalized(0, -n, top)};
    normal = kNormals[index - kLeft];
  } else {
    // fov is the full horizontal angle in degrees, so dividing by 360 gives half of it in radians:
    // 90 becomes about 0.785, and the left normal about (0.707, 0, 0.707). The vertical half angle
    // follows from the aspect ratio.
    const float a = fov * 3.14159265f / 360;
    const float b = std::atan(tanHalfFov / aspect);
    const ZYRVector kNormals[4] = {{std::cos(a), 0, std::sin(a)},
                                   {-std::cos(a), 0, std::sin(a)},
                                   {0, std::cos(b), std::sin(b)},
                                   {0, -std::cos(b), std::sin(b)}};
    normal = kNormals[index - kLeft];
  }
  const ZYRQuaternion& rotation = GetWorldRotation();
  const ZYRVector& position = GetWorldPosition();
  // The normal is a direction and is only rotated; the point is also moved by the camera's
  // position.
  normal.Mult(rotation);
  point.Mult(rotation);
  point = {point.x + position.x, point.y + position.y, point.z + position.z};
  planeNormal[index] = normal;
  planeDist[index] = -(normal.x * point.x + normal.y * point.y + normal.z * point.z);
}

// Writes the corners at camera-space depth d in the order left-bottom, left-top, right-bottom,
// right-top.
void cCamera::GetFrustumCorners(float d, ZYRVector corners[4]) {
  float x0, x1, y0, y1;  // the cross-section's bounds in camera space
  if (fov == 0) {
    x0 = left, x1 = right, y0 = bottom, y1 = top;
  } else if (flags & kOffCenter) {
    // The off-center bounds are measured at the near plane and grow linearly with depth: left =
    // -0.5 at nearRange 1 becomes -5 at d = 10. nearRange must not be 0 here.
    const float s = d / nearRange;
    x0 = left * s, x1 = right * s, y0 = bottom * s, y1 = top * s;
  } else {
    // With fov 90, aspect 2 and d = 10 the half width is 10 and the half height 5.
    const float t = tanHalfFov * d, v = tanHalfFov / aspect * d;
    x0 = -t, x1 = t, y0 = -v, y1 = v;
  }
  const ZYRVector camera[4] = {{x0, y0, d}, {x0, y1, d}, {x1, y0, d}, {x1, y1, d}};
  const ZYRQuaternion& rotation = GetWorldRotation();
  const ZYRVector& position = GetWorldPosition();
  for (int i = 0; i < 4; ++i) {
    ZYRVector corner = camera[i];
    corner.Mult(rotation);
    corners[i] = {corner.x + position.x, corner.y + position.y, corner.z + position.z};
  }
}

}  // namespace zyr
