/*
 * Replaces the performance counter and the engine's pacing sleep with hooks on ticks_, so a sleep
 * of 16 ms returns at once with the counter 160000 ticks further. The hooks capture this, so the
 * destructor must remove them.
 */
#include "support/fixed_clock.h"

#include <cmath>

#include <winapi/test.h>

#include "frame/frametiming.h"

namespace zyrtest {
namespace {

winapi::LONGLONG TicksOf(double seconds) { return winapi::LONGLONG(std::llround(seconds * 1e7)); }

}  // namespace

FixedClock::FixedClock(winapi::LONGLONG startTicks) : ticks_(startTicks) {
  // fetch_add returns the value before the step.
  winapi::test::SetPerformanceCounterHook([this] { return ticks_.fetch_add(stepPerRead_.load()); });
  zyr::SetPacingSleepHook([this](uint32_t milliseconds) {
    sleeps_.push_back(milliseconds);
    Advance(milliseconds / 1000.0);
  });
}

FixedClock::~FixedClock() {
  winapi::test::SetPerformanceCounterHook({});
  zyr::SetPacingSleepHook({});
}

void FixedClock::Advance(double seconds) { ticks_ += TicksOf(seconds); }

void FixedClock::SetStepPerRead(double seconds) { stepPerRead_ = TicksOf(seconds); }

}  // namespace zyrtest
