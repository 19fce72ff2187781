// Path texts and folder names: simplifying and joining paths, the company and program names
// as write-folder levels, and how the write folder is built, rebuilt and restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <winapi/test.h>

#include "files_fixture.h"
#include "support/scoped_env.h"

namespace {

using zyrtest::Take;
namespace fs = std::filesystem;

// Checks how path texts are simplified and joined, and how the write folder is put together from
// the data folder, the company name, the program name and the application name. The text tests are
// tables of input and expected result. The folder tests change a name or an environment variable,
// have the path built again, and then compare both the reported path and the folders on disk.
// Names live in state shared by the process, so tests that set the application name put it back.
std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  while (times--) repeated += text;
  return repeated;
}

TEST(SimplifyPath, ResolvesDotDotWhereItCan) {
  struct Case {
    const char* path;
    const char* simplified;
  };
  // In "a/../../b" the first ".." cancels "a" and the second has nothing left to cancel, so it
  // stays. After a root, as in "/../b", the surplus ".." is dropped. "a.." is an ordinary name
  // that the next ".." removes. Texts with "raw:" keep even their ".".
  const Case cases[] = {
      {"/a/b/../c", "/a/c"},   {"a/../../b", "../b"},       {"/../b", "/b"},
      {"a/b/", "a/b/"},        {"a/..", ""},                {"C:\\x\\..\\y", "C:/y"},
      {"C:", "C:/"},           {"C:abc", "C:/abc"},         {"raw:/a/./b", "raw:/a/./b"},
      {"\\\\srv\\a\\..\\b", "\\\\srv/b"}, {"a../..", ""},    {"../../x", "../../x"},
      {"/", "/"},              {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(zyr::SimplifyPath(c.path)), c.simplified) << c.path;
  EXPECT_EQ(Take(zyr::SimplifyPath(nullptr)), "");
}

TEST(SimplifyPath, EmptyFolderNamesAreReported) {
  // "raw:" texts are spared the simplifying but not this check. The report quotes the path as it
  // was given, backslashes included.
  for (const char* path : {"a//b", "C:\\\\x", "raw://a"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Take(zyr::SimplifyPath(path)), "") << path;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Invalid path \"") + path + "\", folder names must have at least one character\n");
  }
}

TEST(JoinPaths, PutsExactlyOneSlashBetween) {
  struct Case {
    const char* first;
    const char* second;
    const char* joined;
  };
  // The joined text is simplified too, so "/x/y" and "../z" give "/x/z". An empty first part still
  // gets its slash, which makes the result start at the root.
  const Case cases[] = {
      {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"a\\", "\\b", "a/b"}, {"", "b", "/b"},
      {"/x/y", "../z", "/x/z"}, {"a", "", "a/"},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(zyr::JoinPaths(c.first, c.second)), c.joined) << c.first << c.second;
}

class WriteFolderBuild : public zyrtest::EngineFolders {
 protected:
  std::string WritePath() { return Take(zyr::GetWritePath()); }
  std::string DataHome() const { return folders_.DataHome().string(); }
};

TEST_F(WriteFolderBuild, CompanyNamesAreSanitisedAndCut) {
  struct Case {
    std::string name;
    std::string level;
  };
  // Slash, backslash, dot and colon become "_", while tab and star vanish. The limit is 30 bytes,
  // so 40 letters lose 10. The two-byte characters end at 20 bytes, well under the limit but never
  // split.
  const Case cases[] = {
      {"A/B.C", "A_B_C"},
      {"Tab\tStar*Colon:Back\\", "TabStarColon_Back_"},
      {std::string(40, 'c'), std::string(30, 'c')},
      {Repeat("\xC3\xA9", 20), Repeat("\xC3\xA9", 10)},  // 10 bytes too many: 10 characters go
  };
  for (const Case& c : cases) {
    zyr::SetCompanyName(c.name.c_str());
    zyr::PlatformCreateWritePath();
    EXPECT_EQ(WritePath(), DataHome() + "/ZYRApps/" + c.level + "/zyrtest/") << c.name;
    EXPECT_TRUE(fs::is_directory(DataHome() + "/ZYRApps/" + c.level + "/zyrtest")) << c.name;
  }
}

