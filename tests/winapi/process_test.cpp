// Programs started without a shell: the command line split by the Windows quoting rules, PATH
// search, waiting and ending; opening with the user's programs through xdg-open.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <winapi/winapi.h>

#include "support/recording_program.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

extern char** environ;

using namespace winapi;
using Arguments = std::vector<std::string>;

namespace {

// Starts the command line; the process handle, or null with the error in `error`.
HANDLE Start(const std::string& commandLine, DWORD* processId = nullptr) {
  // Widens byte by byte, which is right only for ASCII command lines.
  std::wstring wide(commandLine.begin(), commandLine.end());
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets this function's own mutable copy.
  // With no application name given, the program is the first word of that line.
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return nullptr;
  // Only the process handle is passed on, and the caller has to close it.
  CloseHandle(process.hThread);
  if (processId) *processId = process.dwProcessId;
  return process.hProcess;
}

constexpr DWORD kPatience = 10'000;  // milliseconds a test waits for a program to end

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct SplitCase {
  const char* name;
  const char* arguments;  // the command line after the program
  Arguments expected;
};

class CommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLine, SplitsByTheWindowsRules) {
  zyrtest::TempFolder folder;
  const zyrtest::RecordingProgram program(folder.Path(), "record");
  // The quotes keep the program one word even if the temporary folder's path holds a blank.
  const HANDLE process = Start("\"" + program.Path().string() + "\" " + GetParam().arguments);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, kPatience), WAIT_OBJECT_0);
  CloseHandle(process);
  const auto runs = program.Runs();
  ASSERT_EQ(runs.size(), 1u);
  Arguments expected{program.Path().string()};
  expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(runs[0], expected);
}

// Backslashes count only in front of a quote. An even run halves and the quote toggles grouping,
// so a\\"b c" gives a\b c; an odd run halves and the quote is literal, so \\\"c gives \"c.
// Elsewhere they stay as they are. A doubled quote inside quotes gives one quote, and shell
// characters pass through as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(SplitCase{"Blanks", "a  b\tc", {"a", "b", "c"}},
                    SplitCase{"QuotesGroup", "\"a b\" c\" d\"e", {"a b", "c de"}},
                    SplitCase{"EmptyQuotes", "\"\" x", {"", "x"}},
                    SplitCase{"DoubledQuoteInsideQuotes", "\"a\"\"b\"", {"a\"b"}},
                    SplitCase{"UnclosedQuote", "\"a b", {"a b"}},
                    SplitCase{"LoneBackslashes", "a\\\\b\\ c\\", {"a\\\\b\\", "c\\"}},
                    SplitCase{"EvenBackslashesToggle", "a\\\\\"b c\"", {"a\\b c"}},
                    SplitCase{"OddBackslashesQuote", "a\\\"b \\\\\\\"c", {"a\"b", "\\\"c"}},
                    SplitCase{"NoShell", "$(touch x); echo `id` > y | z", {"$(touch", "x);", "echo", "`id`", ">", "y", "|", "z"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(CreateProcess, SearchesPathOnlyForBareNames) {
  zyrtest::TempFolder bin;
  const zyrtest::RecordingProgram program(bin.Path(), "helper");
  zyrtest::ScopedEnv path("PATH", bin.Path().c_str());
  HANDLE process = Start("helper -x");
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, kPatience), WAIT_OBJECT_0);
  CloseHandle(process);
  // The child sees the full path that the search found as its first argument, not the bare name it
  // was started by.
  EXPECT_EQ(program.Runs(), (std::vector<Arguments>{{program.Path().string(), "-x"}}));

  EXPECT_EQ(Start("./helper"), nullptr);  // a path is taken as it stands: not in the working directory
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Start("missing-program"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Blanks hold no program name at all, which is a bad parameter rather than a missing file.
  EXPECT_EQ(Start("   "), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A child's handle and one from OpenProcess both see it run and end; once ended it cannot be
// opened or ended again.
TEST(Processes, OwnChildRunsUntilTerminated) {
  DWORD id = 0;
  // 30 seconds outlast kPatience (10 seconds), so a wait that succeeds shows the process was ended
  // and did not run out by itself.
  const HANDLE child = Start("sleep 30", &id);
  ASSERT_NE(child, nullptr);
  const HANDLE opened = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateProcess(opened, 0));
  EXPECT_EQ(WaitForSingleObject(child, kPatience), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
  EXPECT_FALSE(TerminateProcess(opened, 0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(opened);
  CloseHandle(child);
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, id), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Processes, OtherProcessesAreReachedByDescriptor) {
  pid_t pid;
  char sleep[] = "sleep", seconds[] = "30";
  char* argv[] = {sleep, seconds, nullptr};
  // Spawned directly and not through CreateProcessW, so the process can only be reached by its id,
  // and the test itself has to reap it.
  ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
  const HANDLE other = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, DWORD(pid));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateProcess(other, 0));
  // The handle has to report the end before anyone reaps the process, and the wait must leave the
  // exit status for the waitpid below.
  EXPECT_EQ(WaitForSingleObject(other, kPatience), WAIT_OBJECT_0);
  CloseHandle(other);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(Processes, IdsThatNameNoProcessDoNotOpen) {
  // As a signed pid_t the last two turn negative (0xFFFFFFFF is -1), and kill() takes zero and
  // negative ids as groups or as all processes, so they must be refused before they get that far.
  for (DWORD id : {0u, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, id), nullptr) << id;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << id;
  }
}

// A stand-in xdg-open first on PATH.
class ShellOpen : public testing::Test {
 protected:
  // ShellExecuteW returns a number dressed as a handle: above 32 means success, and the SE_ERR
  // codes lie below that.
  static int Open(const wchar_t* target, const wchar_t* operation = L"open") {
    return int(reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, operation, target, nullptr, nullptr, SW_SHOWNORMAL)));
  }

  // The order matters: the opener and PATH are built from this folder, and on the way out PATH is
  // restored before the folder goes.
  zyrtest::TempFolder bin_;
  zyrtest::RecordingProgram opener_{bin_.Path(), "xdg-open"};
  zyrtest::ScopedEnv path_{"PATH", bin_.Path().c_str()};
};

TEST_F(ShellOpen, HandsTheTargetOverAsOneArgument) {
  EXPECT_EQ(Open(L"https://example.com/a b?c=1&d=2;rm -rf x"), 42);
  // A null operation counts as "open".
  EXPECT_EQ(Open(bin_.Path().wstring().c_str(), nullptr), 42);
  const auto runs = opener_.WaitForRuns(2);
  ASSERT_EQ(runs.size(), 2u);
  // The two openers run side by side, in either order.
  const Arguments web{opener_.Path().string(), "https://example.com/a b?c=1&d=2;rm -rf x"};
  const Arguments folder{opener_.Path().string(), bin_.Path().string()};
  EXPECT_TRUE((runs[0] == web && runs[1] == folder) || (runs[0] == folder && runs[1] == web));
}

TEST_F(ShellOpen, RefusesWhatItCannotOpen) {
  EXPECT_EQ(Open(L"/no/such/file"), SE_ERR_FNF);
  EXPECT_EQ(Open(L"https://example.com", L"print"), SE_ERR_NOASSOC);
  zyrtest::TempFolder empty;
  // Covers the fixture's PATH with an empty folder, so that no xdg-open can be found.
  zyrtest::ScopedEnv path("PATH", empty.Path().c_str());
  EXPECT_EQ(Open(L"https://example.com"), SE_ERR_NOASSOC);
  EXPECT_TRUE(opener_.Runs().empty());
}

}  // namespace
