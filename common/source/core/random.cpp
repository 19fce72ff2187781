// The two engine-wide random generators: a 16-bit linear congruential generator and MT19937.
// Main thread only, no locking.
#include "core/random.h"

#include "zyr.h"

namespace zyr {

namespace {

constexpr int kTwisterSize = 624;
constexpr int kTwisterShift = 397;

uint32_t g_lcgSeed = 1;
uint32_t g_twister[kTwisterSize];
int g_twisterIndex = 0;  // 0: regenerate before the next read

uint32_t StepLcg() {
  // The product wraps modulo 2^32 and only the upper 16 bits are returned, so a draw is 0..65535.
  // From seed 1 the state becomes 2745024 and the draw is 41.
  g_lcgSeed = g_lcgSeed * 214013u + 2531011u;
  return g_lcgSeed >> 16;
}

// Works in place and must run upwards: from i = 227 the shifted index wraps round to entries
// already renewed in this pass, and the last entry also pairs with the new first one.
void RegenerateTwister() {
  for (int i = 0; i < kTwisterSize; ++i) {
    const uint32_t next = g_twister[(i + 1) % kTwisterSize];
    const uint32_t y = (g_twister[i] & 0x80000000u) | (next & 0x7FFFFFFFu);
    const uint32_t twist = (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    g_twister[i] = g_twister[(i + kTwisterShift) % kTwisterSize] ^ twist;
  }
}

}  // namespace

void SetRandomSeed(uint32_t seed) { g_lcgSeed = seed; }

uint32_t Random() { return StepLcg(); }

uint32_t Random(uint32_t from, uint32_t to) {
  // One draw has only 16 bits, hence the cap. The cap comes before the swap test, so 70000..80000
  // becomes 0..65535, and the divisor below stays within 1..65536.
  if (to > 65535) to = 65535;
  if (from > to) from = 0;
  return from + StepLcg() % (to - from + 1);
}

int32_t RandomSign(int32_t value) {
  // Negated in unsigned arithmetic: -2147483648 stays itself instead of overflowing.
  if (StepLcg() & 1u) return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
  return value;
}

void SetRandomSeed2(uint32_t seed) {
  g_twister[0] = seed;
  for (uint32_t i = 1; i < kTwisterSize; ++i) {
    const uint32_t previous = g_twister[i - 1];
    g_twister[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
  }
  g_twisterIndex = 0;
}

// Needs a seeded table: an all-zero table regenerates to zeros and every result would be 0.
uint32_t Random2() {
  if (g_twisterIndex == 0) RegenerateTwister();
  uint32_t y = g_twister[g_twisterIndex];
  g_twisterIndex = (g_twisterIndex + 1) % kTwisterSize;
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

int32_t Random2(int32_t from, int32_t to) {
  if (from == to) return from;
  // Unsigned arithmetic lets the range cross zero without overflow. For -5..5, lo is 0xFFFFFFFB,
  // hi is 5 and span is 11; adding 0..10 to lo wraps back into -5..5. Equal bounds have returned
  // above without using up a draw.
  const uint32_t lo = static_cast<uint32_t>(from < to ? from : to);
  const uint32_t hi = static_cast<uint32_t>(from < to ? to : from);
  const uint32_t span = hi - lo + 1;  // 0 for the full 32-bit range: every draw is in range
  const uint32_t draw = Random2();
  return static_cast<int32_t>(lo + (span ? draw % span : draw));
}

void SeedRandomAtStartup(uint32_t counterLow) {
  g_lcgSeed = counterLow;
  const uint32_t high = StepLcg();
  const uint32_t low = StepLcg();
  SetRandomSeed2((high << 16) | low);
}

float RandomUnit() { return float(Random()) / 65535; }

}  // namespace zyr
