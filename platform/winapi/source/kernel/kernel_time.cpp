/*
 * Offers a monotonic counter in ticks of 100 nanoseconds, which a test can replace with its own
 * function, and a sleep on the same clock.
 */
#include <ctime>
#include <functional>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>

namespace winapi {
namespace {

std::function<LONGLONG()>& CounterHook() {
  static std::function<LONGLONG()> hook;
  return hook;
}

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  if (!counter) return FALSE;
  if (CounterHook()) {
    counter->QuadPart = CounterHook()();
    return TRUE;
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 2 seconds and 500 nanoseconds give 20,000,005.
  counter->QuadPart = LONGLONG(now.tv_sec) * 10'000'000 + now.tv_nsec / 100;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 10'000'000;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  timespec duration{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1'000'000};
  // An interrupted sleep writes the time left back into duration, so the next round waits only for
  // the rest.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &duration, &duration) != 0) {
  }
}

void test::SetPerformanceCounterHook(std::function<LONGLONG()> fn) { CounterHook() = std::move(fn); }

}  // namespace winapi
