// A performance counter that moves only when the test says so.
#pragma once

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

 private:
  winapi::LONGLONG ticks_;
};

}  // namespace zyrtest
