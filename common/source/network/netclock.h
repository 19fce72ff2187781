// The clock of the network threads: monotonic seconds since its first reading. The engine clock
// is advanced by whoever reads it, so several threads may not read it at once.
#pragma once

#include <chrono>

namespace zyr {

inline float NetworkSeconds() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<float>(Clock::now() - start).count();
}

}  // namespace zyr
