// The game's own random generator, with the classic runtime range 0..32767 on every platform.
#pragma once

#include <cstdint>

namespace game {

void seedRandom(uint32_t seed);
int random();  // 0..32767

}  // namespace game
