// The two random generators: the 16-bit LCG and its ranges, the Mersenne twister against the
// standard library's, and the start-up seeding of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "core/random.h"
#include "zyr.h"

namespace {

// The engine's generators run beside independent models: this function steps the 16-bit one by
// hand and std::mt19937 stands for the twister. Both sides start from the same seed and advance
// together, so one draw too many or too few puts the later comparisons out of step. The generators
// keep their state between calls, so each test seeds before it draws.
uint32_t NextLcgOutput(uint32_t& seed) {
  seed = seed * 214013u + 2531011u;
  return seed >> 16;
}

TEST(Random, LcgFromSeedOne) {
  zyr::SetRandomSeed(1);
  EXPECT_EQ(zyr::Random(), 41u);  // seed 2745024
  // One step from seed 1 gives 214013 + 2531011 = 2745024, and shifted right by 16 that is 41. The
  // model goes on from there.
  uint32_t seed = 2745024;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(zyr::Random(), NextLcgOutput(seed));
}

struct RangeCase {
  uint32_t from, to;
  uint32_t base, span;  // result = base + output % span
};

TEST(Random, RangesStayWithin16Bits) {
  // The span counts both ends, so 3 to 9 has 9 - 3 + 1 = 7 values.
  const RangeCase cases[] = {
      {3, 9, 3, 7},
      {10, 5, 0, 6},           // from above to starts at 0
      {0, 100000, 0, 65536},   // to is capped at 65535
      {uint32_t(-5), 8, 0, 9}, // a negative from is a large unsigned one
      {7, 7, 7, 1},
      {65535, 70000, 65535, 1},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    uint32_t seed = 12345;
    zyr::SetRandomSeed(seed);
    for (int i = 0; i < 100; ++i)
      ASSERT_EQ(zyr::Random(c.from, c.to), c.base + NextLcgOutput(seed) % c.span);
  }
}

TEST(Random, SignFollowsBitZeroOfTheOutput) {
  uint32_t seed = 99;
  zyr::SetRandomSeed(99);
  for (int i = 0; i < 200; ++i) {
    const int32_t expected = (NextLcgOutput(seed) & 1) ? -17 : 17;
    ASSERT_EQ(zyr::RandomSign(17), expected);
  }
}

TEST(Random, SignOfTheMostNegativeValueDoesNotOverflow) {
  zyr::SetRandomSeed(1);
  // The negated INT_MIN does not fit in 32 bits, so both signs must return it unchanged. The first
  // output, 41, is odd, so the negating case comes up at once.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(zyr::RandomSign(INT_MIN), INT_MIN);
}

TEST(Random, TwisterMatchesTheStandardGenerator) {
  for (uint32_t seed : {5489u, 0u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    zyr::SetRandomSeed2(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(zyr::Random2(), reference());
  }
  zyr::SetRandomSeed2(5489);
  EXPECT_EQ(zyr::Random2(), 3499211612u);
  EXPECT_EQ(zyr::Random2(), 581869302u);
}

TEST(Random, TwisterRanges) {
  zyr::SetRandomSeed2(77);
  const uint32_t first = zyr::Random2();
  zyr::SetRandomSeed2(77);
  EXPECT_EQ(zyr::Random2(7, 7), 7);  // no draw
  // Getting the first output here proves that the range with equal ends left the state alone.
  EXPECT_EQ(zyr::Random2(), first);

  zyr::SetRandomSeed2(77);
  std::mt19937 reference(77);
  for (int i = 0; i < 2000; ++i) {
    // Unlike Random, the twister swaps ends given in reverse: -10 to 10 has 21 values.
    const int32_t r = zyr::Random2(10, -10);
    ASSERT_EQ(r, -10 + int32_t(reference() % 21));
  }
}

TEST(Random, TwisterOverTheFullRangeGivesTheDrawItself) {
  zyr::SetRandomSeed2(5489);
  // The full range has 2^32 values, a span that wraps to 0 in 32 bits and cannot serve as a
  // divisor.
  std::mt19937 reference(5489);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(zyr::Random2(INT_MIN, INT_MAX), int32_t(uint32_t(INT_MIN) + reference()));
}

TEST(Random, StartUpSeedsTheTwisterFromTwoLcgOutputs) {
  for (uint32_t counter : {0u, 1u, 0x89ABCDEFu}) {
    SCOPED_TRACE(counter);
    zyr::SeedRandomAtStartup(counter);
    uint32_t seed = counter;
    const uint32_t s1 = seed * 214013u + 2531011u;
    const uint32_t s2 = s1 * 214013u + 2531011u;
    // The first output fills the high 16 bits of the twister's seed and the second the low 16.
    std::mt19937 reference((s1 & 0xFFFF0000u) | (s2 >> 16));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zyr::Random2(), reference());
    seed = s2;
    EXPECT_EQ(zyr::Random(), NextLcgOutput(seed));  // the LCG goes on from s2
  }
}

}  // namespace
