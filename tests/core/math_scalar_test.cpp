// Scalar math commands: degree conversion order, full-circle angles, rounding to integers,
// remainders, roots and logarithms, and the Bezier curve.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "zyr.h"

namespace {

// Kept as a float because the expected values below are compared exactly, and a double would
// change how they round.
constexpr float kPi = 3.1415927f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Angles where (a x pi) / 180 and the other orders of the same operations round differently.
TEST(MathScalar, DegreesBecomeRadiansMultiplyingFirst) {
  for (float degrees : {11.0f, 27.0f, 51.0f}) {
    SCOPED_TRACE(degrees);
    const float radians = degrees * kPi / 180.0f;
    // The expected values use the float functions on a float argument, so even a difference in the
    // last bit fails.
    EXPECT_EQ(zyr::Sin(degrees), sinf(radians));
    EXPECT_EQ(zyr::Cos(degrees), cosf(radians));
    EXPECT_EQ(zyr::Tan(degrees), tanf(radians));
    // The other orders would not do.
    EXPECT_NE(zyr::Sin(degrees), sinf(degrees * (kPi / 180.0f)));
    EXPECT_NE(zyr::Sin(degrees), sinf(degrees / 180.0f * kPi));
  }
}

TEST(MathScalar, RadiansBecomeDegreesMultiplyingFirst) {
  for (float value : {0.09f, 0.18f, 0.31f}) {
    SCOPED_TRACE(value);
    // The inverse functions multiply by 180 first and divide by pi last, again checked to the last
    // bit.
    EXPECT_EQ(zyr::ASin(value), asinf(value) * 180.0f / kPi);
    EXPECT_EQ(zyr::ACos(value), acosf(value) * 180.0f / kPi);
    EXPECT_EQ(zyr::ATan(value), atanf(value) * 180.0f / kPi);
  }
  const float radians = asinf(0.18f);  // where the other orders round differently
  EXPECT_NE(zyr::ASin(0.18f), radians * (180.0f / kPi));
  EXPECT_NE(zyr::ASin(0.18f), radians / kPi * 180.0f);
  EXPECT_EQ(zyr::ATan2(1, -1), atan2f(1, -1) * 180.0f / kPi);
  // Both signs count: the quotient of -1 and -1 alone would give 45 degrees, not -135.
  EXPECT_FLOAT_EQ(zyr::ATan2(-1, -1), -135);
}

struct FullAngleCase {
  float x, y, degrees;
};

// Up is negative y, as on a screen where y grows downwards. Angles grow towards +x and stay
// non-negative, so (-1, 0) gives 270 and not -90. A zero vector has no direction and gives 0.
TEST(MathScalar, ATanFullRunsClockwiseFromUp) {
  const FullAngleCase cases[] = {
      {0, -1, 0},   {1, 0, 90},   {0, 1, 180},  {-1, 0, 270}, {1, -1, 45},
      {1, 1, 135},  {-1, 1, 225}, {-1, -1, 315}, {0, 0, 0},
  };
  for (const FullAngleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_FLOAT_EQ(zyr::ATanFull(c.x, c.y), c.degrees);
    EXPECT_NEAR(zyr::ATanFullRad(c.x, c.y), c.degrees * kPi / 180, 1e-6);
  }
}

struct RoundingCase {
  float value;
  int32_t floor, ceil, trunc, round;
};

TEST(MathScalar, RoundingToIntegers) {
  // Round takes halves to the even neighbour: 2.5 goes to 2 but 3.5 to 4. INT_MIN is also the
  // correct answer for -2147483648, so a caller cannot tell from the result alone whether the
  // input was out of range.
  const RoundingCase cases[] = {
      {2.5f, 2, 3, 2, 2},
      {3.5f, 3, 4, 3, 4},
      {-2.5f, -3, -2, -2, -2},
      {-0.5f, -1, 0, 0, 0},
      {2.7f, 2, 3, 2, 3},
      {-2.7f, -3, -2, -2, -3},
      {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},  // largest float below 2^31
      // Past the 32-bit range, infinities and NaN all give INT_MIN.
      {2147483648.0f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {-2147483904.0f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {1e20f, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {kInf, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {-kInf, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {kNaN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(zyr::Floor(c.value), c.floor);
    EXPECT_EQ(zyr::Ceil(c.value), c.ceil);
    EXPECT_EQ(zyr::Trunc(c.value), c.trunc);
    EXPECT_EQ(zyr::Round(c.value), c.round);
  }
}

TEST(MathScalar, Remainders) {
  // The remainder takes the sign of the first argument and ignores that of the second. A divisor
  // of 0 gives 0.
  EXPECT_EQ(zyr::Mod(-7, 3), -1);
  EXPECT_EQ(zyr::Mod(7, -3), 1);
  EXPECT_EQ(zyr::Mod(-7, 0), 0);
  EXPECT_EQ(zyr::Mod(INT_MIN, -1), 0);  // the quotient overflows; the remainder is 0
  // 2147483648 is 7 x 306783378 + 2, so the result is -2.
  EXPECT_EQ(zyr::Mod(INT_MIN, 7), INT_MIN % 7);
  EXPECT_EQ(zyr::FMod(-7, 3), -1);
  EXPECT_EQ(zyr::FMod(7.5f, 2), 1.5f);
  // The standard fmodf would give NaN for a zero divisor; this command gives 0, like the integer
  // form.
  EXPECT_EQ(zyr::FMod(-7, 0), 0);
}

TEST(MathScalar, RootsLogsAndAbsolute) {
  EXPECT_EQ(zyr::Sqrt(16), 4);
  // Sqrt turns negative and NaN input into 0, while Ln passes on the infinity and the NaN of the
  // logarithm.
  EXPECT_EQ(zyr::Sqrt(-4), 0);
  EXPECT_EQ(zyr::Sqrt(kNaN), 0);
  EXPECT_EQ(zyr::Ln(1), 0);
  EXPECT_EQ(zyr::Ln(0), -kInf);
  EXPECT_TRUE(std::isnan(zyr::Ln(-1)));
  EXPECT_EQ(zyr::Pow(2, 10), 1024);
  EXPECT_EQ(zyr::Abs(-3), 3);
  EXPECT_TRUE(std::signbit(zyr::Abs(-0.0f)));  // -0 is not below 0
  EXPECT_TRUE(std::isnan(zyr::Abs(kNaN)));
}

TEST(MathScalar, BezierRunsFromZeroToOne) {
  for (float c1 : {0.0f, 0.25f, 1.0f}) {
    for (float c2 : {0.0f, 0.75f, 1.0f}) {
      // The curve is a one-dimensional cubic with fixed ends 0 and 1, so c1 and c2 cannot move the
      // ends but do set the slopes there: 3 x (c1 - 0) at the start and 3 x (1 - c2) at the end.
      EXPECT_FLOAT_EQ(zyr::BezierValue(c1, c2, 0), 0);
      EXPECT_FLOAT_EQ(zyr::BezierValue(c1, c2, 1), 1);
      EXPECT_FLOAT_EQ(zyr::BezierSlope(c1, c2, 0), 3 * c1);
      EXPECT_FLOAT_EQ(zyr::BezierSlope(c1, c2, 1), 3 - 3 * c2);
    }
  }
  // Control values 1/3 and 2/3 make the straight line.
  EXPECT_FLOAT_EQ(zyr::BezierValue(1.0f / 3, 2.0f / 3, 0.4f), 0.4f);
  EXPECT_FLOAT_EQ(zyr::BezierSlope(1.0f / 3, 2.0f / 3, 0.4f), 1);
}

}  // namespace
