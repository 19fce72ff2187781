// The check every 2D physics command makes of the numbers it hands to the world: one that is no
// number or infinite would spoil the bodies it reaches and, through their contacts and joints,
// others. Such a value is refused with a warning and the command changes nothing.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zyr {

// True when every value is finite; otherwise warns "Failed to " + action (+ the ID) + ", the
// values must be finite numbers" and returns false.
bool FiniteValues(std::initializer_list<float> values, const char* action);
bool FiniteValues(std::initializer_list<float> values, const char* action, uint32_t id);

}  // namespace zyr
