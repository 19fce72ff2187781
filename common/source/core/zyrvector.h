// Three- and four-component float vectors. Vectors are rows: a point is transformed as v' = v M.
#pragma once

#include "core/zyrquaternion.h"

namespace zyr {

class ZYRMatrix3;
class ZYRMatrix4;

class ZYRVector {
 public:
  float x = 0, y = 0, z = 0;

  ZYRVector() = default;
  ZYRVector(float x, float y, float z) : x(x), y(y), z(z) {}

  // this = b x a
  void Cross(const ZYRVector& a, const ZYRVector& b);
  float GetLength() const;
  float GetDistance(const ZYRVector& other) const;
  void Normalize();
  // this = a + (b - a) t, t not clamped
  void Interpolate(const ZYRVector& a, const ZYRVector& b, float t);
  // this is the segment direction d: the point of origin..origin + d closest to point
  void ClosestPointOnLine(ZYRVector& out, const ZYRVector& origin, const ZYRVector& point) const;
  // this is the unit direction from start to end: the point of the segment closest to point
  void ClosestPointOnSegment(ZYRVector& out, const ZYRVector& start, const ZYRVector& end,
                             const ZYRVector& point) const;
  // this = its projection onto n = b x a
  void ProjectOnNormal(const ZYRVector& a, const ZYRVector& b);

  void Mult(const ZYRMatrix3& m);
  // Affine: [x y z 1] M without the projective column
  void Mult(const ZYRMatrix4& m);
  // [x y z 1] M divided by its fourth component
  void MultProj(const ZYRMatrix4& m);
  // this = q this q^-1 for a unit quaternion q; inline for the scene graph's hot loops
  void Mult(const ZYRQuaternion& q) {
    // v' = v + w t + u x t with u the vector part and t = 2 u x v
    const float tx = (q.y * z - y * q.z) * 2.0f, ty = (x * q.z - q.x * z) * 2.0f, tz = (y * q.x - x * q.y) * 2.0f;
    *this = ZYRVector(x + tx * q.w + (q.y * tz - ty * q.z), y + ty * q.w + (tx * q.z - q.x * tz),
                      z + tz * q.w + (ty * q.x - tx * q.y));
  }
  // The same rotation for a vector on one axis: only x, only y or only z is read.
  void MultX(const ZYRQuaternion& q);
  void MultY(const ZYRQuaternion& q);
  void MultZ(const ZYRQuaternion& q);
};

class ZYRVector4 {
 public:
  float x, y, z, w;

  ZYRVector4() = default;
  ZYRVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  // this = [x y z w] M, all four columns
  void Mult(const ZYRMatrix4& m);
};

}  // namespace zyr
