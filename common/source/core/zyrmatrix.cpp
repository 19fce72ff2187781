/*
 * Builds and combines the 3x3 and 4x4 matrices for rotations, object placement and projection.
 * Elements are stored row by row and vectors are rows multiplied from the left, so an object's
 * translation sits in elements 12 to 14 and a.Mult(b) applies a first, then b. Rotations from
 * quaternions pass through MakeFromQuat, and world matrices are assembled from the resulting 3x3.
 * Projections fill their x and y terms, then take the depth terms and finally the y flip from the
 * renderer's current clip space, so they have to be rebuilt if that changes.
 */
#include "core/zyrmatrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "frame/clipspace.h"
#include "zyr.h"

namespace zyr {

namespace {

// Compares exactly, so a nearly identity matrix is still multiplied in full and a NaN never
// passes.
bool IsIdentityOf(const float* m, int n) {
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col)
      if (m[row * n + col] != (row == col ? 1.0f : 0.0f)) return false;
  return true;
}

// out = a b for n x n matrices; out may not alias a or b
void Product(float* out, const float* a, const float* b, int n) {
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      float sum = 0;
      for (int k = 0; k < n; ++k) sum += a[row * n + k] * b[k * n + col];
      out[row * n + col] = sum;
    }
}

ZYRMatrix3 RotationOf(const ZYRQuaternion& q) {
  ZYRMatrix3 m;
  m.MakeFromQuat(q.w, q.x, q.y, q.z);
  return m;
}

// Elements 10 and 14, which map near and far into the renderer's depth range
void SetDepthTerms(float* m, bool perspective, float near, float far) {
  // Perspective results are divided by w, which is z. Near and far map to 1 and 0 with reversed
  // depth, to 0 and 1 with a zero-to-one range, and otherwise to -1 and 1. For reversed
  // orthographic depth with near 1 and far 5, the terms are -0.25 and 1.25, giving 1 at z = 1 and
  // 0 at z = 5.
  const ClipSpace& clip = GetClipSpace();
  if (!perspective) {
    if (clip.reversedDepth) {
      m[10] = -1 / (far - near);
      m[14] = far / (far - near);
    } else if (clip.depthZeroToOne) {
      m[10] = 1 / (far - near);
      m[14] = -near / (far - near);
    } else {
      m[10] = 2 / (far - near);
      m[14] = -(near + far) / (far - near);
    }
  } else if (clip.reversedDepth) {
    // A negative far means no far plane: depth becomes near / z, which is 1 at near and falls
    // towards 0.
    const bool infiniteFar = far < 0;
    m[10] = infiniteFar ? 0.0f : near / (near - far);
    m[14] = infiniteFar ? near : -near * far / (near - far);
  } else if (clip.depthZeroToOne) {
    m[10] = far / (far - near);
    m[14] = -near * far / (far - near);
  } else {
    m[10] = (far + near) / (far - near);
    m[14] = -2 * far * near / (far - near);
  }
}

// Negates the y column (its offset sits in element 9 for perspective, 13 for orthographic).
void ApplyInvertY(float* m) {
  if (!GetClipSpace().invertY) return;
  // Element 1 belongs to the y column too, but the projection builders leave it 0.
  m[5] = -m[5];
  m[9] = -m[9];
  m[13] = -m[13];
}

}  // namespace

// ---- ZYRMatrix3 ----

void ZYRMatrix3::Identity() {
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(mat, identity, sizeof(mat));
}

bool ZYRMatrix3::IsIdentity() const { return IsIdentityOf(mat, 3); }

