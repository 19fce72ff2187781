// The thread base class: starting, stopping, waking and joining.
#include <gtest/gtest.h>

#include <atomic>

#include <winapi/winapi.h>

#include "support/message_sink.h"
#include "support/wait_until.h"
#include "zyr.h"
#include "core/zyrthread.h"

namespace {

std::atomic<int> warnings;

// Counts its runs; with `waitMs` set, each run sleeps safely that long and records how it woke.
class Worker : public zyr::ZYRThread {
 public:
  std::atomic<int> runs{0};
  std::atomic<uint32_t> wakeResult{1};
  uint32_t waitMs = 0;

  uint32_t ExitCode() {
    winapi::DWORD code = 0;
    winapi::GetExitCodeThread(threadHandle, &code);
    return code;
  }

 protected:
  uint32_t Run() override {
    ++runs;
    if (waitMs) wakeResult = SleepSafe(waitMs);
    return 5;
  }
};

// Touches only state outside itself once woken: the base destructor joins after the derived
// part is gone, so this is the shape a Run must have to rely on that join.
class BusyWorker : public zyr::ZYRThread {
 public:
  explicit BusyWorker(std::atomic<int>* stage) : stage_(stage) {}

 protected:
  uint32_t Run() override {
    std::atomic<int>* stage = stage_;
    *stage = 1;
    SleepSafe(60'000);
    *stage = 2;
    return 0;
  }

 private:
  std::atomic<int>* stage_;
};

class ThreadTest : public testing::Test {
 protected:
  ThreadTest() {
    warnings = 0;
    zyr::SetErrorMode(1);
    zyr::SetWarningCallback([](const char*) { ++warnings; });
  }
  ~ThreadTest() override { zyr::SetWarningCallback(nullptr); }
  zyrtest::MessageSink sink;
};

}  // namespace

TEST_F(ThreadTest, StartTwiceRunsOnce) {
  Worker worker;
  worker.waitMs = winapi::INFINITE;
  worker.Start();
  worker.Start();
  worker.Stop();
  worker.Join();
  EXPECT_LE(worker.runs, 1);
  EXPECT_FALSE(worker.IsRunning());
}

TEST_F(ThreadTest, StopBeforeRunEndsWithExitCodeZero) {
  for (int i = 0; i < 50; ++i) {
    Worker worker;
    worker.Start();
    worker.Stop();
    worker.Join();
    EXPECT_EQ(worker.ExitCode(), worker.runs ? 5u : 0u);
  }
}

TEST_F(ThreadTest, StopWakesASleepingRunAtOnce) {
  Worker worker;
  worker.waitMs = 60'000;
  worker.Start();
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return worker.runs > 0; }));
  worker.Stop();
  worker.Join();
  EXPECT_EQ(worker.wakeResult, 0u);  // woken, not timed out
}

TEST_F(ThreadTest, SleepSafeTimesOutWith258) {
  Worker worker;
  worker.waitMs = 1;
  worker.Start();
  worker.Join();
  EXPECT_EQ(worker.wakeResult, 258u);
}

TEST_F(ThreadTest, DestructorWakesAndJoinsABusyRun) {
  std::atomic<int> stage = 0;
  auto* worker = new BusyWorker(&stage);
  worker->Start();
  EXPECT_TRUE(zyrtest::WaitUntil([&] { return stage != 0; }));
  delete worker;
  EXPECT_EQ(stage, 2);  // the destructor returned only after Run had
  EXPECT_EQ(warnings, 0);
}

TEST_F(ThreadTest, NeverStartedThreadIsDestroyedQuietly) {
  { Worker worker; }
  EXPECT_EQ(warnings, 0);
}

TEST_F(ThreadTest, StartAfterRunReturnedRunsAgain) {
  Worker worker;
  worker.Start();
  worker.Join();
  worker.Start();
  worker.Join();
  EXPECT_EQ(worker.runs, 2);
  EXPECT_EQ(worker.ExitCode(), 5u);
}
