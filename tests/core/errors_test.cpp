// Error and warning reporting: modes, callbacks, last message, the flag, located reports
// and the error-code table.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/apperrors.h"
#include "support/message_sink.h"
#include "support/wait_until.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace {

// Checks what an error or warning leaves behind: the callback, the debug output, the last message,
// the flag and, in some modes, an exception. The callbacks are plain function pointers that cannot
// capture, so they append to these two vectors, which the whole file shares. The fixture empties
// both and installs the callbacks before each test, then goes back to mode 1 without callbacks.
// Its MessageSink collects debug output and message boxes. Tests choose a mode first, then report,
// then compare what arrived.
std::vector<std::string> errorsSeen, warningsSeen;

class ErrorReporting : public testing::Test {
 protected:
  ErrorReporting() {
    errorsSeen.clear();
    warningsSeen.clear();
    zyr::SetErrorCallback([](const char* m) { errorsSeen.push_back(m); });
    zyr::SetWarningCallback([](const char* m) { warningsSeen.push_back(m); });
    // Reading the flag clears it, so this drops whatever an earlier test left raised.
    zyr::GetErrorOccurred();
  }
  ~ErrorReporting() override {
    zyr::SetErrorMode(1);
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
  }

  static std::string LastError() {
    // The caller owns the returned text and must free it with DeleteString, so it is copied first.
    char* text = zyr::GetLastError();
    std::string copy = text;
    zyr::DeleteString(text);
    return copy;
  }

  // Reports an error and says whether it was thrown as the integer 1.
  static bool ThrowsOne(const char* message) {
    // Only an int is caught; an exception of another type passes through and fails the test.
    try {
      zyr::Error(message);
    } catch (int value) {
      return value == 1;
    }
    return false;
  }

  zyrtest::MessageSink sink;
};

}  // namespace

TEST_F(ErrorReporting, ModesDecideCallbacksOutputAndThrow) {
  struct Case {
    int mode;
    size_t callbacks;
    const char* output;
    bool throws;
  };
  // Mode 0 silences callback and output, mode 1 reports, and mode 2 reports and then throws. Mode
  // 5 stands for values above 2, which act like 2.
  for (const Case& c : {Case{0, 0, "", false}, Case{1, 1, "    > boom\n", false},
                        Case{2, 1, "    > boom\n", true}, Case{5, 1, "    > boom\n", true}}) {
    SCOPED_TRACE(c.mode);
    errorsSeen.clear();
    sink.Clear();
    zyr::SetErrorMode(c.mode);
    EXPECT_EQ(ThrowsOne("boom"), c.throws);
    EXPECT_EQ(errorsSeen.size(), c.callbacks);
    EXPECT_EQ(sink.DebugOutput(), c.output);
    // The text and the flag are recorded in all four rows, mode 0 included. Reading the flag
    // clears it, so each row has to raise it anew.
    EXPECT_EQ(LastError(), "boom");
    EXPECT_EQ(zyr::GetErrorOccurred(), 1);
  }
}

TEST_F(ErrorReporting, FlagIsReadOnceAfterAnyNumberOfErrors) {
  zyr::SetErrorMode(1);
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
  zyr::Error("a");
  zyr::Error("b");
  EXPECT_EQ(zyr::GetErrorOccurred(), 1);
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
}

TEST_F(ErrorReporting, WarningsNeverSetTheFlagNorThrow) {
  zyr::SetErrorMode(0);
  zyr::Error("kept");
  // Clears the flag raised by "kept", so that the check at the end is about warnings alone.
  zyr::GetErrorOccurred();
  zyr::Warning("dropped");
  EXPECT_TRUE(warningsSeen.empty());
  EXPECT_EQ(LastError(), "kept");  // mode 0 drops warnings entirely

  // Mode 2 makes an error throw, but a warning is only recorded and passed on. Two modes give two
  // callbacks and two output lines.
  for (int mode : {1, 2}) {
    zyr::SetErrorMode(mode);
    EXPECT_NO_THROW(zyr::Warning("careful"));
    EXPECT_EQ(LastError(), "careful");
  }
  EXPECT_EQ(warningsSeen.size(), 2u);
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
  EXPECT_EQ(sink.DebugOutput(), "    > careful\n    > careful\n");
}

TEST_F(ErrorReporting, ErrorInModeTwoOnAnotherThreadIsRecordedButNotThrown) {
  zyr::SetErrorMode(2);
  bool threw = false;
  // ThrowsOne catches inside the worker, because an exception leaving a thread function would end
  // the process. The join makes it safe to read the result afterwards.
  std::thread worker([&] { threw = ThrowsOne("from a worker"); });
  worker.join();
  EXPECT_FALSE(threw);
  EXPECT_EQ(LastError(), "from a worker");
  EXPECT_EQ(errorsSeen.size(), 1u);
  EXPECT_EQ(zyr::GetErrorOccurred(), 1);
}