void ZYRMatrix3::MakeFromAxes(const ZYRVector& a, const ZYRVector& b, const ZYRVector& c) {
  const float rows[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
  std::memcpy(mat, rows, sizeof(mat));
}

void ZYRMatrix3::MakeFromQuatScale(const ZYRQuaternion& q, const ZYRVector& scale) {
  MakeFromQuat(q.w, q.x, q.y, q.z);
  const float s[3] = {scale.x, scale.y, scale.z};
  // i / 3 is the row, so each axis is scaled before it is rotated.
  for (int i = 0; i < 9; ++i) mat[i] *= s[i / 3];
}

// The quaternion must have unit length, as nothing is normalised here. Each row is the image of
// one axis: with w = z = sqrt(1/2) the first row is 0, 1, 0, so x turns into y.
void ZYRMatrix3::MakeFromQuat(float w, float x, float y, float z) {
  mat[0] = 1 - 2 * (y * y + z * z);
  mat[1] = 2 * (x * y + w * z);
  mat[2] = 2 * (x * z - w * y);
  mat[3] = 2 * (x * y - w * z);
  mat[4] = 1 - 2 * (x * x + z * z);
  mat[5] = 2 * (y * z + w * x);
  mat[6] = 2 * (x * z + w * y);
  mat[7] = 2 * (y * z - w * x);
  mat[8] = 1 - 2 * (x * x + y * y);
}

void ZYRMatrix3::MakeInverseFromQuatScale(const ZYRQuaternion& q, const ZYRVector& scale) {
  MakeFromQuat(q.w, q.x, q.y, q.z);
  // The transpose of a rotation is its inverse. Dividing by columns (i % 3) then undoes the scale
  // after the rotation, the reverse of MakeFromQuatScale. No scale component may be 0.
  Transpose();
  const float s[3] = {scale.x, scale.y, scale.z};
  for (int i = 0; i < 9; ++i) mat[i] /= s[i % 3];
}

void ZYRMatrix3::MakeFromEulerYXZ(float ax, float ay, float az) {
  ZYRQuaternion q;
  q.MakeFromEulerYXZ(ax, ay, az);
  MakeFromQuat(q.w, q.x, q.y, q.z);
}

void ZYRMatrix3::MakeFromAxisAngle(float ax, float ay, float az, float angle) {
  const float length2 = ax * ax + ay * ay + az * az;
  // An axis of zero length has no direction, so the matrix keeps its previous contents.
  if (length2 == 0) return;
  if (length2 != 1.0f) {
    const float length = std::sqrt(length2);
    ax /= length;
    ay /= length;
    az /= length;
  }
  const float c = Cos(angle), s = Sin(angle), t = 1 - c;
  const float rows[9] = {c + ax * ax * t,      ax * ay * t + s * az, ax * az * t - s * ay,
                         ax * ay * t - s * az, c + ay * ay * t,      ay * az * t + s * ax,
                         ax * az * t + s * ay, ay * az * t - s * ax, c + az * az * t};
  std::memcpy(mat, rows, sizeof(mat));
}

// The signs follow the row-vector convention, as in MakeFromQuat: a positive angle turns y towards
// z here, z towards x in MakeRotationY and x towards y in MakeRotationZ.
void ZYRMatrix3::MakeRotationX(float angle) {
  const float c = Cos(angle), s = Sin(angle);
  const float rows[9] = {1, 0, 0, 0, c, s, 0, -s, c};
  std::memcpy(mat, rows, sizeof(mat));
}

void ZYRMatrix3::MakeRotationY(float angle) {
  const float c = Cos(angle), s = Sin(angle);
  const float rows[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
  std::memcpy(mat, rows, sizeof(mat));
}

void ZYRMatrix3::MakeRotationZ(float angle) {
  const float c = Cos(angle), s = Sin(angle);
  const float rows[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
  std::memcpy(mat, rows, sizeof(mat));
}

void ZYRMatrix3::Mult(const ZYRMatrix3& other) {
  if (other.IsIdentity()) return;
  if (IsIdentity()) {
    *this = other;
    return;
  }
  // Product needs separate output, and the temporary also makes it possible to multiply a matrix
  // by itself.
  float product[9];
  Product(product, mat, other.mat, 3);
  std::memcpy(mat, product, sizeof(mat));
}

void ZYRMatrix3::Mult(const ZYRMatrix4& other) {
  const float* o = other.mat;
  // Takes just the rotation and scale part; the translation in elements 12 to 14 is ignored.
  const ZYRMatrix3 upperLeft = {{o[0], o[1], o[2], o[4], o[5], o[6], o[8], o[9], o[10]}};
  Mult(upperLeft);
}

void ZYRMatrix3::Transpose() {
  std::swap(mat[1], mat[3]);
  std::swap(mat[2], mat[6]);
  std::swap(mat[5], mat[7]);
}

float ZYRMatrix3::GetEulerX() const {
  // Rounding can push a rotation's element 7 just past +-1, where asin has no value.
  const float s = mat[7] > 1 ? 1.0f : (mat[7] < -1 ? -1.0f : mat[7]);
  // Element 7 is minus the sine of the x angle, as MakeRotationX shows. When that sine is +-1, the
  // elements read for the y and z angles are all about 0, so those two angles are no longer
  // determined separately.
  return -ASin(s);
}

float ZYRMatrix3::GetEulerY() const { return ATan2(mat[6], mat[8]); }
float ZYRMatrix3::GetEulerZ() const { return ATan2(mat[1], mat[4]); }

// ---- ZYRMatrix4 ----

void ZYRMatrix4::Identity() { *this = ZYRMatrix4(); }

bool ZYRMatrix4::IsIdentity() const { return IsIdentityOf(mat, 4); }

void ZYRMatrix4::MakeFromMatrix3(const ZYRMatrix3& m) {
  MakeWorldFromMatrix3(m, ZYRVector(), ZYRVector(1, 1, 1));
}

void ZYRMatrix4::MakeWorld(const ZYRQuaternion& rotation, const ZYRVector& position,
                           const ZYRVector& scale) {
  MakeWorldFromMatrix3(RotationOf(rotation), position, scale);
}

void ZYRMatrix4::MakeWorldFromMatrix3(const ZYRMatrix3& rotation, const ZYRVector& position,
                                      const ZYRVector& scale) {
  const float s[3] = {scale.x, scale.y, scale.z};
  for (int row = 0; row < 3; ++row) {
    // Scaling by rows applies scale first, then rotation, then translation. With no rotation,
    // scale 2 and position 5 along x, a point at x = 1 lands at 7.
    for (int col = 0; col < 3; ++col) mat[row * 4 + col] = rotation.mat[row * 3 + col] * s[row];
    mat[row * 4 + 3] = 0;
  }
  mat[12] = position.x;
  mat[13] = position.y;
  mat[14] = position.z;
  mat[15] = 1;
}

void ZYRMatrix4::MakeInverseWorld(const ZYRQuaternion& rotation, const ZYRVector& position,
                                  const ZYRVector& scale) {
  MakeInverseWorld(RotationOf(rotation), position, scale);
}

// Undoes MakeWorldFromMatrix3 in reverse order, using the transpose as the inverse, so the
// rotation must be free of scale and no scale component may be 0. For scale 2 and position 5 along
// x, elements 0 and 12 become 0.5 and -2.5, taking 7 back to 1.
void ZYRMatrix4::MakeInverseWorld(const ZYRMatrix3& rotation, const ZYRVector& position,
                                  const ZYRVector& scale) {
  const float* r = rotation.mat;
  const float s[3] = {scale.x, scale.y, scale.z};
  const float p[3] = {position.x, position.y, position.z};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) mat[i * 4 + j] = r[j * 3 + i] / s[j];
    mat[12 + j] = -(p[0] * r[j * 3] + p[1] * r[j * 3 + 1] + p[2] * r[j * 3 + 2]) / s[j];
  }
  mat[3] = mat[7] = mat[11] = 0;
  mat[15] = 1;
}

void ZYRMatrix4::Mult(const ZYRMatrix4& other) {
  if (other.IsIdentity()) return;
  if (IsIdentity()) {
    *this = other;
    return;
  }
  float product[16];
  Product(product, mat, other.mat, 4);
  std::memcpy(mat, product, sizeof(mat));
}

void ZYRMatrix4::MakeOrtho(float left, float right, float y1, float y2, float near, float far) {
  std::memset(mat, 0, sizeof(mat));
  // Left maps to -1 and right to 1; with 0 and 100 the terms are 0.02 and -1. In the same way y1
  // maps to -1 and y2 to 1 before any y flip, so swapping them turns the picture over.
  mat[0] = 2 / (right - left);
  mat[12] = -(left + right) / (right - left);
  mat[5] = 2 / (y2 - y1);
  mat[13] = -(y1 + y2) / (y2 - y1);
  mat[15] = 1;
  SetDepthTerms(mat, false, near, far);
  ApplyInvertY(mat);
}

void ZYRMatrix4::MakeCameraProj(float fov, float aspect, float near, float far,
                                float orthoWidth) {
  std::memset(mat, 0, sizeof(mat));
  // A field of view of exactly 0 selects the orthographic form.
  const bool perspective = fov != 0;
  if (perspective) {
    const float t = Tan(fov / 2);
    // The field of view spans the x direction, and aspect stretches y to match. Element 11 copies
    // z into w for the perspective divide.
    mat[0] = 1 / t;
    mat[5] = aspect / t;
    mat[11] = 1;
  } else {
    // Orthographic depth divides by far - near and so needs a finite distance. This must come
    // before SetDepthTerms reads far.
    if (far < 0) far = 1000000000.0f;
    // x from -orthoWidth to +orthoWidth fills the view, so the value is half of the visible width.
    mat[0] = 1 / orthoWidth;
    mat[5] = aspect / orthoWidth;
    mat[15] = 1;
  }
  SetDepthTerms(mat, perspective, near, far);
  ApplyInvertY(mat);
}

void ZYRMatrix4::MakeProjOffCenter(bool orthographic, float left, float right, float top,
                                   float bottom, float near, float far) {
  std::memset(mat, 0, sizeof(mat));
  const float cx = (left + right) / (right - left);
  const float cy = (top + bottom) / (top - bottom);
  if (orthographic) {
    mat[0] = 2 / (right - left);
    mat[5] = 2 / (top - bottom);
    mat[12] = -cx;
    mat[13] = -cy;
    mat[15] = 1;
  } else {
    mat[0] = 2 * near / (right - left);
    mat[5] = 2 * near / (top - bottom);
    // The off-centre shift sits in the z row here, because the later division by w = z cancels the
    // factor; the orthographic form has no such division and keeps it in elements 12 and 13. With
    // near 1, left -1 and right 3, elements 0 and 8 are 0.5 and -0.5, so x = 3 at z = 1 gives 1.
    mat[8] = -cx;
    mat[9] = -cy;
    mat[11] = 1;
  }
  SetDepthTerms(mat, !orthographic, near, far);
  ApplyInvertY(mat);
}

}  // namespace zyr
