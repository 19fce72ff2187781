/*
 * Passes debug text and process exit to hooks that tests can install, both guarded by hookMutex.
 * Without a hook, text goes to stderr.
 */
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>

namespace winapi {
namespace {

std::mutex hookMutex;
std::function<void(const char*)> debugHook;
std::function<void(UINT)> exitHook;

}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::lock_guard lock(hookMutex);
  if (debugHook) {
    // Called with hookMutex held, so a hook must not print debug text itself.
    debugHook(text);
    return;
  }
  std::fputs(text, stderr);
}

void ExitProcess(UINT exitCode) {
  std::function<void(UINT)> hook;
  {
    std::lock_guard lock(hookMutex);
    hook = exitHook;
  }
  // Runs on a copy, outside the lock. A hook that throws, as ThrowProcessExit does, skips the
  // flush and the exit.
  if (hook) hook(exitCode);
  std::fflush(nullptr);
  std::exit(int(exitCode));
}

void test::SetDebugOutputHook(std::function<void(const char*)> fn) {
  std::lock_guard lock(hookMutex);
  debugHook = std::move(fn);
}

void test::SetExitHook(std::function<void(UINT)> fn) {
  std::lock_guard lock(hookMutex);
  exitHook = std::move(fn);
}

void test::ThrowProcessExit(UINT code) { throw ProcessExit{code}; }

}  // namespace winapi