// The lock is released while the exception leaves the callback: a report from another thread
// still gets through instead of waiting for ever.
TEST_F(ErrorReporting, ThrowingCallbacksLeaveReportingUsableFromAnotherThread) {
  // 7 and 8 come from the callbacks themselves and must travel out through Error and Warning.
  zyr::SetErrorCallback([](const char*) { throw 7; });
  zyr::SetWarningCallback([](const char*) { throw 8; });
  EXPECT_THROW(zyr::Error("first"), int);
  EXPECT_THROW(zyr::Warning("second"), int);
  // Has to happen before the worker starts: a callback that throws there would end the process.
  zyr::SetErrorCallback(nullptr);
  zyr::SetWarningCallback(nullptr);
  // Detached, since a held lock would keep it waiting for ever; the flag outlives the test.
  const auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread([done] {
    zyr::Error("from a worker");
    *done = true;
  }).detach();
  // The wait is bounded, and the assertion leaves the test on failure. The last message is read
  // only once the worker's report has finished.
  ASSERT_TRUE(zyrtest::WaitUntil([done] { return done->load(); })) << "the error lock is still held";
  EXPECT_EQ(LastError(), "from a worker");
}

TEST_F(ErrorReporting, ErrorWithMessageBoxShowsTheBoxWhereErrorWouldThrow) {
  zyr::SetErrorMode(2);
  EXPECT_NO_THROW(zyr::ErrorWithMessageBox("shown"));
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].caption, "Message");
  EXPECT_EQ(sink.Boxes()[0].text, "shown");
  // In mode 1 there is nothing to throw, so no box replaces it: the count stays at 1 while the
  // message is still recorded.
  zyr::SetErrorMode(1);
  zyr::ErrorWithMessageBox("not shown");
  EXPECT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(LastError(), "not shown");
}

TEST_F(ErrorReporting, LocatedReportsRouteBySeverity) {
  zyr::SetErrorMode(1);
  zyr::ReportMessage("Error", __FILE__, __LINE__, "code %d", 12);
  zyr::ReportMessage("Warning", __FILE__, __LINE__, "w %s", "x");
  zyr::ReportMessage("Info", __FILE__, __LINE__, "info");
  zyr::ReportMessage("Debug", __FILE__, __LINE__, "dropped");
  // In the C locale a non-ASCII wide character cannot be formatted: the format itself is reported.
  zyr::ReportMessage("E", __FILE__, __LINE__, "bad %ls", L"\u00e9");
  // "E" is routed like "Error", "Info" joins the warnings, and "Debug" reaches neither list.
  EXPECT_EQ(errorsSeen, (std::vector<std::string>{"code 12", "bad %ls"}));
  EXPECT_EQ(warningsSeen, (std::vector<std::string>{"w x", "info"}));
  EXPECT_EQ(LastError(), "bad %ls");
}

TEST_F(ErrorReporting, LastErrorIsAnEmptyTextBeforeAnyReport) {
  zyr::ZYRString copy;
  zyr::SetErrorMode(1);
  // An empty report overwrites the text left by earlier tests, which gives the same state as
  // before any report.
  zyr::Error("");
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(zyr::CopyLastError(copy), 0u);
  zyr::Error("abc");
  // The count leaves out the closing zero: "abc" gives 3.
  EXPECT_EQ(zyr::CopyLastError(copy), 3u);
  EXPECT_STREQ(copy.GetStr(), "abc");
}

TEST_F(ErrorReporting, LogAndDebugMessageReachTheDebugCallbackOnly) {
  static std::vector<std::string> seen;
  seen.clear();
  zyr::Log("ignored without a callback");
  // Log supplies the kind "Log" itself, while DebugMessage passes on the one it is given. The
  // earlier message had no callback and is simply lost.
  zyr::SetDebugCallback([](const char* kind, const char* text) { seen.push_back(std::string(kind) + ":" + text); });
  zyr::Log("hello");
  zyr::DebugMessage("Kind", "text");
  zyr::SetDebugCallback(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"Log:hello", "Kind:text"}));
}

TEST_F(ErrorReporting, MessageShowsABoxCaptionedMessage) {
  zyr::Message("hi");
  ASSERT_EQ(sink.Boxes().size(), 1u);
  EXPECT_EQ(sink.Boxes()[0].caption, "Message");
  EXPECT_EQ(sink.Boxes()[0].text, "hi");
}

TEST_F(ErrorReporting, ErrorTableIsInOrder) {
  zyr::SetErrorMode(1);
  // Misplaced entries are reported as errors, so the untouched flag confirms the result 0.
  EXPECT_EQ(zyr::CheckErrorTable(), 0);
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
  EXPECT_STREQ(zyr::apperrors[46].message, "Too memory memory allocations");
}

TEST_F(ErrorReporting, ErrorTableCheckNamesTheMisplacedEntry) {
  zyr::SetErrorMode(1);
  // An entry's code must equal its index. Index 2 holds code 3 and is reported; index 3 holds code
  // 2, yet only the first mismatch produces an error.
  const zyr::AppError table[] = {{0, "SUCCESS"}, {1, "Unknown error"}, {3, "Vulkan DLL not found"}, {2, "%s"}};
  EXPECT_EQ(zyr::CheckErrorTable(table, 4), 1);
  EXPECT_EQ(errorsSeen, std::vector<std::string>{"Error \"Vulkan DLL not found\" (3) is in the wrong place (2)"});
}
