// Rotation quaternion, stored w first. q rotates a vector as q v q^-1 (Hamilton product); Euler
// angles are degrees combined as qY(y) qX(x) qZ(z), so a vector turns about Z, then X, then Y.
#pragma once

namespace zyr {

class ZYRMatrix3;

class ZYRQuaternion {
 public:
  float w, x, y, z;

  ZYRQuaternion() = default;
  ZYRQuaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}

  void MakeFromEulerYXZ(float ax, float ay, float az);
  void MakeFromEulerYX(float ax, float ay);
  void MakeFromAxisAngle(float ax, float ay, float az, float angle);
  void MakeFromMatrix(const ZYRMatrix3& m);

  // this = other this: apply this rotation, then other
  void Mult(const ZYRQuaternion& other);
  // axis 0, 1 or 2 (X, Y, Z); a turn about the object's own axis or about the world axis
  void AddLocalRotation(int axis, float angle);
  void AddGlobalRotation(int axis, float angle);

  float Dot(const ZYRQuaternion& other) const;
  void Normalize();
  void NormalizeFast();
  void Lerp(const ZYRQuaternion& from, const ZYRQuaternion& to, float t);
  void Slerp(const ZYRQuaternion& from, const ZYRQuaternion& to, float t);

  // The angles that MakeFromEulerYXZ turns back into this rotation: X in -90..90, Y in 0..360,
  // Z in -180..180.
  float GetEulerX() const;
  float GetEulerY() const;
  float GetEulerZ() const;

  void LookAt(float dx, float dy, float dz, float roll);
  // As LookAt, with yaw and pitch rounded to multiples of step when step > 0.0001
  void LookAtSnapped(float dx, float dy, float dz, float roll, float step);
  void ClearRoll();
};

// The Hamilton product a b: the rotation b, then a.
inline ZYRQuaternion Hamilton(const ZYRQuaternion& a, const ZYRQuaternion& b) {
  return ZYRQuaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}
inline ZYRQuaternion Conjugate(const ZYRQuaternion& q) { return ZYRQuaternion(q.w, -q.x, -q.y, -q.z); }

}  // namespace zyr
