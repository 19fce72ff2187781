// Work in a forked copy of the process: what it sends comes back whole, however much of it there
// is; each way it can end (its status, a crash, an abort, a stack overflow, memory or time beyond
// its limits) is told apart, and the wait ends at the time limit; the copy finds the given lock
// free although another thread held it, and ends by its own signals, not by the parent's handlers;
// in a program that reaps its children itself, how it ended is still known.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <winapi/host.h>

using winapi::host::ChildProcessResult;
using winapi::host::ChildSend;
using Ending = ChildProcessResult::Ending;

namespace {

// A sanitizer's allocator reports the memory it cannot have and ends the process itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
constexpr bool kSanitizerAllocator = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitizerAllocator = false;
#endif

constexpr uint64_t kChildMemory = uint64_t(64) << 20;
constexpr uint32_t kChildMs = 10'000;

std::mutex childLock;

ChildProcessResult InChild(const std::function<int(const ChildSend&)>& work, uint32_t ms = kChildMs) {
  return winapi::host::RunInChildProcess(work, childLock, kChildMemory, ms);
}

// Recurses until the stack runs out.
int Deeper(int depth) {
  volatile char frame[1024];
  frame[0] = char(depth);
  return depth == -1 ? 0 : Deeper(depth + 1) + frame[0];
}

TEST(ChildProcess, WhatItSendsComesBackWholeWithItsStatus) {
  // Many times what a pipe holds: the child is read while it writes.
  std::string large(16 << 20, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7919 >> 5);
  const ChildProcessResult result = InChild([&](const ChildSend& send) { return send("a") && send(large) ? 3 : 4; });
  EXPECT_EQ(result.ending, Ending::kExited);
  EXPECT_EQ(result.code, 3);
  EXPECT_TRUE(result.output == "a" + large);
}

TEST(ChildProcess, EachEndingIsToldApart) {
  const struct {
    const char* ending;
    std::function<int(const ChildSend&)> work;
    Ending expected;
    int code;
  } cases[] = {
      {"an abort", [](const ChildSend&) -> int { std::abort(); }, Ending::kSignalled, SIGABRT},
      {"a write through a null pointer",
       [](const ChildSend&) {
         *static_cast<volatile int*>(nullptr) = 1;
         return 0;
       },
       Ending::kSignalled, SIGSEGV},
      {"a stack overflow", [](const ChildSend&) { return Deeper(0); }, Ending::kSignalled, SIGSEGV},
      {"an uncaught exception", [](const ChildSend&) -> int { throw 1; }, Ending::kSignalled, SIGABRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    const ChildProcessResult result = InChild(c.work);
    EXPECT_EQ(result.ending, c.expected);
    EXPECT_EQ(result.code, c.code);
  }
}

TEST(ChildProcess, MemoryBeyondTheLimitEndsIt) {
  // It fills 80 MB and waits to be ended, if it is not ended on the way.
  const ChildProcessResult filled = InChild([](const ChildSend& send) {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20; ++i) {
      blocks.emplace_back(new char[4 << 20]);
      std::fill_n(blocks.back().get(), 4 << 20, char(i));
    }
    send("filled");
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
  });
  EXPECT_EQ(filled.ending, Ending::kOutOfMemory);
  // Eight gigabytes asked for at once, which it would not touch in time for the watch.
  const ChildProcessResult asked = InChild([](const ChildSend& send) {
    constexpr size_t kSize = size_t(8) << 30;
    const std::unique_ptr<char[]> block(new char[kSize]);
    block[kSize - 1] = '!';
    return send({&block[kSize - 1], 1}) ? 0 : 1;
  });
  if (kSanitizerAllocator) {
    EXPECT_EQ(asked.ending, Ending::kExited);
    EXPECT_NE(asked.code, 0);
  } else {
    EXPECT_EQ(asked.ending, Ending::kOutOfMemory);
  }
  EXPECT_EQ(asked.output, "");
}

TEST(ChildProcess, TheWaitEndsAtTheTimeLimit) {
  const ChildProcessResult result = InChild(
      [](const ChildSend& send) {
        send("started");
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        return 0;
      },
      300);
  EXPECT_EQ(result.ending, Ending::kTimedOut);
  EXPECT_EQ(result.output, "started");
}

TEST(ChildProcess, TheLockIsFreeInTheChildThoughAnotherThreadHeldIt) {
  std::atomic<bool> held{false};
  std::thread holder([&] {
    const std::lock_guard guard(childLock);
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  while (!held) std::this_thread::yield();
  const ChildProcessResult result = InChild(
      [](const ChildSend&) {
        const std::lock_guard guard(childLock);
        return 5;
      },
      5000);
  holder.join();
  EXPECT_EQ(result.ending, Ending::kExited);
  EXPECT_EQ(result.code, 5);
}

TEST(ChildProcess, ItEndsByItsOwnSignalsNotByTheParentsHandlers) {
  // A crash handler as a fuzzer or a crash reporter installs it: it would report the child's end
  // as the parent's.
  struct sigaction handler {}, previous{};
  handler.sa_handler = [](int) { std::_Exit(7); };
  sigaction(SIGSEGV, &handler, &previous);
  const ChildProcessResult result = InChild([](const ChildSend&) {
    std::raise(SIGSEGV);
    return 0;
  });
  sigaction(SIGSEGV, &previous, nullptr);
  EXPECT_EQ(result.ending, Ending::kSignalled);
  EXPECT_EQ(result.code, SIGSEGV);
}

TEST(ChildProcess, HowItEndedIsKnownWhereTheProgramReapsItsChildren) {
  struct sigaction reapAll {}, ignore{}, previous{};
  reapAll.sa_handler = [](int) {
    const int error = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = error;
  };
  ignore.sa_handler = SIG_IGN;
  for (const struct sigaction* reaping : {&reapAll, &ignore}) {
    SCOPED_TRACE(reaping == &ignore ? "SIGCHLD ignored" : "a handler reaping every child");
    sigaction(SIGCHLD, reaping, &previous);
    const ChildProcessResult exited = InChild([](const ChildSend& send) { return send("sent") ? 5 : 4; });
    const ChildProcessResult aborted = InChild([](const ChildSend&) -> int { std::abort(); });
    sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(exited.ending, Ending::kExited);
    EXPECT_EQ(exited.code, 5);
    EXPECT_EQ(exited.output, "sent");
    EXPECT_EQ(aborted.ending, Ending::kSignalled);
  }
}

}  // namespace
