#include "support/fixed_clock.h"

#include <cmath>

#include <winapi/test.h>

namespace zyrtest {

FixedClock::FixedClock(winapi::LONGLONG startTicks) : ticks_(startTicks) {
  winapi::test::SetPerformanceCounterHook([this] { return ticks_; });
}

FixedClock::~FixedClock() { winapi::test::SetPerformanceCounterHook({}); }

void FixedClock::Advance(double seconds) { ticks_ += winapi::LONGLONG(std::llround(seconds * 1e7)); }

}  // namespace zyrtest
