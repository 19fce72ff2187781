// The per-user data folder over XDG, and the open-file dialog over zenity.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <winapi/winapi.h>

#include "support/scoped_env.h"
#include "support/temp_folder.h"

using namespace winapi;
namespace fs = std::filesystem;

namespace {

// Checks the data folder and the open-file dialog by changing the environment they depend on. The
// folder tests set XDG_DATA_HOME, and HOME where it matters, for a scope, and mostly read the wide
// path back as UTF-8 through one helper that also hands out the HRESULT. The dialog tests make a
// folder with a scripted zenity the whole PATH, then compare the chosen path, the extended error
// and the arguments the script logged.
std::string LocalAppData(HRESULT& result, int flags = CSIDL_FLAG_CREATE) {
  wchar_t path[MAX_PATH];
  result = SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | flags, nullptr, 0, path);
  if (FAILED(result)) return {};
  char text[4 * MAX_PATH];
  WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, nullptr, nullptr);
  return text;
}

}  // namespace

TEST(LocalAppData, FollowsXdgDataHomeOrHome) {
  zyrtest::TempFolder temp;
  struct Case {
    const char* what;
    const char* dataHome;
    const char* home;
    std::string expected;  // empty: fails
  };
  const std::string home = temp.Path().string();
  // A trailing slash is dropped, so "/tmp/" gives "/tmp". A relative data home is ignored in
  // favour of .local/share under HOME, and a relative HOME is as good as none, which leaves
  // nothing to return.
  const Case cases[] = {
      {"absolute data home", "/tmp/", home.c_str(), "/tmp"},
      {"relative data home", "rel/data", home.c_str(), home + "/.local/share"},
      {"no data home", nullptr, home.c_str(), home + "/.local/share"},
      {"no home", nullptr, nullptr, ""},
      {"relative home", "rel", "rel", ""},
  };
  for (const Case& c : cases) {
    zyrtest::ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome), homeVar("HOME", c.home);
    HRESULT result;
    // This call fills `result`, so it has to come before the check below.
    EXPECT_EQ(LocalAppData(result), c.expected) << c.what;
    EXPECT_EQ(SUCCEEDED(result), !c.expected.empty()) << c.what;
  }
}

TEST(LocalAppData, CreatesAMissingFolderPrivately) {
  zyrtest::TempFolder temp;
  // Neither level exists yet, so the parent has to be created as well.
  const fs::path folder = temp.Path() / "a/b";
  zyrtest::ScopedEnv dataHome("XDG_DATA_HOME", folder.c_str());
  HRESULT result;
  LocalAppData(result, 0);
  EXPECT_EQ(result, E_FAIL);  // missing, and not asked to create it
  EXPECT_EQ(LocalAppData(result), folder.string());
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(LocalAppData, RefusesOtherFoldersAndOverlongPaths) {
  wchar_t path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x001A, nullptr, 0, path), E_INVALIDARG);
  // With MAX_PATH at 260 this makes 5 + 260 = 265 characters, more than the buffer can hold.
  const std::string deep = "/tmp/" + std::string(MAX_PATH, 'x');
  zyrtest::ScopedEnv dataHome("XDG_DATA_HOME", deep.c_str());
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path), E_FAIL);
}

// A stand-in zenity first on PATH that records its arguments and answers as told.
class OpenFileDialog : public testing::Test {
 protected:
  // Writes a script that appends its arguments to a log, one to a line, and then runs `body`,
  // which decides the output and the exit code. PATH holds nothing but this folder, so `body` has
  // to get by with what the shell has built in.
  void StandIn(const std::string& body) {
    const fs::path script = bin_.Write("zenity", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " +
                                                     (bin_.Path() / "args").string() + "; done\n" + body);
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string Arguments() const { return zyrtest::TempFolder::Read(bin_.Path() / "args"); }

  // `size` may claim less room than chosen_ really has, which lets a test provoke the buffer error
  // without risk to memory. The first byte is cleared so that no earlier choice shows through.
  BOOL Show(const char* filter, DWORD size = MAX_PATH) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = chosen_;
    dialog.nMaxFile = size;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_LONGNAMES | OFN_NONETWORKBUTTON;
    chosen_[0] = 0;
    return GetOpenFileNameA(&dialog);
  }

  zyrtest::TempFolder bin_;
  zyrtest::ScopedEnv path_{"PATH", bin_.Path().c_str()};
  char chosen_[MAX_PATH];
};

TEST_F(OpenFileDialog, ReturnsTheChosenPath) {
  StandIn("echo '/home/u/pic.png'\n");
  // A filter is a name and its patterns, each ended by a NUL, with an empty string closing the
  // list. zenity wants the patterns parted by blanks, so "*.png;*.jpg" becomes "*.png *.jpg".
  EXPECT_TRUE(Show("File\0*.png;*.jpg\0\0"));
  EXPECT_STREQ(chosen_, "/home/u/pic.png");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(Arguments(), "--file-selection\n--file-filter=File | *.png *.jpg\n");
}

TEST_F(OpenFileDialog, CancelIsNoError) {
  // zenity exits with 1 when the user cancels; the dialog then returns false but leaves no error
  // code.
  StandIn("exit 1\n");
  EXPECT_FALSE(Show(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(Arguments(), "--file-selection\n");
}

TEST_F(OpenFileDialog, FailuresAreDialogErrors) {
  StandIn("exit 5\n");
  EXPECT_FALSE(Show(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);

  // The path has 12 characters and needs 13 bytes, but only 8 are offered.
  StandIn("echo '/a/long/path'\n");
  EXPECT_FALSE(Show(nullptr, 8));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

// No script is written here, so the only folder on PATH is empty.
TEST_F(OpenFileDialog, WithoutZenityFailsToStart) {
  EXPECT_FALSE(Show(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}
