// FILETIME = (Unix seconds + 11,644,473,600) x 10^7 + nanoseconds / 100.
#pragma once

#include <ctime>

#include <winapi/winapi_types.h>

namespace winapi {

inline constexpr LONGLONG kUnixEpochSeconds = 11'644'473'600;
inline constexpr LONGLONG kTicksPerSecond = 10'000'000;

// The Unix epoch, 0 s, becomes 116,444,736,000,000,000 ticks, split into a low and a high half.
inline FILETIME FileTimeFromTimespec(const timespec& time) {
  LONGLONG ticks = (LONGLONG(time.tv_sec) + kUnixEpochSeconds) * kTicksPerSecond + time.tv_nsec / 100;
  if (ticks < 0) ticks = 0;  // before 1601
  return {DWORD(ULONGLONG(ticks) & 0xFFFFFFFF), DWORD(ULONGLONG(ticks) >> 32)};
}

inline timespec TimespecFromFileTime(const FILETIME& time) {
  const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // The cast to signed comes before the subtraction, so times before 1970 give negative seconds: 0
  // ticks is -11,644,473,600 s. The remainder stays positive, as tv_nsec requires.
  return {time_t(LONGLONG(ticks / kTicksPerSecond) - kUnixEpochSeconds),
          long(ticks % kTicksPerSecond) * 100};
}

}  // namespace winapi
