// Message boxes, debug output and the process exit, as tests see them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

namespace {

// Sets ZYR_MESSAGE_SINK for one test and restores the previous value.
class ScopedSink {
 public:
  explicit ScopedSink(const char* value) {
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("ZYR_MESSAGE_SINK")) saved_ = old, hadValue_ = true;
    setenv("ZYR_MESSAGE_SINK", value, 1);
  }
  // Runs on an early return from a failed ASSERT too, so the setting does not leak into later
  // tests.
  ~ScopedSink() {
    if (hadValue_) setenv("ZYR_MESSAGE_SINK", saved_.c_str(), 1);
    else unsetenv("ZYR_MESSAGE_SINK");
  }

 private:
  std::string saved_;
  // Tells a variable that was unset from one that was set but empty; the first must be removed
  // again, not set to "".
  bool hadValue_ = false;
};

}  // namespace

TEST(MessageBox, RecordSinkKeepsCaptionAndText) {
  ScopedSink sink("record");
  // Empties the record first, so boxes left by earlier code are not counted.
  test::TakeMessageBoxes();
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Message", MB_TOPMOST | MB_SETFOREGROUND), IDOK);
  auto boxes = test::TakeMessageBoxes();
  // Must stop the test on failure, since boxes[0] is read next.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Message");
  EXPECT_EQ(boxes[0].text, "text");
  // Taking the boxes also removed them.
  EXPECT_TRUE(test::TakeMessageBoxes().empty());
}

TEST(MessageBox, RecordSinkKeepsAtMostAThousand) {
  ScopedSink sink("record");
  test::TakeMessageBoxes();
  // Five more than the record holds; the calls beyond the limit still return.
  for (int i = 0; i < 1005; ++i) MessageBoxA(nullptr, "x", "c", MB_OK);
  EXPECT_EQ(test::TakeMessageBoxes().size(), 1000u);
}

TEST(MessageBox, StderrSinkWritesOneLine) {
  ScopedSink sink("stderr");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "hello", "Error", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Error] hello\n");
}

TEST(MessageBox, HookOverridesTheSink) {
  ScopedSink sink("record");
  std::string seen;
  // The hook refers to the local string, so it has to be removed before the test ends.
  test::SetMessageBoxHook([&](const char* caption, const char* text) { seen = std::string(caption) + "|" + text; });
  MessageBoxA(nullptr, "body", "Title", MB_OK);
  test::SetMessageBoxHook({});
  EXPECT_EQ(seen, "Title|body");
  EXPECT_TRUE(test::TakeMessageBoxes().empty());
}

TEST(DebugOutput, GoesToStderrOrTheHook) {
  testing::internal::CaptureStderr();
  OutputDebugStringA("to stderr");
  // Unlike a message box on stderr, debug text gets no prefix and no added newline.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr");

  std::string seen;
  test::SetDebugOutputHook([&](const char* text) { seen += text; });
  OutputDebugStringA("a");
  OutputDebugStringA("b");
  test::SetDebugOutputHook({});
  EXPECT_EQ(seen, "ab");
}

TEST(ExitProcess, TheStandardHookThrowsTheExitCode) {
  // Turns the exit into an exception that carries the code, so the test process lives on to check
  // it.
  test::SetExitHook(test::ThrowProcessExit);
  // Starts at a value other than 3, so the check fails if nothing is thrown.
  UINT code = 0;
  try {
    ExitProcess(3);
  } catch (const test::ProcessExit& exit) {
    code = exit.code;
  }
  test::SetExitHook({});
  EXPECT_EQ(code, 3u);
}
