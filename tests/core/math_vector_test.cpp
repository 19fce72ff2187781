// Vectors: cross product order, lengths and normalisation thresholds, closest points, and
// transformation by matrices and quaternions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/math_fixture.h"
#include "core/zyrmatrix.h"
#include "core/zyrquaternion.h"
#include "core/zyrvector.h"

namespace {

using zyr::ZYRMatrix3;
using zyr::ZYRMatrix4;
using zyr::ZYRQuaternion;
using zyr::ZYRVector;

using mathtest::ExpectNear;

TEST(MathVector, DefaultIsZero) {
  const ZYRVector v;
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
}

TEST(MathVector, CrossIsSecondTimesFirst) {
  ZYRVector v;
  // Cross(a, b) stores b x a, so x and y give -z, the opposite of the usual order. Code that
  // builds normals with it depends on this sign.
  v.Cross(ZYRVector(1, 0, 0), ZYRVector(0, 1, 0));
  ExpectNear(v, 0, 0, -1);
  ZYRVector a(1, 2, 3);
  // The output is also the first operand, so the components must be read before they are
  // overwritten.
  a.Cross(a, ZYRVector(4, 5, 6));  // in place: b x a = (3, -6, 3)
  ExpectNear(a, 3, -6, 3);
}

TEST(MathVector, LengthAndDistance) {
  EXPECT_EQ(ZYRVector(3, 4, 12).GetLength(), 13);
  // A NaN component gives length 0 rather than spreading into later arithmetic.
  EXPECT_EQ(ZYRVector(NAN, 0, 0).GetLength(), 0);
  EXPECT_EQ(ZYRVector(1, 1, 1).GetDistance(ZYRVector(4, 5, 1)), 5);
}

TEST(MathVector, NormalizeLeavesTinyAndUnitVectorsAlone) {
  // A tiny or zero vector has no reliable direction and stays as it is, so Normalize does not
  // promise unit length. The vector that is already of unit length must come back without even a
  // rounding change.
  const ZYRVector untouched[] = {ZYRVector(0.0009f, 0, 0), ZYRVector(0, 0, 0),
                                 ZYRVector(0.6f, 0.8f, 0)};
  for (const ZYRVector& original : untouched) {
    ZYRVector v = original;
    v.Normalize();
    EXPECT_EQ(v.x, original.x);
    EXPECT_EQ(v.y, original.y);
    EXPECT_EQ(v.z, original.z);
  }
  ZYRVector v(0, 3, 4);
  v.Normalize();
  ExpectNear(v, 0, 0.6f, 0.8f, 1e-7f);
}

TEST(MathVector, Interpolate) {
  ZYRVector v;
  // At t = 1.5 the result lies past the second point: x is 1 + 1.5 x 2 = 4 and z is 3 - 1.5 x 2 =
  // 0.
  v.Interpolate(ZYRVector(1, 2, 3), ZYRVector(3, 2, 1), 1.5f);  // not clamped
  ExpectNear(v, 4, 2, 0);
}

struct LineCase {
  ZYRVector point, expected;
};

TEST(MathVector, ClosestPointOnLineStaysOnTheSegment) {
  // The direction also carries the length, so the segment ends at origin + direction = (5, 1, 0).
  // For (2, 5, 0) the offset is (1, 4, 0), the fraction 4 / 16 = 0.25 and x = 1 + 0.25 x 4 = 2.
  const ZYRVector direction(4, 0, 0), origin(1, 1, 0);
  const LineCase cases[] = {
      {ZYRVector(2, 5, 0), ZYRVector(2, 1, 0)},
      {ZYRVector(-3, 0, 0), origin},           // before the start
      {ZYRVector(9, 0, 0), ZYRVector(5, 1, 0)},  // past the end
  };
  for (const LineCase& c : cases) {
    ZYRVector out;
    direction.ClosestPointOnLine(out, origin, c.point);
    ExpectNear(out, c.expected.x, c.expected.y, c.expected.z);
  }
  ZYRVector out;
  ZYRVector(0, 0, 0.0001f).ClosestPointOnLine(out, origin, ZYRVector(9, 9, 9));
  ExpectNear(out, 1, 1, 0);  // a degenerate direction gives the origin
}

TEST(MathVector, ClosestPointOnSegmentStaysOnTheSegment) {
  // In this form the object is the unit direction from start to end, and the ends are passed
  // separately.
  const ZYRVector unit(0, 1, 0), start(0, 1, 0), end(0, 4, 0);
  const LineCase cases[] = {
      {ZYRVector(7, 2, 0), ZYRVector(0, 2, 0)},
      {ZYRVector(7, -2, 0), start},
      {ZYRVector(7, 6, 0), end},
  };
  for (const LineCase& c : cases) {
    ZYRVector out;
    unit.ClosestPointOnSegment(out, start, end, c.point);
    ExpectNear(out, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST(MathVector, ProjectOnNormal) {
  ZYRVector v(2, 3, 5);
  // The two arguments span a plane, and v keeps only its part along the normal: v · n = -5, and -5
  // x (0, 0, -1) = (0, 0, 5). Parallel arguments have no normal, so the result below is zero.
  v.ProjectOnNormal(ZYRVector(1, 0, 0), ZYRVector(0, 1, 0));  // n = (0, 0, -1)
  ExpectNear(v, 0, 0, 5);
  ZYRVector parallel(2, 3, 5);
  parallel.ProjectOnNormal(ZYRVector(1, 0, 0), ZYRVector(2, 0, 0));
  ExpectNear(parallel, 0, 0, 0);
}

TEST(MathVector, MatrixTransforms) {
  ZYRMatrix4 world;
  // Scale comes before translation: 1 x 2 + 10 = 12 for x.
  world.MakeWorld(ZYRQuaternion(1, 0, 0, 0), ZYRVector(10, 20, 30), ZYRVector(2, 3, 4));
  world.mat[3] = 5;  // the affine form ignores the projective column
  ZYRVector affine(1, 1, 1);
  affine.Mult(world);
  ExpectNear(affine, 12, 23, 34);

  ZYRMatrix4 projective;
  projective.mat[11] = 1;  // w = z
  projective.mat[15] = 0;
  // Here w becomes z = 2, and the division by it gives (2, 3, 1).
  ZYRVector projected(4, 6, 2);
  projected.MultProj(projective);
  ExpectNear(projected, 2, 3, 1);

  zyr::ZYRVector4 full(1, 2, 3, 2);
  // With w = 2 the translation counts twice, so x = 2 + 2 x 10 = 22. This form does read the
  // projective column: w = 1 x 5 + 2 x 1 = 7.
  full.Mult(world);
  EXPECT_FLOAT_EQ(full.x, 22);
  EXPECT_FLOAT_EQ(full.w, 7);
}

TEST(MathVector, QuaternionRotationMatchesItsMatrix) {
  ZYRQuaternion q;
  q.MakeFromEulerYXZ(30, 40, 50);
  ZYRMatrix3 m;
  m.MakeFromQuat(q.w, q.x, q.y, q.z);
  const ZYRVector samples[] = {ZYRVector(1, 2, 3), ZYRVector(-4, 0.5f, 2)};
  for (const ZYRVector& sample : samples) {
    ZYRVector byQuat = sample, byMatrix = sample;
    byQuat.Mult(q);
    byMatrix.Mult(m);
    ExpectNear(byQuat, byMatrix.x, byMatrix.y, byMatrix.z);
  }
  // The single-axis forms read only their own component.
  ZYRVector x(2, 99, 99), y(99, 2, 99), z(99, 99, 2);
  x.MultX(q);
  y.MultY(q);
  z.MultZ(q);
  ZYRVector rows[3] = {ZYRVector(2, 0, 0), ZYRVector(0, 2, 0), ZYRVector(0, 0, 2)};
  for (ZYRVector& row : rows) row.Mult(q);
  ExpectNear(x, rows[0].x, rows[0].y, rows[0].z);
  ExpectNear(y, rows[1].x, rows[1].y, rows[1].z);
  ExpectNear(z, rows[2].x, rows[2].y, rows[2].z);
}

}  // namespace
