// A performance counter that moves only when the test says so; threads of the engine may read it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <winapi/winapi_types.h>

namespace zyrtest {

class FixedClock {
 public:
  explicit FixedClock(winapi::LONGLONG startTicks = 0);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

  void Advance(double seconds);
  winapi::LONGLONG Ticks() const { return ticks_; }
  // Every read moves the counter on by this much afterwards (nothing until set), so that code
  // that spins until a time comes gets there.
  void SetStepPerRead(double seconds);
  // The engine's frame-pacing sleeps advance this clock instead of waiting; each is kept here.
  const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }

 private:
  std::atomic<winapi::LONGLONG> ticks_;
  std::atomic<winapi::LONGLONG> stepPerRead_{0};
  std::vector<uint32_t> sleeps_;
};

}  // namespace zyrtest
