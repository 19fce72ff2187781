// Engine start-up side of the random generators (the commands are in zyr.h).
#pragma once

#include <cstdint>

namespace zyr {

// Seeds both generators from the low 32 bits of the performance counter: the LCG takes the
// counter, and its next two 16-bit outputs become the twister's seed (first output high).
void SeedRandomAtStartup(uint32_t counterLow);

// Random() scaled to 0..1, for the particle emitters.
float RandomUnit();

}  // namespace zyr
