#include "support/message_sink.h"

namespace zyrtest {

MessageSink::MessageSink() {
  winapi::test::SetMessageBoxHook(
      [this](const char* caption, const char* text) { boxes_.push_back({caption, text}); });
  winapi::test::SetDebugOutputHook([this](const char* text) { debugOutput_ += text; });
  winapi::test::SetExitHook(winapi::test::ThrowProcessExit);
}

MessageSink::~MessageSink() {
  winapi::test::SetMessageBoxHook({});
  winapi::test::SetDebugOutputHook({});
  winapi::test::SetExitHook({});
}

void MessageSink::Clear() {
  boxes_.clear();
  debugOutput_.clear();
}

}  // namespace zyrtest
