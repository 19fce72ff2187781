/*
 * Collects message boxes and debug output through hooks while the sink lives, and turns a process
 * exit into a throw. The mutex guards both stores, as hooks may run on other threads.
 */
#include "support/message_sink.h"

#include <utility>

namespace zyrtest {

MessageSink::MessageSink() {
  winapi::test::SetMessageBoxHook([this](const char* caption, const char* text) {
    const std::lock_guard lock(mutex_);
    boxes_.push_back({caption, text});
  });
  winapi::test::SetDebugOutputHook([this](const char* text) {
    const std::lock_guard lock(mutex_);
    debugOutput_ += text;
  });
  winapi::test::SetExitHook(winapi::test::ThrowProcessExit);
}

MessageSink::~MessageSink() {
  winapi::test::SetMessageBoxHook({});
  winapi::test::SetDebugOutputHook({});
  winapi::test::SetExitHook({});
}

// Returns a copy made under the lock, which later messages cannot change.
std::vector<winapi::test::MessageBox> MessageSink::Boxes() const {
  const std::lock_guard lock(mutex_);
  return boxes_;
}

std::string MessageSink::DebugOutput() const {
  const std::lock_guard lock(mutex_);
  return debugOutput_;
}

void MessageSink::Clear() {
  const std::lock_guard lock(mutex_);
  boxes_.clear();
  debugOutput_.clear();
}

// Reads and empties under one lock, so no text arriving in between is lost; the boxes are dropped
// too.
std::string MessageSink::Take() {
  const std::lock_guard lock(mutex_);
  boxes_.clear();
  return std::exchange(debugOutput_, {});
}

}  // namespace zyrtest