TEST_F(WriteFolderBuild, AppNameAddsALevelAndRestoreGoesBack) {
  // The underscore stays; space, star and tab vanish, which leaves "My_Appx".
  zyr::ChangePathState([](zyr::PathState& state) { state.appName.SetStr("My_App *\tx"); });
  zyr::PlatformUpdateWritePath();
  EXPECT_EQ(WritePath(), DataHome() + "/ZYRApps/zyrtest/My_Appx/");
  EXPECT_TRUE(fs::is_directory(DataHome() + "/ZYRApps/zyrtest/My_Appx"));
  // Takes the application's level off the path again. The name itself is shared state and is put
  // back separately below.
  zyr::RestoreWritePath();
  EXPECT_EQ(WritePath(), DataHome() + "/ZYRApps/zyrtest/");
  zyr::ChangePathState([](zyr::PathState& state) { state.appName.SetStr("zyrtest"); });
}

// The program's folder stands in for a missing data folder; its own trailing "/" must not
// become an empty folder name that stops the write folder from being made.
TEST_F(WriteFolderBuild, WithoutADataFolderTheProgramFolderStandsIn) {
  // A relative XDG_DATA_HOME does not count and HOME is removed, so neither source of a data
  // folder is left.
  zyrtest::ScopedEnv dataHome("XDG_DATA_HOME", "relative"), home("HOME", nullptr);
  zyr::PlatformCreateWritePath();
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(WritePath(), ReadFolder().string() + "/ZYRApps/zyrtest/");
  EXPECT_TRUE(fs::is_directory(ReadFolder() / "ZYRApps/zyrtest"));
}

TEST_F(WriteFolderBuild, AWriteFolderThatDoesNotFitIsRefusedNotCut) {
  const std::string before = WritePath();
  // Sized to go just over the limit: the data folder, a slash and the filler make 246 characters,
  // and "/ZYRApps/zyrtest/" adds 17, giving 263.
  const fs::path deep = folders_.DataHome() / std::string(245 - DataHome().size(), 'd');
  zyrtest::ScopedEnv dataHome("XDG_DATA_HOME", deep.c_str());
  const std::string wanted = deep.string() + "/ZYRApps/zyrtest/";
  ASSERT_GT(wanted.size(), 259u);
  zyr::PlatformCreateWritePath();
  EXPECT_EQ(TakeReports(), "Failed to create write path: " + wanted + "\n");
  EXPECT_EQ(WritePath(), before);
  // The length is checked before any folder is made, so a refusal leaves nothing half built.
  EXPECT_FALSE(fs::exists(deep / "ZYRApps"));

  // The update call must refuse in the same way, now with the application's level counted in, and
  // keep the old path.
  zyr::ChangePathState([](zyr::PathState& state) { state.appName.SetStr("app"); });
  zyr::PlatformUpdateWritePath();
  EXPECT_EQ(TakeReports(), "Failed to create write path: " + wanted + "app/\n");
  EXPECT_EQ(WritePath(), before);
  zyr::ChangePathState([](zyr::PathState& state) { state.appName.SetStr("zyrtest"); });
}

TEST_F(WriteFolderBuild, AProgramFolderThatDoesNotFitIsRefusedNotCut) {
  const std::string before = Take(zyr::GetReadPath());
  // This makes 310 characters. The path is refused as a whole, but the report shows only its first
  // 259.
  const std::string program = "/opt/" + std::string(300, 'p') + "/game";
  winapi::test::SetProgramPath(program);
  zyr::PlatformCreateWritePath();
  EXPECT_EQ(TakeReports(), "Failed to create read path: " + program.substr(0, 259) + "\n");
  EXPECT_EQ(Take(zyr::GetReadPath()), before);
}

// Programs named like these get write folders named like those.
class ProgramNames : public testing::Test {};

TEST_F(ProgramNames, BecomeSanitisedWriteFolderLevels) {
  struct Case {
    const char* program;
    std::string leaf;
  };
  // The rules differ from those for company names: dots and colons are dropped here instead of
  // becoming "_". The cut at 30 is the same.
  const Case cases[] = {
      {"My.Game Tool.exe", "MyGameTool"},  // the extension goes first
      {"a:b*c\td.bin", "abcd"},
      {"back\\slash", "back_slash"},
      {"0123456789012345678901234567890123456789", "012345678901234567890123456789"},
  };
  for (const Case& c : cases) {
    // The program name is given when the folders are made, so each row needs its own set. The
    // empty company name puts the program's level directly below ZYRApps.
    zyrtest::TempReadWriteFolders folders(c.program);
    zyr::SetCompanyName("");
    zyr::PlatformCreateWritePath();
    EXPECT_EQ(Take(zyr::GetWritePath()), folders.DataHome().string() + "/ZYRApps/" + c.leaf + "/") << c.program;
  }
}

}  // namespace
