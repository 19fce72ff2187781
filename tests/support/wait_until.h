// The tests' wait for work done on another thread or in another process: the condition itself,
// polled, never a guess at how long the work takes.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zyrtest {

// Polls done every few milliseconds until it holds or limit has passed, and returns its last
// answer. The default 30 s is far beyond what a busy machine delays; it only keeps a broken run
// from hanging the test. A shorter limit suits a check that something does not happen.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return done();
}

}  // namespace zyrtest
