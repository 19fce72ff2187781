/*
 * Keeps an axis-aligned box as its low and high ends, and tests it against planes, a clip volume,
 * rays and moving spheres. The ray and sphere tests cut the path into one interval per axis and
 * intersect these; the box is hit when a common interval remains that overlaps 0 to 1, the path
 * from start to end. Callers pass the inverse of the path's components, so each axis costs only
 * multiplications. The constructor pads the box, while Set stores the ends exactly as given.
 */
#include "scene3d/boundingbox.h"

#include <algorithm>
#include <cstdlib>

#include "core/zyrmatrix.h"

namespace zyr {

namespace {

// One slab: the entry and exit fractions of the ray on an axis.
struct Slab {
  float near, far;
};

// A negative direction meets the high end first, so the ends swap to keep near before far. For a
// slab from 2 to 4, start 0 and inverse 0.125 (a ray 8 long), the result is 0.25 to 0.5.
Slab SlabOf(float low, float high, float start, float inverse) {
  if (inverse >= 0) return {(low - start) * inverse, (high - start) * inverse};
  return {(high - start) * inverse, (low - start) * inverse};
}

}  // namespace

BoundingBox::BoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
  Set(minX, minY, minZ, maxX, maxY, maxZ);
  Pad();
}

void BoundingBox::Set(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
  this->minX = minX;
  this->minY = minY;
  this->minZ = minZ;
  this->maxX = maxX;
  this->maxY = maxY;
  this->maxZ = maxZ;
}

void BoundingBox::Pad() {
  minX -= kBoxPadding;
  minY -= kBoxPadding;
  minZ -= kBoxPadding;
  maxX += kBoxPadding;
  maxY += kBoxPadding;
  maxZ += kBoxPadding;
}

// The ends are inverted, so the first point merged in by minimum and maximum replaces both.
void BoundingBox::MakeEmpty() { Set(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f); }

// Tests only the corner farthest along the normal: if that one is not in front of the plane, no
// corner is. A box that just touches the plane from behind gives false.
bool BoundingBox::PlaneSide(const ZYRVector& normal, float distance) const {
  const float x = normal.x >= 0 ? maxX : minX;
  const float y = normal.y >= 0 ? maxY : minY;
  const float z = normal.z >= 0 ? maxZ : minZ;
  return normal.x * x + normal.y * y + normal.z * z + distance > 0;
}

// A sum reaches 8 or -8 only when all eight corners lie beyond the same side, which rules the box
// out. Corners on opposite sides cancel, so a box spanning the view passes. Some boxes outside
// near a corner of the volume pass too.
bool BoundingBox::InClipSpace(const ZYRMatrix4& matrix, float zLow, float zHigh) const {
  int sumX = 0, sumY = 0, sumZ = 0;
  for (int corner = 0; corner < 8; ++corner) {
    ZYRVector4 p((corner & 1) ? maxX : minX, (corner & 2) ? maxY : minY, (corner & 4) ? maxZ : minZ, 1);
    p.Mult(matrix);
    const float x = p.x / p.w, y = p.y / p.w, z = p.z / p.w;
    sumX += (x > 1) - (x < -1);
    sumY += (y > 1) - (y < -1);
    sumZ += (z > zHigh) - (z < zLow);
  }
  return std::abs(sumX) < 8 && std::abs(sumY) < 8 && std::abs(sumZ) < 8;
}

// Returns 0 for a miss, or the face entered: 1 and 2 for low and high x, 3 and 4 for y, 5 and 6
// for z. On a tie the earlier axis keeps the code. When the start is inside the box, t is
// negative. A miss leaves t untouched.
int BoundingBox::RayIntersect(const ZYRVector& start, const ZYRVector& inverseRay, float& t) const {
  const Slab x = SlabOf(minX, maxX, start.x, inverseRay.x);
  const Slab y = SlabOf(minY, maxY, start.y, inverseRay.y);
  if (x.near > y.far || y.near > x.far) return 0;
  int code = inverseRay.x >= 0 ? 1 : 2;
  float near = x.near, far = x.far;
  if (y.near > near) {
    near = y.near;
    code = inverseRay.y >= 0 ? 3 : 4;
  }
  if (y.far < far) far = y.far;
  const Slab z = SlabOf(minZ, maxZ, start.z, inverseRay.z);
  if (near > z.far || z.near > far) return 0;
  if (z.near > near) {
    near = z.near;
    code = inverseRay.z >= 0 ? 5 : 6;
  }
  if (z.far < far) far = z.far;
  if (far < 0 || near > 1) return 0;
  t = near;
  return code;
}

// Shrinks the sphere to a point by growing the box by the radius. The grown box keeps square
// corners, so a sphere passing close to an edge can count as a hit. The scale applies before the
// growth, so the radius is in scaled units.
bool BoundingBox::SweptSphereIntersect(const ZYRVector& start, const ZYRVector& inverseRay, float radius,
                                       const ZYRVector* scale, float& t) const {
  BoundingBox box = *this;
  if (scale) {
    // A mirrored (negative) scale swaps an axis's ends.
    const auto [x0, x1] = std::minmax({minX * scale->x, maxX * scale->x});
    const auto [y0, y1] = std::minmax({minY * scale->y, maxY * scale->y});
    const auto [z0, z1] = std::minmax({minZ * scale->z, maxZ * scale->z});
    box.Set(x0, y0, z0, x1, y1, z1);
  }
  const Slab x = SlabOf(box.minX - radius, box.maxX + radius, start.x, inverseRay.x);
  const Slab y = SlabOf(box.minY - radius, box.maxY + radius, start.y, inverseRay.y);
  const Slab z = SlabOf(box.minZ - radius, box.maxZ + radius, start.z, inverseRay.z);
  float near = x.near, far = x.far;
  if (near > y.far || y.near > far) return false;
  if (y.near > near) near = y.near;
  if (y.far < far) far = y.far;
  if (near > z.far || z.near > far) return false;
  if (z.near > near) near = z.near;
  if (z.far < far) far = z.far;
  if (far < 0 || near > 1) return false;
  t = near;
  return true;
}

}  // namespace zyr
