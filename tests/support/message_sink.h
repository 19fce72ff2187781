// Records message boxes and debugger output instead of showing them, and turns the engine's
// process exit into a winapi::test::ProcessExit exception, for the life of the object.
#pragma once

#include <string>
#include <vector>

#include <winapi/test.h>

namespace zyrtest {

class MessageSink {
 public:
  MessageSink();
  ~MessageSink();
  MessageSink(const MessageSink&) = delete;
  MessageSink& operator=(const MessageSink&) = delete;

  const std::vector<winapi::test::MessageBox>& Boxes() const { return boxes_; }
  const std::string& DebugOutput() const { return debugOutput_; }
  void Clear();

 private:
  std::vector<winapi::test::MessageBox> boxes_;
  std::string debugOutput_;
};

}  // namespace zyrtest
