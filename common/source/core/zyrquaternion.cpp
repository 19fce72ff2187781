/*
 * Builds rotations from angles, axes, matrices or directions, combines and blends them, and reads
 * Euler angles back. The look-at methods work out yaw and pitch and hand them to MakeFromEulerYXZ,
 * so they share its turn order. The angle getters and ClearRoll use formulas that hold for unit
 * quaternions. Mult and the two turn adders do not restore the length, so after a long chain of
 * them the caller has to normalize.
 */
#include "core/zyrquaternion.h"

#include <cmath>

#include "zyr.h"
#include "core/zyrmatrix.h"

namespace zyr {

namespace {

// The turn of angle degrees about axis 0, 1 or 2 (X, Y, Z)
ZYRQuaternion AxisTurn(int axis, float angle) {
  // Half the angle, because q v q^-1 applies the quaternion twice: 90 degrees about Y gives
  // (0.707, 0, 0.707, 0).
  const float h = angle * 0.5f;
  const float c = Cos(h), s = Sin(h);
  if (axis == 0) return ZYRQuaternion(c, s, 0, 0);
  if (axis == 1) return ZYRQuaternion(c, 0, s, 0);
  return ZYRQuaternion(c, 0, 0, s);
}

ZYRQuaternion Scaled(const ZYRQuaternion& q, float f) {
  return ZYRQuaternion(q.w * f, q.x * f, q.y * f, q.z * f);
}

// A rational approximation of 1 / sqrt(d), exactly 1 at d = 1
float FastInverseRoot(float d) {
  // At d = 0.5 this gives 51 / 36.0625 = 1.41421, the true root to five decimals. At d = 0 it
  // gives 8 rather than dividing by zero.
  return ((d + 6) * d + 1) * (8 * (d + 1)) / ((((d + 28) * d + 70) * d + 28) * d + 1);
}

// Beyond this |2(yz - wx)| the X angle is within a hair of +-90 and Y, Z are ambiguous.
constexpr float kGimbalBlend = 0.999997f;
// GetEulerY and GetEulerZ change formula only past this value, a little nearer the pole than where
// GetEulerX starts to blend.
constexpr float kGimbalLock = 0.999998f;

}  // namespace

void ZYRQuaternion::MakeFromEulerYXZ(float ax, float ay, float az) {
  const float cx = Cos(ax * 0.5f), sx = Sin(ax * 0.5f);
  const float cy = Cos(ay * 0.5f), sy = Sin(ay * 0.5f);
  const float cz = Cos(az * 0.5f), sz = Sin(az * 0.5f);
  w = cy * cx * cz + sy * sx * sz;
  x = cy * sx * cz + sy * cx * sz;
  y = sy * cx * cz - cy * sx * sz;
  z = cy * cx * sz - sy * sx * cz;
}

// The product qY qX written out, equal to MakeFromEulerYXZ with az = 0.
void ZYRQuaternion::MakeFromEulerYX(float ax, float ay) {
  const float cx = Cos(ax * 0.5f), sx = Sin(ax * 0.5f);
  const float cy = Cos(ay * 0.5f), sy = Sin(ay * 0.5f);
  *this = ZYRQuaternion(cy * cx, cy * sx, sy * cx, -sy * sx);
}

void ZYRQuaternion::MakeFromAxisAngle(float ax, float ay, float az, float angle) {
  const float length2 = ax * ax + ay * ay + az * az;
  // An axis shorter than 0.001 has no usable direction and gives the identity; a longer one may
  // have any length.
  if (length2 < 0.000001f) {
    *this = ZYRQuaternion(1, 0, 0, 0);
    return;
  }
  if (length2 != 1.0f) {
    const float length = std::sqrt(length2);
    ax /= length;
    ay /= length;
    az /= length;
  }
  const float s = Sin(angle * 0.5f);
  *this = ZYRQuaternion(Cos(angle * 0.5f), ax * s, ay * s, az * s);
}

void ZYRQuaternion::MakeFromMatrix(const ZYRMatrix3& matrix) {
  const float* m = matrix.mat;
  // For a rotation matrix this sum is 4 w * w. It nears 0 at half turns, where dividing by s would
  // fail, so the other branches solve for the largest of x, y and z instead.
  const float trace1 = m[0] + m[4] + m[8] + 1;
  if (trace1 > 0.000001f) {
    const float s = std::sqrt(trace1) * 2;  // 4w
    *this = ZYRQuaternion(s / 4, (m[5] - m[7]) / s, (m[6] - m[2]) / s, (m[1] - m[3]) / s);
  } else if (m[0] >= m[4] && m[0] >= m[8]) {
    // A half turn about X has the diagonal 1, -1, -1: trace1 is 0, s is sqrt(4) * 2 = 4, and the
    // result is x = 1 with the rest 0.
    const float s = std::sqrt(1 + m[0] - m[4] - m[8]) * 2;  // 4x
    *this = ZYRQuaternion((m[5] - m[7]) / s, s / 4, (m[1] + m[3]) / s, (m[2] + m[6]) / s);
  } else if (m[4] >= m[8]) {
    const float s = std::sqrt(1 + m[4] - m[0] - m[8]) * 2;  // 4y
    *this = ZYRQuaternion((m[6] - m[2]) / s, (m[1] + m[3]) / s, s / 4, (m[5] + m[7]) / s);
  } else {
    const float s = std::sqrt(1 + m[8] - m[0] - m[4]) * 2;  // 4z
    *this = ZYRQuaternion((m[1] - m[3]) / s, (m[2] + m[6]) / s, (m[5] + m[7]) / s, s / 4);
  }
  Normalize();
}

void ZYRQuaternion::Mult(const ZYRQuaternion& other) {
  // A w of exactly 1 is taken as the identity, whatever x, y and z hold.
  if (other.w == 1.0f) return;
  if (w == 1.0f)
    *this = other;
  else
    *this = Hamilton(other, *this);
}

void ZYRQuaternion::AddLocalRotation(int axis, float angle) {
  // AxisTurn takes every axis other than 0 and 1 as Z, so a bad axis must be stopped here; the
  // rotation then stays as it was.
  if (axis < 0 || axis > 2) return;
  *this = Hamilton(*this, AxisTurn(axis, angle));
}

void ZYRQuaternion::AddGlobalRotation(int axis, float angle) {
  if (axis < 0 || axis > 2) return;
  *this = Hamilton(AxisTurn(axis, angle), *this);
}

float ZYRQuaternion::Dot(const ZYRQuaternion& other) const {
  return w * other.w + x * other.x + y * other.y + z * other.z;
}

void ZYRQuaternion::Normalize() {
  const float s = Dot(*this);
  // A quaternion too short to have a direction is left unchanged instead of being blown up by the
  // division.
  if (s < 0.000001f || s == 1.0f) return;
  *this = Scaled(*this, 1.0f / std::sqrt(s));
}

// Needs no zero check, as a zero quaternion is multiplied by 8 and stays zero. The approximation
// is meant for lengths near 1.
void ZYRQuaternion::NormalizeFast() { *this = Scaled(*this, FastInverseRoot(Dot(*this))); }

void ZYRQuaternion::Lerp(const ZYRQuaternion& from, const ZYRQuaternion& to, float t) {
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  ZYRQuaternion r;
  if (from.Dot(to) < 0)  // blend from the negated start, the shorter way round
    r = ZYRQuaternion((to.w + from.w) * t - from.w, (to.x + from.x) * t - from.x,
                      (to.y + from.y) * t - from.y, (to.z + from.z) * t - from.z);
  else
    r = ZYRQuaternion(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                      from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
  // With unit inputs and a dot product of at least 0 after the sign choice, the squared length
  // here lies between 0.5 and 1, where the fast root is accurate.
  r.NormalizeFast();
  *this = r;
}

void ZYRQuaternion::Slerp(const ZYRQuaternion& from, const ZYRQuaternion& to, float t) {
  const double d = double(from.w) * to.w + double(from.x) * to.x + double(from.y) * to.y +
                   double(from.z) * to.z;
  // Rotations this close return the start even at t = 1. The test also keeps r long enough for
  // Normalize: at d = -0.999999 its squared length is about 0.000002, above the 0.000001 cut-off.
  if (d >= 0.999999 || d <= -0.999999) {
    *this = from;
    return;
  }
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  if (d >= 0.9995) {
    Lerp(from, to, t);
    return;
  }
  // r: the unit direction from the start toward to, orthogonal to the start
  const float df = float(d);
  ZYRQuaternion r(to.w - df * from.w, to.x - df * from.x, to.y - df * from.y, to.z - df * from.z);
  r.Normalize();
  const double a = std::acos(std::fabs(d)) * t;
  // For d below 0 the path begins at the negated start, which is the same rotation. With d = -0.5
  // and t = 1 the angle is 60 degrees, so c = -0.5, s = 0.866 and the sum is exactly to.
  const float c = float(d < 0 ? -std::cos(a) : std::cos(a));
  const float s = float(std::sin(a));
  *this = ZYRQuaternion(c * from.w + s * r.w, c * from.x + s * r.x, c * from.y + s * r.y,
                        c * from.z + s * r.z);
}

float ZYRQuaternion::GetEulerX() const {
  float s = 2 * (y * z - w * x);
  // Rounding can push s slightly past 1, outside the domain of the arcsine.
  if (s > 1) s = 1;
  if (s < -1) s = -1;
  const float plain = -ASin(s);
  if (s <= kGimbalBlend && s >= -kGimbalBlend) return plain;
  // Near +-90 the plain value loses precision: blend toward the angle about X alone.
  float c = 2 * ATan2(x, w);
  // Folds the angle into -90..90, since q and -q must give the same X: with x = w = -0.707, c is
  // -270 and becomes 90.
  if (c > 90) c = 180 - c;
  if (c < -90) c = -180 - c;
  // The weight of the plain value: 1 at |s| = 0.999997, falling to 0 at |s| = 1, so the result
  // does not jump where the blend begins.
  const float d = (1 - std::fabs(s)) * 333333.34f;
  return (1 - d) * c + d * plain;
}

float ZYRQuaternion::GetEulerY() const {
  const float s = 2 * (y * z - w * x);
  const float m6 = 2 * (w * y + x * z);
  const float m8 = 1 - 2 * (x * x + y * y);
  float angle;
  // At X = -90 only the sum Y + Z is determined, as 2 * ATan2(z, w). GetEulerZ reports 0 or 180 by
  // the same sign test and Y takes the rest, so the two must change together.
  if (s > kGimbalLock)
    angle = 2 * ATan2(z, w) + (m6 < 0 ? 0.0f : 180.0f);
  else if (s < -kGimbalLock)
    angle = m8 > 0 ? -2 * ATan2(z, w) : 180 - 2 * ATan2(z, w);
  else
    angle = ATan2(m6, m8);
  // One turn is enough: the raw angle lies between -360 and 540, which become 0 and 180.
  if (angle < 0) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

float ZYRQuaternion::GetEulerZ() const {
  const float s = 2 * (y * z - w * x);
  const float m4 = 1 - 2 * (x * x + z * z);
  float angle;
  if (s > kGimbalLock)
    angle = 2 * (w * y + x * z) < 0 ? 0.0f : 180.0f;
  else if (s < -kGimbalLock)
    angle = m4 > 0 ? 0.0f : 180.0f;
  else
    angle = ATan2(2 * (x * y + w * z), m4);
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  return angle;
}

void ZYRQuaternion::LookAt(float dx, float dy, float dz, float roll) {
  LookAtSnapped(dx, dy, dz, roll, 0);
}

void ZYRQuaternion::LookAtSnapped(float dx, float dy, float dz, float roll, float step) {
  const bool snap = step > 0.0001f;
  float yaw = ATan2(dx, dz);
  // In the default rounding mode halves go to the even multiple: with step 90, a yaw of 45 becomes
  // 0 and 135 becomes 180.
  if (snap) yaw = std::nearbyint(yaw / step) * step;
  float pitch = 0;
  if (std::fabs(dy) >= 0.000001f) {
    const float h = std::sqrt(dx * dx + dz * dz);
    // Straight up or down would divide by zero below, so the pitch is set directly and is not
    // snapped. Up is negative because a positive X turn tips +Z downward.
    if (h < 0.000001f)
      pitch = dy > 0 ? -90.0f : 90.0f;
    else {
      pitch = -ATan(dy / h);
      if (snap) pitch = std::nearbyint(pitch / step) * step;
    }
  }
  MakeFromEulerYXZ(pitch, yaw, roll);
}

void ZYRQuaternion::ClearRoll() {
  const float a = -(w * z + x * y);
  // Here c would be 0 and p and q could not be scaled. A 90 degree roll has w = z = 0.707, so a =
  // -0.5, root = 0.707 and the result is the identity.
  if (std::fabs(a) >= 0.5f) {
    const float root = std::sqrt(std::fabs(a));
    *this = ZYRQuaternion(w / root, x / root, 0, 0);
    return;
  }
  const float c = std::sqrt(1 - 4 * a * a);
  const float h = w * w - x * x + y * y - z * z;
  const float l = x * w - y * z;
  // p and q become the cosine and sine of half the X angle. The sign of h picks the form that adds
  // two values of like sign, so that nothing cancels out.
  float p = h >= 0 ? (h + c) / 2 : l;
  float q = h >= 0 ? l : (c - h) / 2;
  const float pq = std::sqrt(p * p + q * q);
  p /= pq;
  q /= pq;
  // r and t are the y and w parts left once the X turn is taken off. Scaled to unit length they
  // form a pure Y turn, and the final product has the shape of MakeFromEulerYX, without roll.
  float r = y * p - z * q;
  float t = x * q + w * p;
  const float rt = std::sqrt(r * r + t * t);
  r /= rt;
  t /= rt;
  *this = ZYRQuaternion(t * p, t * q, r * p, -r * q);
}

}  // namespace zyr
