// Other programs: a helper started with its arguments, watched and ended; what is looked up
// where; addresses and files handed to a stand-in xdg-open first on PATH.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/files_fixture.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"
#include "support/wait_until.h"
#include "zyr.h"

namespace {

using Runs = std::vector<std::vector<std::string>>;

// True once the process has ended.
bool Ends(uint32_t processID) {
  // An id of 0 also counts as not running, so a true result does not show that the program ever
  // started; callers check the id or the recorded runs as well.
  return zyrtest::WaitUntil([processID] { return zyr::GetAppRunning(processID) == 0; });
}

class Programs : public zyrtest::EngineFolders {
 protected:
  std::filesystem::path Bin() const { return bin_.Path(); }

  // Must stay declared before path_, whose initializer reads this folder's path; members are built
  // in order of declaration.
  zyrtest::TempFolder bin_;
  zyrtest::ScopedEnv path_{"PATH", (bin_.Path().string() + ":/usr/bin:/bin").c_str()};
};

TEST_F(Programs, HelperRunsWithItsArgumentsUntilEnded) {
  // exec replaces the script's shell with sleep under the same process id, so TerminateApp reaches
  // the sleep itself.
  const zyrtest::RecordingProgram helper(ReadFolder() / "tools", "helper", "exec sleep 30");
  const uint32_t id = zyr::RunApp("tools/helper", "-x 1 \"two words\"");
  ASSERT_NE(id, 0u);
  // The quotes group two words into one argument and are not passed on; the program's own path
  // comes first.
  EXPECT_EQ(helper.WaitForRuns(1), (Runs{{helper.Path().string(), "-x", "1", "two words"}}));
  EXPECT_EQ(zyr::GetAppRunning(id), 1);
  zyr::TerminateApp(id);
  EXPECT_TRUE(Ends(id));
  zyr::TerminateApp(id);  // nothing left to end
  EXPECT_EQ(TakeReports(), "");
}

// A file of the same name in the write folder never stands in for the shipped program.
TEST_F(Programs, ProgramsComeFromTheReadFolderOrRawPaths) {
  // The name "helper" exists in four folders here, so the run counts below tell which copy was
  // started.
  const zyrtest::RecordingProgram shipped(ReadFolder(), "helper");
  const zyrtest::RecordingProgram downloaded(WriteFolder(), "helper");
  const zyrtest::RecordingProgram onPath(Bin(), "helper");
  const zyrtest::RecordingProgram downloadedOnly(WriteFolder(), "tool");
  const zyrtest::RecordingProgram elsewhere(Bin() / "raw", "helper");

  EXPECT_TRUE(Ends(zyr::RunApp("helper", "")));
  EXPECT_TRUE(Ends(zyr::RunApp(("raw:" + elsewhere.Path().string()).c_str(), "")));
  // This name exists in the write folder alone, so the start fails with id 0 and a report.
  EXPECT_EQ(zyr::RunApp("tool", ""), 0u);
  EXPECT_EQ(TakeReports(), "Failed to create process\n");
  EXPECT_EQ(shipped.WaitForRuns(1).size(), 1u);
  EXPECT_EQ(elsewhere.WaitForRuns(1).size(), 1u);
  EXPECT_TRUE(downloaded.Runs().empty());
  EXPECT_TRUE(downloadedOnly.Runs().empty());
  EXPECT_TRUE(onPath.Runs().empty());
}

TEST_F(Programs, NamesNotFoundAreSearchedOnPath) {
  const zyrtest::RecordingProgram onPath(Bin(), "pathtool");
  EXPECT_TRUE(Ends(zyr::RunApp("pathtool", "a")));
  EXPECT_EQ(onPath.WaitForRuns(1), (Runs{{onPath.Path().string(), "a"}}));
  // Read as signed, these are 0 and -1, which kill() and waitpid() take for groups of processes
  // rather than a single one.
  for (uint32_t missing : {0u, 0xFFFFFFFFu}) EXPECT_EQ(zyr::GetAppRunning(missing), 0);
}

class ShellOpening : public Programs {
 protected:
  zyrtest::RecordingProgram opener_{Bin(), "xdg-open"};
};

TEST_F(ShellOpening, WebAddressesGoToTheOpenerAsOneArgument) {
  struct Case {
    const char* address;
    const char* opened;
  };
  const Case cases[] = {
      {"example.com/a b", "http://example.com/a b"},
      {"https://example.com/?q=1&r=2;x", "https://example.com/?q=1&r=2;x"},
      {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
  };
  for (const Case& c : cases) {
    // The opener's record grows from case to case, so each one waits for a single run more than
    // before.
    const size_t before = opener_.Runs().size();
    zyr::OpenBrowser(c.address);
    const Runs runs = opener_.WaitForRuns(before + 1);
    ASSERT_EQ(runs.size(), before + 1) << c.address;
    EXPECT_EQ(runs.back(), (std::vector<std::string>{opener_.Path().string(), c.opened}));
  }
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ShellOpening, OtherAddressesAreRefused) {
  for (const char* address : {"ftp://example.com", "file:///etc/passwd", "javascript:alert(1)", "example.com:80"}) {
    zyr::OpenBrowser(address);
    EXPECT_EQ(TakeReports(), "OpenBrowser only opens http and https addresses\n") << address;
  }
  // Empty and null addresses are ignored without a report.
  zyr::OpenBrowser("");
  zyr::OpenBrowser(nullptr);
  EXPECT_EQ(TakeReports(), "");
  // An opener started by a refused address might record its run late. Finding this address as the
  // sole run shows that none came before it.
  zyr::OpenBrowser("https://last.example");
  EXPECT_EQ(opener_.WaitForRuns(1), (Runs{{opener_.Path().string(), "https://last.example"}}));
}

TEST_F(ShellOpening, FilesFromTheReadFolderOrRawPaths) {
  WriteRead("docs/manual.pdf", "pdf");
  WriteWrite("saved.pdf", "pdf");
  // Although saved.pdf exists in the write folder, it is reported just like the missing file.
  zyr::OpenFileWithShell("saved.pdf");
  zyr::OpenFileWithShell("missing.pdf");
  EXPECT_EQ(TakeReports(), "Could not find specified file\nCould not find specified file\n");
  zyr::OpenFileWithShell("docs/manual.pdf");
  EXPECT_EQ(opener_.WaitForRuns(1), (Runs{{opener_.Path().string(), (ReadFolder() / "docs/manual.pdf").string()}}));
  const std::string raw = "raw:" + (WriteFolder() / "saved.pdf").string();
  zyr::OpenFileWithShell(raw.c_str());
  // Dropping the four characters of "raw:" leaves the plain path that the opener receives.
  EXPECT_EQ(opener_.WaitForRuns(2).back(), (std::vector<std::string>{opener_.Path().string(), raw.substr(4)}));
}

}  // namespace
