// Records message boxes and debugger output instead of showing them, and turns the engine's
// process exit into a winapi::test::ProcessExit exception, for the life of the object. Any
// thread may report; the records are read as copies.
#pragma once

#include <mutex>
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

  std::vector<winapi::test::MessageBox> Boxes() const;
  std::string DebugOutput() const;
  void Clear();
  // The debugger output so far, with every record cleared in the same step: nothing another
  // thread reports meanwhile is lost.
  std::string Take();

 private:
  mutable std::mutex mutex_;
  std::vector<winapi::test::MessageBox> boxes_;
  std::string debugOutput_;
};

}  // namespace zyrtest
