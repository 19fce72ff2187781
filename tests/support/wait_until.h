// Waits of the tests: a condition polled until it holds, bounded generously.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zyrtest {

// Polls done every few milliseconds until it holds or limit has passed; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return done();
}

}  // namespace zyrtest
