// Quaternions: Euler angles in and out, the order of products, turns about local and world axes,
// conversion from matrices, blending, look-at and roll removal.
#include <gtest/gtest.h>

#include <cmath>

#include "core/math_fixture.h"
#include "core/zyrmatrix.h"
#include "core/zyrquaternion.h"
#include "core/zyrvector.h"

namespace {

using zyr::ZYRMatrix3;
using zyr::ZYRQuaternion;
using zyr::ZYRVector;

using mathtest::Euler;
using mathtest::ExpectNear;

// Same rotation: q and -q are the same turn.
void ExpectSameRotation(const ZYRQuaternion& a, const ZYRQuaternion& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so its
  // absolute value is 1 for the same turn whichever sign either one has. The 1e-5 tolerance lets
  // through about half a degree of difference.
  EXPECT_NEAR(std::fabs(a.Dot(b)), 1, 1e-5) << a.w << " " << a.x << " " << a.y << " " << a.z
                                             << " vs " << b.w << " " << b.x << " " << b.y << " "
                                             << b.z;
}

// Compares the components with float ==, with no tolerance: 0 and -0 pass as equal and a NaN
// fails. Unlike ExpectSameRotation it tells q from -q.
void ExpectBits(const ZYRQuaternion& a, const ZYRQuaternion& b) {
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// Takes v by value because Mult works in place, so callers can pass temporaries and keep their own
// vectors unchanged.
ZYRVector Rotated(ZYRVector v, const ZYRQuaternion& q) {
  v.Mult(q);
  return v;
}

struct Angles {
  float x, y, z;
};

struct EulerCase {
  float x, y, z;     // angles in
  float ex, ey, ez;  // angles out
};

TEST(MathQuaternion, EulerAnglesComeBack) {
  // Only Y is wrapped, so -20 comes back as 340, while X -60 and Z -170 keep their sign. X stays
  // inside -90..90 here, which keeps the three angles unique enough to compare one by one.
  const EulerCase cases[] = {
      {30, 40, 50, 30, 40, 50},
      {10, -20, 0, 10, 340, 0},  // Y comes back in 0..360
      {-60, 200, -170, -60, 200, -170},
      {0, 0, 0, 0, 0, 0},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    const ZYRQuaternion q = Euler(c.x, c.y, c.z);
    EXPECT_NEAR(q.GetEulerX(), c.ex, 1e-3);
    EXPECT_NEAR(q.GetEulerY(), c.ey, 1e-3);
    EXPECT_NEAR(q.GetEulerZ(), c.ez, 1e-3);
  }
}

// With X at 90 or -90 the Y and Z turns share one axis, so many pairs of Y and Z describe the same
// rotation. The getters may return another pair than the one put in, so the test rebuilds a
// quaternion from them and compares rotations, not angles. The 89.9 case sits just beside the
// pole.
TEST(MathQuaternion, EulerAnglesAtGimbalLockRebuildTheRotation) {
  const Angles cases[] = {{90, 30, 0}, {-90, 30, 20}, {89.9f, 10, 40}, {-90, 0, 0}};
  for (const Angles& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    const ZYRQuaternion q = Euler(c.x, c.y, c.z);
    ExpectSameRotation(Euler(q.GetEulerX(), q.GetEulerY(), q.GetEulerZ()), q);
  }
}

TEST(MathQuaternion, EulerTurnsAboutZThenXThenY) {
  ExpectNear(Rotated(ZYRVector(1, 0, 0), Euler(0, 90, 0)), 0, 0, -1);
  ExpectNear(Rotated(ZYRVector(0, 1, 0), Euler(90, 0, 0)), 0, 0, 1);
  // Z takes x to y, then X takes y to z, then Y takes z to x.
  ExpectNear(Rotated(ZYRVector(1, 0, 0), Euler(90, 90, 90)), 1, 0, 0);
  ZYRQuaternion yx;
  // The arguments are X first, then Y, in spite of the YX in the name. The result must equal the
  // three-angle form with Z = 0 exactly, not just closely.
  yx.MakeFromEulerYX(30, 40);
  ExpectBits(yx, Euler(30, 40, 0));
}

// The order matters here: with the Y turn first, (0, 1, 0) would stay where it is and the X turn
// would then take it to (0, 0, 1).
TEST(MathQuaternion, MultAppliesThisThenOther) {
  ZYRQuaternion q = Euler(90, 0, 0);
  q.Mult(Euler(0, 90, 0));
  ExpectNear(Rotated(ZYRVector(0, 1, 0), q), 1, 0, 0);  // X takes y to z, then Y takes z to x
}

TEST(MathQuaternion, MultTakesAWOfOneAsTheIdentity) {
  const ZYRQuaternion original = Euler(10, 20, 30);
  ZYRQuaternion q = original;
  // This operand is not a unit quaternion and a full product would change q, so the unchanged
  // result shows that w alone decides the shortcut. The same holds below with the identity on the
  // left, where the result is an exact copy of the other operand.
  q.Mult(ZYRQuaternion(1, 0.5f, 0, 0));
  ExpectBits(q, original);
  ZYRQuaternion identity(1, 0, 0, 0);
  identity.Mult(original);
  ExpectBits(identity, original);
}

TEST(MathQuaternion, LocalAndGlobalTurns) {
  const ZYRQuaternion original = Euler(0, 90, 0);
  // Axes run from 0 to 2 for X, Y and Z. An index outside that range, on either side, leaves the
  // quaternion untouched.
  for (int axis : {3, -1}) {
    ZYRQuaternion q = original;
    q.AddLocalRotation(axis, 45);
    ExpectBits(q, original);
    q.AddGlobalRotation(axis, 45);
    ExpectBits(q, original);
  }
  for (int axis : {0, 1, 2}) {
    // Starting from the identity there is no earlier turn to come before or after, so the local
    // and global forms must agree exactly.
    ZYRQuaternion local(1, 0, 0, 0), global(1, 0, 0, 0);
    local.AddLocalRotation(axis, 30);
    global.AddGlobalRotation(axis, 30);
    ExpectBits(local, global);
  }
  // A local X turn comes before the Y turn, a global one after it.
  ZYRQuaternion local = original, global = original;
  local.AddLocalRotation(0, 90);
  global.AddGlobalRotation(0, 90);
  ExpectNear(Rotated(ZYRVector(0, 1, 0), local), 1, 0, 0);   // y -> z -> x
  ExpectNear(Rotated(ZYRVector(0, 1, 0), global), 0, 0, 1);  // y -> y -> z
}

TEST(MathQuaternion, AxisAngle) {
  ZYRQuaternion q;
  q.MakeFromAxisAngle(0, 2, 0, 90);  // the axis is normalised
  ExpectSameRotation(q, Euler(0, 90, 0));
  // An axis only 0.0009 long is too short to give a direction, so the result is the identity and
  // the 90 degrees are dropped.
  q.MakeFromAxisAngle(0, 0.0009f, 0, 90);
  ExpectBits(q, ZYRQuaternion(1, 0, 0, 0));
}

TEST(MathQuaternion, FromMatrixTakesEveryBranch) {
  // A half turn has a matrix trace of 1 + 2 cos 180 = -1, so the three pure half turns cannot use
  // the trace and fall to the largest diagonal element. The last case has a trace near -1 without
  // being an exact half turn.
  const ZYRQuaternion cases[] = {
      Euler(30, 40, 50),  // trace
      Euler(180, 0, 0),   // element 0 largest
      Euler(0, 180, 0),   // element 4 largest
      Euler(0, 0, 180),   // element 8 largest
      Euler(170, 10, 175),
  };
  for (const ZYRQuaternion& original : cases) {
    ZYRMatrix3 m;
    m.MakeFromQuat(original.w, original.x, original.y, original.z);
    ZYRQuaternion q;
    q.MakeFromMatrix(m);
    ExpectSameRotation(q, original);
    EXPECT_NEAR(q.Dot(q), 1, 1e-6);
  }
}

TEST(MathQuaternion, NormalizeThresholds) {
  // Below the length threshold Normalize leaves the value as it is, so a caller can still get a
  // quaternion that is far from unit length.
  ZYRQuaternion tiny(0.0009f, 0, 0, 0);
  tiny.Normalize();
  ExpectBits(tiny, ZYRQuaternion(0.0009f, 0, 0, 0));
  ZYRQuaternion q(2, 0, 0, 0);
  q.Normalize();
  ExpectBits(q, ZYRQuaternion(1, 0, 0, 0));

  ZYRQuaternion unit = Euler(0, 60, 0);
  const ZYRQuaternion before = unit;
  unit.NormalizeFast();
  EXPECT_NEAR(unit.Dot(before), 1, 1e-6);
  // NormalizeFast is checked only for lengths close to 1, and at 1.05 with a wider tolerance than
  // above.
  ZYRQuaternion near(1.05f, 0, 0, 0);
  near.NormalizeFast();
  EXPECT_NEAR(near.w, 1, 1e-4);
}

TEST(MathQuaternion, LerpClampsAndTakesTheShortWay) {
  const ZYRQuaternion from = Euler(0, 0, 0), to = Euler(0, 90, 0);
  const ZYRQuaternion negatedTo(-to.w, -to.x, -to.y, -to.z);
  ZYRQuaternion q;
  q.Lerp(from, to, 2);
  ExpectSameRotation(q, to);
  q.Lerp(from, to, -1);
  ExpectSameRotation(q, from);
  q.Lerp(from, to, 0.5f);
  ExpectSameRotation(q, Euler(0, 45, 0));
  // The negated end is the same rotation but has a negative dot product with the start. Blending
  // it without flipping the sign would give a turn of -135 degrees about Y instead of 45.
  q.Lerp(from, negatedTo, 0.5f);
  ExpectSameRotation(q, Euler(0, 45, 0));
}

TEST(MathQuaternion, SlerpFollowsTheArc) {
  const ZYRQuaternion from = Euler(0, 0, 0), to = Euler(0, 120, 0);
  const ZYRQuaternion negatedTo(-to.w, -to.x, -to.y, -to.z);
  const float ts[] = {0.25f, 0.5f, 1.0f};
  for (float t : ts) {
    ZYRQuaternion q;
    q.Slerp(from, to, t);
    // The angle must grow evenly with t: a quarter of 120 is 30 degrees, where a normalised linear
    // blend would give about 27.8 and fail.
    ExpectSameRotation(q, Euler(0, 120 * t, 0));
    q.Slerp(from, negatedTo, t);
    ExpectSameRotation(q, Euler(0, 120 * t, 0));
  }
  ZYRQuaternion q;
  q.Slerp(from, to, 5);
  ExpectSameRotation(q, to);
  // Half of 0.01 degrees has a cosine that rounds to 1 in a float, so there is no usable arc
  // between the two.
  const ZYRQuaternion almost = Euler(0, 0.01f, 0);
  q.Slerp(from, almost, 1);  // nearly equal rotations give a copy of the start
  ExpectBits(q, from);
}

struct LookCase {
  ZYRVector direction;
  float pitch;
};

TEST(MathQuaternion, LookAtTurnsZOntoTheDirection) {
  // A positive pitch looks down, because an X turn takes z towards -y. For (-3, 2, -1) the pitch
  // is -atan(2 / sqrt(10)), about -32.31 degrees.
  const LookCase cases[] = {
      {ZYRVector(0, 1, 0), -90},  {ZYRVector(0, -1, 0), 90}, {ZYRVector(1, 0, 0), 0},
      {ZYRVector(0, -1, 1), 45}, {ZYRVector(-3, 2, -1), -32.311527f},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y << ", "
                                    << c.direction.z);
    ZYRQuaternion q;
    q.LookAt(c.direction.x, c.direction.y, c.direction.z, 0);
    EXPECT_NEAR(q.GetEulerX(), c.pitch, 1e-3);
    ZYRVector unit = c.direction;
    unit.Normalize();
    ExpectNear(Rotated(ZYRVector(0, 0, 1), q), unit.x, unit.y, unit.z);
  }
  ZYRQuaternion rolled;
  rolled.LookAt(0, 0, 1, 30);
  EXPECT_NEAR(rolled.GetEulerZ(), 30, 1e-3);
}

// Yaw is measured from +z towards +x, so (1, 0, 1) is 45 degrees and (1, 0, -1) is 135. The first
// case tells the rounding rules apart: rounding halves up would give 90. For (1, 0, 1.2) the yaw
// of 39.8 is 0.88 steps of 45 and goes to one step.
TEST(MathQuaternion, LookAtSnappedRoundsHalvesToEven) {
  struct {
    ZYRVector direction;
    float step, yaw;
  } cases[] = {
      {ZYRVector(1, 0, 1), 90, 0},     // 45 / 90 = 0.5 rounds to 0
      {ZYRVector(1, 0, -1), 90, 180},  // 135 / 90 = 1.5 rounds to 2
      {ZYRVector(1, 0, 1.2f), 45, 45},
      {ZYRVector(1, 0, 1.2f), 0.0001f, 39.805573f},  // too small a step: no snapping
  };
  for (const auto& c : cases) {
    ZYRQuaternion q;
    q.LookAtSnapped(c.direction.x, c.direction.y, c.direction.z, 0, c.step);
    EXPECT_NEAR(q.GetEulerY(), c.yaw, 1e-3);
  }
  ZYRQuaternion q;
  q.LookAtSnapped(0, -1, 1.2f, 0, 15);  // pitch 39.8 snaps to 45
  EXPECT_NEAR(q.GetEulerX(), 45, 1e-3);
}

// ClearRoll takes out the Z turn (below 90 degrees) of a rotation built as qY qZ qX (pitch applied
// first, then roll, then yaw) and leaves qY qX.
TEST(MathQuaternion, ClearRollRemovesTheTurnBetweenPitchAndYaw) {
  const Angles cases[] = {{30, 40, 50}, {-60, 200, -80}, {10, 300, 10}, {20, 0, 30}, {0, 0, 90}};
  for (const Angles& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
    ZYRQuaternion q(1, 0, 0, 0);
    // Each global turn is applied after those already in q, so calling X, Z, Y in this order
    // builds qY qZ qX. Another order would put the roll somewhere ClearRoll does not look for it.
    q.AddGlobalRotation(0, c.x);
    q.AddGlobalRotation(2, c.z);
    q.AddGlobalRotation(1, c.y);
    q.ClearRoll();
    EXPECT_NEAR(q.Dot(q), 1, 1e-5);
    ExpectSameRotation(q, Euler(c.x, c.y, 0));
  }
}

TEST(MathQuaternion, ClearRollOfAPureHalfTurnProductScalesItsWAndX) {
  // Twice wz + xy is the sine of the roll, here 1, so the roll is 90 degrees and pitch and yaw
  // cannot be told apart. The result keeps w and x, divided by sqrt(w² + x²) = sqrt(0.5) to
  // restore unit length, and sets y and z to 0.
  ZYRQuaternion q(0.5f, 0.5f, 0.5f, 0.5f);  // wz + xy = 0.5
  q.ClearRoll();
  ExpectBits(q, ZYRQuaternion(0.5f / std::sqrt(0.5f), 0.5f / std::sqrt(0.5f), 0, 0));
}

}  // namespace
