// Matrices: identity shortcuts, product order, rotation builders against the quaternion's matrix,
// world and inverse world transforms, and Euler angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/math_fixture.h"
#include "core/zyrmatrix.h"

namespace {

using zyr::ZYRMatrix3;
using zyr::ZYRMatrix4;
using zyr::ZYRQuaternion;
using zyr::ZYRVector;

// Compares element by element with an absolute tolerance. The loop length comes from the array
// itself, so one template serves the 9 elements of a 3 x 3 and the 16 of a 4 x 4; a failure prints
// the element's index.
template <typename Matrix>
void ExpectNear(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) {
  for (size_t i = 0; i < std::size(a.mat); ++i) EXPECT_NEAR(a.mat[i], b.mat[i], tolerance) << i;
}

// Compares bytes because float equality would mislead here: NaN never equals itself, and -0 equals
// 0 although the bits differ.
template <typename Matrix>
bool SameBits(const Matrix& a, const Matrix& b) {
  return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0;
}

using mathtest::Euler;

// The reference the rotation builders are measured against. MakeFromQuat takes w first.
ZYRMatrix3 MatrixOf(const ZYRQuaternion& q) {
  ZYRMatrix3 m;
  m.MakeFromQuat(q.w, q.x, q.y, q.z);
  return m;
}

// Values that a multiplication by the identity would not keep: NaN, infinity and -0.
ZYRMatrix4 OddMatrix4() {
  ZYRMatrix4 m;
  const float values[16] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, 3, 1e30f,
                            std::numeric_limits<float>::infinity(), 5, 6, 7, 8, 9, 10, 11,
                            0.1f, 0.2f, 0.3f, 2};
  std::memcpy(m.mat, values, sizeof(values));
  return m;
}

TEST(MathMatrix, DefaultMatrix4IsTheIdentity) { EXPECT_TRUE(ZYRMatrix4().IsIdentity()); }

TEST(MathMatrix, IdentityMultiplicationIsBitExact) {
  const ZYRMatrix4 odd = OddMatrix4();
  ZYRMatrix4 m = odd;
  // Worked out in full, this product would spread the odd values: infinity times a zero of the
  // identity is NaN, and that NaN would reach its whole row. Only a plain copy keeps the bits.
  m.Mult(ZYRMatrix4());
  EXPECT_TRUE(SameBits(m, odd));
  ZYRMatrix4 identity;
  identity.Mult(odd);
  EXPECT_TRUE(SameBits(identity, odd));

  ZYRMatrix3 odd3 = {{std::numeric_limits<float>::quiet_NaN(), -0.0f, 3, 4, 5, 6, 7, 8, 9}};
  ZYRMatrix3 m3 = odd3;
  ZYRMatrix3 identity3;
  identity3.Identity();
  m3.Mult(identity3);
  EXPECT_TRUE(SameBits(m3, odd3));
  identity3.Mult(odd);  // becomes the upper-left 3 x 3 of the 4 x 4
  EXPECT_TRUE(SameBits(identity3, ZYRMatrix3{{odd.mat[0], odd.mat[1], odd.mat[2], odd.mat[4],
                                             odd.mat[5], odd.mat[6], odd.mat[8], odd.mat[9],
                                             odd.mat[10]}}));
}

TEST(MathMatrix, IsIdentityIsExact) {
  ZYRMatrix4 m;
  m.mat[14] = 1e-30f;
  EXPECT_FALSE(m.IsIdentity());
  ZYRMatrix3 m3;
  m3.Identity();
  // The largest float below 1, so even the smallest rounding error must count as not being the
  // identity.
  m3.mat[4] = 0.99999994f;
  EXPECT_FALSE(m3.IsIdentity());
}

TEST(MathMatrix, ProductAppliesThisThenOther) {
  ZYRMatrix3 m;
  m.MakeRotationX(90);
  ZYRMatrix3 y;
  y.MakeRotationY(90);
  m.Mult(y);
  ZYRVector v(0, 1, 0);
  v.Mult(m);  // X takes y to z, then Y takes z to x
  EXPECT_NEAR(v.x, 1, 1e-6);
  EXPECT_NEAR(v.y, 0, 1e-6);
  EXPECT_NEAR(v.z, 0, 1e-6);

  // Quaternions multiply in the same order as matrices: the left operand turns first.
  ZYRQuaternion q = Euler(90, 0, 0);
  q.Mult(Euler(0, 90, 0));
  ExpectNear(m, MatrixOf(q));
}

