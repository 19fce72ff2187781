// 3 x 3 and 4 x 4 float matrices, stored row by row, for row vectors (v' = v M). A product A B
// applies A first. In a 4 x 4 matrix elements 12-14 hold the translation and 3, 7, 11 the
// projective column.
#pragma once

#include "core/zyrquaternion.h"
#include "core/zyrvector.h"

namespace zyr {

class ZYRMatrix4;

class ZYRMatrix3 {
 public:
  float mat[9];

  void Identity();
  bool IsIdentity() const;
  void MakeFromAxes(const ZYRVector& a, const ZYRVector& b, const ZYRVector& c);
  // Row i of the rotation matrix multiplied by scale component i
  void MakeFromQuatScale(const ZYRQuaternion& q, const ZYRVector& scale);
  void MakeFromQuat(float w, float x, float y, float z);
  void MakeInverseFromQuatScale(const ZYRQuaternion& q, const ZYRVector& scale);
  void MakeFromEulerYXZ(float ax, float ay, float az);
  void MakeFromAxisAngle(float ax, float ay, float az, float angle);
  void MakeRotationX(float angle);
  void MakeRotationY(float angle);
  void MakeRotationZ(float angle);

  // this = this other; an identity on either side is taken without multiplying
  void Mult(const ZYRMatrix3& other);
  // this = this times the upper-left 3 x 3 of other
  void Mult(const ZYRMatrix4& other);
  void Transpose();

  float GetEulerX() const;
  float GetEulerY() const;
  float GetEulerZ() const;
};

class ZYRMatrix4 {
 public:
  float mat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  void Identity();
  bool IsIdentity() const;
  void MakeFromMatrix3(const ZYRMatrix3& m);
  // v' = (v scaled) rotated + position
  void MakeWorld(const ZYRQuaternion& rotation, const ZYRVector& position, const ZYRVector& scale);
  void MakeWorldFromMatrix3(const ZYRMatrix3& rotation, const ZYRVector& position,
                            const ZYRVector& scale);
  void MakeInverseWorld(const ZYRQuaternion& rotation, const ZYRVector& position,
                        const ZYRVector& scale);
  void MakeInverseWorld(const ZYRMatrix3& rotation, const ZYRVector& position,
                        const ZYRVector& scale);

  // this = this other; an identity on either side is taken without multiplying
  void Mult(const ZYRMatrix4& other);

  // Projections in the active renderer's clip-space conventions (clipspace.h).
  // y1 maps to -1 and y2 to +1.
  void MakeOrtho(float left, float right, float y1, float y2, float near, float far);
  // fov in degrees; fov 0 makes an orthographic projection orthoWidth wide.
  void MakeCameraProj(float fov, float aspect, float near, float far, float orthoWidth);
  void MakeProjOffCenter(bool orthographic, float left, float right, float top, float bottom,
                         float near, float far);
};

}  // namespace zyr
