// The kernel services: clock, events and waits, threads, critical sections.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/wait_until.h"
#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

// Calls the kernel services one at a time and compares their return codes with what Windows gives.
// Waits with a zero timeout poll a handle without blocking, while infinite waits stand only where
// another thread is sure to signal or end. Events also serve as gates that hold a thread at a
// known point, so its state can be read before and after it is let go.
TEST(PerformanceCounter, RunsAtTenMegahertzAndNeverGoesBack) {
  LARGE_INTEGER frequency, first, second;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  // One tick is 100 ns at this rate, so the 20 ms sleep below has to show as 0.020 x 10,000,000 =
  // 200,000 ticks or more.
  EXPECT_EQ(frequency.QuadPart, 10'000'000);
  QueryPerformanceCounter(&first);
  Sleep(20);
  QueryPerformanceCounter(&second);
  EXPECT_GE(second.QuadPart - first.QuadPart, 200'000);  // at least the 20 ms slept
}

TEST(PerformanceCounter, FollowsTheTestHook) {
  LONGLONG ticks = 42;
  test::SetPerformanceCounterHook([&] { return ticks; });
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  EXPECT_EQ(now.QuadPart, 42);
  // The hook holds `ticks` by reference, so it has to come out before the test returns; an empty
  // function brings the real clock back.
  test::SetPerformanceCounterHook({});
  QueryPerformanceCounter(&now);
  EXPECT_NE(now.QuadPart, 42);
}

TEST(Event, AutoResetReleasesOneWaitPerSignal) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  // 258 is the number behind WAIT_TIMEOUT; this wait also takes the timed path rather than the
  // poll.
  EXPECT_EQ(WaitForSingleObject(event, 10), 258u);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // the signal was used up
  SetEvent(event);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(Event, ManualResetStaysSignalled) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST(Event, WakesAWaiterOnAnotherThread) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<DWORD> result = WAIT_FAILED;
  std::thread waiter([&] { result = WaitForSingleObject(event, INFINITE); });
  // The sleep makes it likely that the waiter already blocks. If it does not, the auto-reset event
  // keeps the signal until the wait comes, so the result is the same.
  Sleep(10);
  SetEvent(event);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  CloseHandle(event);
}

TEST(Thread, HandleIsSignalledWithTheExitCodeWhenTheThreadEnds) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  unsigned id = 0;
  auto body = [](void* arg) -> unsigned {
    WaitForSingleObject(static_cast<HANDLE>(arg), INFINITE);
    return 7;
  };
  // The event goes in as the thread's argument and keeps the body blocked, so the checks for a
  // running thread cannot race its end.
  HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, event, 0, &id));
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());

  DWORD code = 0;
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, STILL_ACTIVE);

  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
  CloseHandle(event);
}

TEST(Thread, ClosingTheHandleLetsTheThreadRunOn) {
  // Static, so that the captureless lambda can reach it and it outlives the test should the thread
  // finish late.
  static std::atomic<bool> ran;
  ran = false;
  auto body = [](void*) -> unsigned {
    Sleep(20);
    ran = true;
    return 0;
  };
  CloseHandle(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, nullptr, 0, nullptr)));
  EXPECT_TRUE(zyrtest::WaitUntil([] { return ran.load(); }));
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSectionAndSpinCount(&section, 4000);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  bool otherGotIt = true;
  // Another thread has to try, since the owner would simply enter a third time.
  std::thread other([&] { otherGotIt = TryEnterCriticalSection(&section); });
  other.join();
  EXPECT_FALSE(otherGotIt);
  // Two enters need two leaves; with one missing, the second thread would be refused as well.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread again([&] {
    otherGotIt = TryEnterCriticalSection(&section);
    if (otherGotIt) LeaveCriticalSection(&section);
  });
  again.join();
  EXPECT_TRUE(otherGotIt);
  DeleteCriticalSection(&section);
}