TEST(MathMatrix, RotationBuildersMatchTheQuaternionMatrix) {
  for (float angle : {30.0f, -75.0f, 200.0f}) {
    SCOPED_TRACE(angle);
    ZYRMatrix3 m;
    m.MakeRotationX(angle);
    ExpectNear(m, MatrixOf(Euler(angle, 0, 0)));
    m.MakeRotationY(angle);
    ExpectNear(m, MatrixOf(Euler(0, angle, 0)));
    m.MakeRotationZ(angle);
    ExpectNear(m, MatrixOf(Euler(0, 0, angle)));

    ZYRQuaternion q;
    // The axis is not of unit length (its length is the square root of 14), so both builders must
    // treat the length alike to agree.
    q.MakeFromAxisAngle(1, -2, 3, angle);
    m.MakeFromAxisAngle(1, -2, 3, angle);
    ExpectNear(m, MatrixOf(q));
  }
  ZYRMatrix3 euler;
  euler.MakeFromEulerYXZ(30, 40, 50);
  ZYRMatrix3 product, x, y;
  // Mult appends a rotation, so this product turns about Z first, then X, then Y, which is the
  // order MakeFromEulerYXZ has to reproduce.
  product.MakeRotationZ(50);
  x.MakeRotationX(30);
  y.MakeRotationY(40);
  product.Mult(x);
  product.Mult(y);
  ExpectNear(euler, product);

  ZYRMatrix3 untouched = euler;
  // An axis of length zero gives no direction to turn about; the call must leave the matrix
  // exactly as it was.
  untouched.MakeFromAxisAngle(0, 0, 0, 45);
  EXPECT_TRUE(SameBits(untouched, euler));
}

TEST(MathMatrix, ScaledRotationAndItsInverse) {
  const ZYRQuaternion q = Euler(30, 40, 50);
  // Three different factors, so a scale applied on the wrong side of the rotation, or to the wrong
  // axis, cannot cancel out.
  const ZYRVector scale(2, 3, 0.5f);
  ZYRMatrix3 m, inverse;
  m.MakeFromQuatScale(q, scale);
  inverse.MakeInverseFromQuatScale(q, scale);
  m.Mult(inverse);
  ZYRMatrix3 identity;
  identity.Identity();
  ExpectNear(m, identity);
}

TEST(MathMatrix, WorldScalesThenRotatesThenMoves) {
  const ZYRQuaternion q = Euler(0, 90, 0);
  const ZYRVector position(10, 20, 30), scale(2, 3, 4);
  ZYRMatrix4 world;
  world.MakeWorld(q, position, scale);
  ZYRVector v(1, 1, 1);
  // The turn gives (4, 3, -2), and adding the position gives (14, 23, 28). Rotating before scaling
  // would end at (12, 23, 26) instead, so the numbers pin the order.
  v.Mult(world);  // (2, 3, 4) turned about Y: (x, y, z) -> (z, y, -x)
  EXPECT_NEAR(v.x, 14, 1e-5);
  EXPECT_NEAR(v.y, 23, 1e-5);
  EXPECT_NEAR(v.z, 28, 1e-5);

  ZYRMatrix4 fromMatrix;
  fromMatrix.MakeWorldFromMatrix3(MatrixOf(q), position, scale);
  // Bit equality holds only while both builders do the same arithmetic on the same rotation
  // matrix; reordering the operations in one of them can break this.
  EXPECT_TRUE(SameBits(fromMatrix, world));
}

TEST(MathMatrix, InverseWorldUndoesWorld) {
  const ZYRQuaternion q = Euler(30, 40, 50);
  const ZYRVector position(10, -20, 30), scale(2, 3, 0.5f);
  ZYRMatrix4 world, inverse, fromMatrix;
  world.MakeWorld(q, position, scale);
  inverse.MakeInverseWorld(q, position, scale);
  fromMatrix.MakeInverseWorld(MatrixOf(q), position, scale);
  EXPECT_TRUE(SameBits(fromMatrix, inverse));
  world.Mult(inverse);
  // The tolerance is ten times the default because position terms of up to 30 units have to
  // cancel, which leaves more rounding error than the rotation alone.
  ExpectNear(world, ZYRMatrix4(), 1e-4f);
}

TEST(MathMatrix, FromMatrix3) {
  const ZYRMatrix3 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
  // Starts from odd values rather than the identity, so an element that MakeFromMatrix3 forgets to
  // write shows up, such as the 1e30 in element 3 or the 2 in element 15.
  ZYRMatrix4 m4 = OddMatrix4();
  m4.MakeFromMatrix3(m);
  const ZYRMatrix4 expected = {{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}};
  EXPECT_TRUE(SameBits(m4, expected));
}

TEST(MathMatrix, EulerAngles) {
  ZYRMatrix3 m;
  // The pitch stays well away from 90 degrees, where Y and Z turn about the same axis and could
  // not be told apart.
  m.MakeFromEulerYXZ(30, 40, 50);
  EXPECT_NEAR(m.GetEulerX(), 30, 1e-3);
  EXPECT_NEAR(m.GetEulerY(), 40, 1e-3);
  EXPECT_NEAR(m.GetEulerZ(), 50, 1e-3);
}

TEST(MathMatrix, EulerXOfAQuarterPitchRoundedPastOneIsNinety) {
  ZYRMatrix3 m;
  m.MakeFromQuat(0.70710683f, 0.70710683f, 0, 0);  // element 7 rounds to -1.0000001
  // The arcsine of a value beyond 1 is NaN, which would fail this comparison; the result has to be
  // exactly 90.
  EXPECT_EQ(m.GetEulerX(), 90);
}

}  // namespace
