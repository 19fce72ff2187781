// The tests' wait for work done on another thread or in another process: the condition itself,
// polled, never a guess at how long the work takes.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zyrtest {

// Polls done every few milliseconds until it holds, and returns its last answer. The 30 s bound
// is far beyond what a busy machine delays; it only keeps a broken run from hanging the test.
inline bool Eventually(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30); std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return done();
}

}  // namespace zyrtest
