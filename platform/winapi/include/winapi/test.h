// Test hooks of the Windows services layer. Never included by engine sources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi_types.h"

namespace winapi::test {

struct MessageBox {
  std::string caption;
  std::string text;
};
// Routes every message box to fn instead of ZYR_MESSAGE_SINK; an empty fn restores the variable.
void SetMessageBoxHook(std::function<void(const char* caption, const char* text)> fn);
// The boxes kept under ZYR_MESSAGE_SINK=record (at most 1,000), oldest first; the list is emptied.
std::vector<MessageBox> TakeMessageBoxes();

// Routes OutputDebugStringA to fn instead of stderr; an empty fn restores stderr.
void SetDebugOutputHook(std::function<void(const char* text)> fn);

// Thrown by the standard exit hook.
struct ProcessExit {
  UINT code;
};
// fn must not return. An empty fn restores the real exit.
void SetExitHook(std::function<void(UINT code)> fn);
[[noreturn]] void ThrowProcessExit(UINT code);

// Makes QueryPerformanceCounter return fn() (10 MHz ticks); an empty fn restores the clock.
void SetPerformanceCounterHook(std::function<LONGLONG()> fn);

// Makes GetModuleFileNameW report path (UTF-8) as the running program; an empty path
// restores the real one.
void SetProgramPath(const std::string& path);

}  // namespace winapi::test
