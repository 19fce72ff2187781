/*
 * Steps a wrapping 32-bit state and returns 15 of its upper bits.
 */
#include "random.h"

namespace game {

namespace {
uint32_t state = 1;
}

void seedRandom(uint32_t seed) { state = seed; }

int random() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace game
