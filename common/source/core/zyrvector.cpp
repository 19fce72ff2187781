/*
 * Computes lengths, closest points, projections and transforms of row vectors. Most methods build
 * their result in a temporary before assigning it, so an argument may be the vector itself.
 * Near-zero squared lengths, around 0.000001, are caught before a division by them. The matrix
 * products read the elements row by row, with the translation in the fourth row of a 4x4 matrix,
 * and the quaternion methods for one axis use the matching row of the rotation matrix.
 */
#include "core/zyrvector.h"

#include <cmath>

#include "core/zyrmatrix.h"
#include "core/zyrquaternion.h"
#include "core/zyrvector_math.h"

namespace zyr {

namespace {

ZYRVector Add(const ZYRVector& a, const ZYRVector& b) {
  return ZYRVector(a.x + b.x, a.y + b.y, a.z + b.z);
}

ZYRVector Scale(const ZYRVector& a, float s) { return ZYRVector(a.x * s, a.y * s, a.z * s); }

ZYRVector AddScaled(const ZYRVector& a, const ZYRVector& b, float t) { return Add(a, Scale(b, t)); }

// The comparison also turns NaN into 0.
float RootOrZero(float squared) { return squared > 0 ? std::sqrt(squared) : 0.0f; }

}  // namespace

// The operands are swapped against the usual order: a = (1,0,0) and b = (0,1,0) give (0,0,-1).
void ZYRVector::Cross(const ZYRVector& a, const ZYRVector& b) {
  *this = ZYRVector(b.y * a.z - a.y * b.z, a.x * b.z - b.x * a.z, a.y * b.x - a.x * b.y);
}

float ZYRVector::GetLength() const { return RootOrZero(Dot(*this, *this)); }

float ZYRVector::GetDistance(const ZYRVector& other) const {
  const ZYRVector d = Sub(other, *this);
  return RootOrZero(Dot(d, d));
}

void ZYRVector::Normalize() {
  const float s = Dot(*this, *this);
  // Vectors shorter than about 0.001 stay as they are, so the result is not certain to have unit
  // length.
  if (s < 0.000001f || s == 1.0f) return;
  const float length = std::sqrt(s);
  x /= length;
  y /= length;
  z /= length;
}

void ZYRVector::Interpolate(const ZYRVector& a, const ZYRVector& b, float t) {
  *this = AddScaled(a, Sub(b, a), t);
}

void ZYRVector::ClosestPointOnLine(ZYRVector& out, const ZYRVector& origin,
                                   const ZYRVector& point) const {
  const float dd = Dot(*this, *this);
  // t is the fraction along the segment: direction (10,0,0) from the zero point and point (3,4,0)
  // give 30 / 100 = 0.3, hence (3,0,0). A direction of almost no length yields the origin.
  const float t = dd > 0.000001f ? Dot(*this, Sub(point, origin)) / dd : 0.0f;
  if (t <= 0)
    out = origin;
  else if (t >= 1)
    out = Add(origin, *this);
  else
    out = AddScaled(origin, *this, t);
}

void ZYRVector::ClosestPointOnSegment(ZYRVector& out, const ZYRVector& start,
                                      const ZYRVector& end, const ZYRVector& point) const {
  // With a unit direction b is a distance, not a fraction.
  const float b = Dot(Sub(point, start), *this);
  const ZYRVector span = Sub(end, start);
  // The sign must be tested first, since squaring loses it. Comparing squares then saves a root: b
  // = 12 on a segment of length 10 gives 144 >= 100, so the end.
  if (b <= 0)
    out = start;
  else if (b * b >= Dot(span, span))
    out = end;
  else
    out = AddScaled(start, *this, b);
}

void ZYRVector::ProjectOnNormal(const ZYRVector& a, const ZYRVector& b) {
  ZYRVector n;
  n.Cross(a, b);
  const float nn = Dot(n, n);
  // The division by n's squared length makes up for n not being normalised. Parallel or tiny a and
  // b span no plane, and the result is zero.
  if (nn > 0.000001f)
    *this = Scale(n, Dot(n, *this) / nn);
  else
    *this = ZYRVector();
}

void ZYRVector::Mult(const ZYRMatrix3& m) {
  const float* e = m.mat;
  *this = ZYRVector(x * e[0] + y * e[3] + z * e[6], x * e[1] + y * e[4] + z * e[7],
                    x * e[2] + y * e[5] + z * e[8]);
}

void ZYRVector::Mult(const ZYRMatrix4& m) {
  const float* e = m.mat;
  *this = ZYRVector(x * e[0] + y * e[4] + z * e[8] + e[12], x * e[1] + y * e[5] + z * e[9] + e[13],
                    x * e[2] + y * e[6] + z * e[10] + e[14]);
}

void ZYRVector::MultProj(const ZYRMatrix4& m) {
  // Needs the untransformed x, y and z, so it must come before Mult overwrites them.
  const float w = x * m.mat[3] + y * m.mat[7] + z * m.mat[11] + m.mat[15];
  Mult(m);
  x /= w;
  y /= w;
  z /= w;
}

// A vector on one axis turns into that axis' row of the rotation matrix, scaled.
void ZYRVector::MultX(const ZYRQuaternion& q) {
  const float s = x;
  *this = ZYRVector(s * (1 - 2 * (q.y * q.y + q.z * q.z)), s * 2 * (q.x * q.y + q.w * q.z),
                    s * 2 * (q.x * q.z - q.w * q.y));
}

// A quarter turn about z, with w and z near 0.7071, takes (0,s,0) to (-s,0,0).
void ZYRVector::MultY(const ZYRQuaternion& q) {
  const float s = y;
  *this = ZYRVector(s * 2 * (q.x * q.y - q.w * q.z), s * (1 - 2 * (q.x * q.x + q.z * q.z)),
                    s * 2 * (q.y * q.z + q.w * q.x));
}

void ZYRVector::MultZ(const ZYRQuaternion& q) {
  const float s = z;
  *this = ZYRVector(s * 2 * (q.x * q.z + q.w * q.y), s * 2 * (q.y * q.z - q.w * q.x),
                    s * (1 - 2 * (q.x * q.x + q.y * q.y)));
}

// No division by w takes place here. With w = 0 the translation row drops out, so directions only
// turn and scale.
void ZYRVector4::Mult(const ZYRMatrix4& m) {
  const float* e = m.mat;
  *this = ZYRVector4(x * e[0] + y * e[4] + z * e[8] + w * e[12],
                     x * e[1] + y * e[5] + z * e[9] + w * e[13],
                     x * e[2] + y * e[6] + z * e[10] + w * e[14],
                     x * e[3] + y * e[7] + z * e[11] + w * e[15]);
}

}  // namespace zyr
