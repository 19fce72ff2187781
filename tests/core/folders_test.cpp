// Folders: the current folder, making and deleting folders, the merged listing of both
// folders, raw folders, drives, file times and sizes, and the open-file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/cfile.h"
#include "files_fixture.h"
#include "support/scoped_env.h"

namespace {

using zyrtest::Take;
namespace fs = std::filesystem;

// Runs the engine's folder, listing, raw-folder, file-time and open-file commands on real
// temporary folders and compares results, disk contents and report text. Files and FolderNames
// turn the engine's first/next calls into vectors, so tests compare order as well as content.
// Tests set up entries, call commands, then use TakeReports, which yields the text gathered since
// its last call; a test expecting silence compares it with an empty string. ChooseFile builds on
// the same fixture and swaps the dialog program for a script.
class Folders : public zyrtest::EngineFolders {
 protected:
  std::vector<std::string> Files(int mode) {
    std::vector<std::string> names;
    // An empty name ends the walk. GetNextFile takes no argument, so the position lives in the
    // engine and one file walk has to finish before the next starts.
    for (std::string name = Take(zyr::GetFirstFile(mode)); !name.empty(); name = Take(zyr::GetNextFile()))
      names.push_back(name);
    return names;
  }
  std::vector<std::string> FolderNames(int mode) {
    std::vector<std::string> names;
    for (std::string name = Take(zyr::GetFirstFolder(mode)); !name.empty(); name = Take(zyr::GetNextFolder()))
      names.push_back(name);
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(Folders, SetFolderWalksDownAndUp) {
  struct Step {
    const char* path;
    int result;
    const char* folder;
    const char* report;
  };
  // The rows run in order on one current folder, so each starts where the last one ended. A third
  // ".." at the top still succeeds and stays there. Refused rows leave "x/y/" in place, and "..a"
  // is refused although it is not a step up: two leading dots are enough unless the path is
  // exactly "..". Both "/" and "" return to the top.
  const Step steps[] = {
      {"/media", 1, "media/", ""},
      {"sub", 1, "media/sub/", ""},
      {"..", 1, "media/", ""},
      {"..", 1, "", ""},
      {"..", 1, "", ""},
      {"\\x\\y\\", 1, "x/y/", ""},
      {"a/../b", 0, "x/y/", "Invalid path for SetFolder, must not traverse backwards up the directory tree using ../\n"},
      {"..a", 0, "x/y/", "Invalid path for SetFolder, must not traverse backwards up the directory tree using ../\n"},
      {"C:x", 0, "x/y/", "Invalid path for SetFolder, must be a relative path\n"},
      {"/", 1, "", ""},
      {"z", 1, "z/", ""},
      {"", 1, "", ""},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(zyr::SetFolder(s.path), s.result) << s.path;
    EXPECT_EQ(Take(zyr::GetFolder()), s.folder) << s.path;
    EXPECT_EQ(Take(zyr::GetCurrentDir()), s.folder) << s.path;
    // Successful rows expect an empty report, which also shows that the text of a refused row was
    // handed over once and does not leak into the next.
    EXPECT_EQ(TakeReports(), s.report) << s.path;
  }
}

TEST_F(Folders, MakeFolderMakesNamesInTheWriteFolderOrRawChains) {
  zyr::SetFolder("media");
  EXPECT_EQ(zyr::MakeFolder("new"), 1);
  // The new folder lands under the current folder on the write side, with "media" present there
  // too, while the read side gains nothing.
  EXPECT_TRUE(fs::is_directory(WriteFolder() / "media/new"));
  EXPECT_FALSE(fs::exists(ReadFolder() / "media"));

  zyrtest::TempFolder elsewhere;
  // With the "raw:" prefix the separators are allowed and the missing parents p and p/q are made
  // along the way.
  EXPECT_EQ(zyr::MakeFolder(("raw:" + (elsewhere.Path() / "p/q/r").string()).c_str()), 1);
  EXPECT_TRUE(fs::is_directory(elsewhere.Path() / "p/q/r"));
  EXPECT_EQ(TakeReports(), "");

  const char* message = "Invalid folder name for MakeFolder, it must not contain the special characters / : \\ ..\n";
  // Two dots are refused anywhere in a plain name, so "x..y" fails just like "..".
  for (const char* name : {"a/b", "a\\b", "c:", "..", "x..y"}) {
    EXPECT_EQ(zyr::MakeFolder(name), 0) << name;
    EXPECT_EQ(TakeReports(), message) << name;
  }
  EXPECT_EQ(zyr::MakeFolder(""), 0);
}

TEST_F(Folders, DeleteFolderRemovesOnlyEmptyWriteFolders) {
  fs::create_directories(ReadFolder() / "same");
  fs::create_directories(WriteFolder() / "same");
  // The child x keeps "full" from being empty, so deleting "full" below must leave it alone, and
  // without a report.
  fs::create_directories(WriteFolder() / "full/x");
  zyr::DeleteFolder("same");
  zyr::DeleteFolder("full");
  EXPECT_FALSE(fs::exists(WriteFolder() / "same"));
  EXPECT_TRUE(fs::exists(ReadFolder() / "same"));
  EXPECT_TRUE(fs::exists(WriteFolder() / "full"));
  EXPECT_EQ(TakeReports(), "");
  // A separator in a plain name is refused with a report, even though the folder exists and is
  // empty; the raw path to the same folder then removes it.
  zyr::DeleteFolder("full/x");
  EXPECT_EQ(TakeReports(),
            "Invalid folder name for DeleteFolder, it must not contain the special characters / : \\ ..\n");
  zyr::DeleteFolder(("raw:" + (WriteFolder() / "full/x").string()).c_str());
  EXPECT_FALSE(fs::exists(WriteFolder() / "full/x"));
}

TEST_F(Folders, ListingMergesBothFoldersWithWriteOnlyNamesFirst) {
  WriteRead("a.txt", "");
  WriteRead("c.txt", "");
  WriteWrite("b.txt", "");
  WriteWrite("c.txt", "");
  fs::create_directories(ReadFolder() / "r");
  fs::create_directories(WriteFolder() / "w");
  // Mode 0 counts names present in the read folder and mode 1 those in the write folder. c.txt is
  // in both, so each gives 2, while the merged count takes it once: 2 + 2 - 1 = 3.
  EXPECT_EQ(zyr::GetFileCount(0), 2);
  EXPECT_EQ(zyr::GetFileCount(1), 2);
  EXPECT_EQ(zyr::GetFileCount(), 3);
  EXPECT_EQ(Files(2), (Names{"b.txt", "c.txt", "a.txt"}));
  // The single-folder modes keep the merged order b, c, a and leave out names missing from that
  // folder, which is why c.txt comes before a.txt here.
  EXPECT_EQ(Files(0), (Names{"c.txt", "a.txt"}));
  EXPECT_EQ(Files(1), (Names{"b.txt", "c.txt"}));
  EXPECT_EQ(zyr::GetFolderCount(), 2);
  // A mode of 7 lists both folders, as 2 does for files.
  EXPECT_EQ(FolderNames(7), (Names{"w", "r"}));
  EXPECT_EQ(Take(zyr::GetNextFile()), "");  // exhausted
}

TEST_F(Folders, ListingFollowsWritesAndTheCurrentFolder) {
  // Counting before the write matters: a listing remembered from this call would miss the folder
  // that OpenToWrite makes next.
  EXPECT_EQ(zyr::GetFileCount(), 0);
  zyr::CloseFile(zyr::OpenToWrite("sub/new.txt"));
  EXPECT_EQ(zyr::GetFolderCount(), 1);
  zyr::SetFolder("sub");
  EXPECT_EQ(Files(2), (Names{"new.txt"}));
  zyr::DeleteFile("new.txt");
  EXPECT_EQ(zyr::GetFileCount(), 0);
  // SetFolder moves only the engine's current folder; the working directory of the process stays
  // at the read folder.
  EXPECT_EQ(fs::current_path(), ReadFolder());
}

TEST_F(Folders, NamesDifferingInCaseAreDifferentEntries) {
  WriteRead("Same.txt", "");
  WriteWrite("same.txt", "");
  // The merge compares names exactly, so neither entry hides the other, and the write folder's
  // name comes first.
  EXPECT_EQ(Files(2), (Names{"same.txt", "Same.txt"}));
}

TEST_F(Folders, RawFoldersAreSnapshotsInListingOrder) {
  zyrtest::TempFolder temp;
  for (const char* name : {"b.png", "A.png", "c"}) temp.Write(name, "");
  fs::create_directory(temp.Path() / "dir");
  const uint32_t id = zyr::OpenRawFolder(("raw:" + temp.Path().string()).c_str());
  ASSERT_NE(id, 0u);
  // Written after the folder was opened, so the count below stays at 3.
  temp.Write("later", "");
  EXPECT_EQ(zyr::GetRawFolderNumFiles(id), 3);
  EXPECT_EQ(zyr::GetRawFolderNumFolders(id), 1);
  // b.png was created first, yet A.png has index 0 and c index 2: the names are sorted. Indexes
  // outside 0 to 2 give an empty name without a report.
  EXPECT_EQ(Take(zyr::GetRawFolderFileName(id, 0)), "A.png");
  EXPECT_EQ(Take(zyr::GetRawFolderFileName(id, 2)), "c");
  EXPECT_EQ(Take(zyr::GetRawFolderFileName(id, 3)), "");
  EXPECT_EQ(Take(zyr::GetRawFolderFileName(id, -1)), "");
  EXPECT_EQ(Take(zyr::GetRawFolderFolderName(id, 0)), "dir");
  zyr::CloseRawFolder(id);
  zyr::CloseRawFolder(id);  // ignored
  EXPECT_EQ(TakeReports(), "");
  // Closing twice was silent, but reading through a closed ID is reported. The two reads here give
  // the two lines expected below.
  EXPECT_EQ(zyr::GetRawFolderNumFiles(id), 0);
  EXPECT_EQ(Take(zyr::GetRawFolderFolderName(id, 0)), "");
  EXPECT_EQ(TakeReports(), "Folder " + std::to_string(id) + " does not exist\nFolder " + std::to_string(id) +
                               " does not exist\n");
}

TEST_F(Folders, RawFoldersMustBeAbsoluteAndListable) {
  // A relative path is refused before any listing is tried; an absolute one that does not exist
  // fails at the listing. Both give ID 0, and the reports name the path without its "raw:" prefix.
  EXPECT_EQ(zyr::OpenRawFolder("raw:relative"), 0u);
  EXPECT_EQ(zyr::OpenRawFolder("raw:/no/such/folder"), 0u);
  EXPECT_EQ(TakeReports(),
            "Failed to open folder \"relative\", it must be an absolute path\n"
            "Failed to find files in folder \"/no/such/folder\", the app may not have permission to access it\n");
}

// The walk hands on every entry below the folder, a folder before what it holds, including empty
// folders, names with spaces and a link back up (listed, never entered); a folder that cannot be
// entered (here one gone by the time the walk reaches it, or a missing start) is reported and
// skipped. The working directory is the same afterwards.
std::vector<std::string> walked;

TEST_F(Folders, TheWalkHandsOnEveryEntryDepthFirst) {
  zyrtest::TempFolder temp;
  const fs::path root = fs::canonical(temp.Path());
  temp.Write("a file.txt", "a");
  temp.Write("sub folder/inner.txt", "b");
  fs::create_directory(root / "empty");
  fs::create_directory(root / "doomed");
  fs::create_directory_symlink(root, root / "loop");
  const fs::path before = fs::current_path();
  walked.clear();
  // The callback captures nothing and stores its results in the shared list, which is why that
  // list is cleared before each walk. Removing "doomed" here falls between its being handed on and
  // being entered.
  zyr::PlatformWalkFolder(root.c_str(), [](const char* path) {
    walked.push_back(path);
    if (fs::path(path).filename() == "doomed") fs::remove(path);
  });
  const std::string r = root.string();
  EXPECT_EQ(walked, (Names{r + "/a file.txt", r + "/doomed", r + "/empty", r + "/loop", r + "/sub folder",
                           r + "/sub folder/inner.txt"}));
  EXPECT_EQ(fs::current_path(), before);
  // Only the start of the message is matched, leaving any text after the path open.
  EXPECT_NE(TakeReports().find("Failed to enter folder \"" + r + "/doomed\""), std::string::npos);

  walked.clear();
  zyr::PlatformWalkFolder((r + "/missing").c_str(), [](const char* path) { walked.push_back(path); });
  EXPECT_TRUE(walked.empty());
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_NE(TakeReports().find("Failed to enter folder"), std::string::npos);
}

TEST_F(Folders, TheOneDriveIsSlash) {
  EXPECT_EQ(zyr::CountWindowsDrives(), 1);
  EXPECT_EQ(Take(zyr::GetWindowsDrive(0)), "/");
  EXPECT_EQ(Take(zyr::GetWindowsDrive(1)), "");
  EXPECT_EQ(Take(zyr::GetWindowsDrive(-1)), "");
}

TEST_F(Folders, ModifiedTimesAreSetInTheWriteFolderOnly) {
  WriteRead("read.txt", "12345");
  WriteWrite("write.txt", "12");
  zyr::cFile::SetModifiedTime("write.txt", 1'000'000'000);
  zyr::cFile::SetModifiedTime("read.txt", 1'000'000'000);
  int32_t time = 0;
  ASSERT_TRUE(zyr::cFile::GetModifiedTime("write.txt", time));
  EXPECT_EQ(time, 1'000'000'000);
  ASSERT_TRUE(zyr::cFile::GetModifiedTime("read.txt", time));
  // The variable still held 1'000'000'000 from the previous read, so a different value shows both
  // that the read folder's file kept its time and that the call stored a new one.
  EXPECT_NE(time, 1'000'000'000);
  EXPECT_FALSE(zyr::cFile::GetModifiedTime("none.txt", time));
  // A trailing slash asks for a folder, so an existing file fails here.
  EXPECT_FALSE(zyr::cFile::GetModifiedTime("write.txt/", time));
  EXPECT_EQ(zyr::cFile::GetFileSize("read.txt"), 5u);
  EXPECT_EQ(zyr::cFile::GetFileSize("write.txt"), 2u);
  EXPECT_EQ(TakeReports(), "");
}

// A stand-in zenity first on PATH that records its arguments and prints a chosen file.
class ChooseFile : public Folders {
 protected:
  // The script writes one argument per line to "args", prints the chosen path and exits with the
  // given status. The path sits inside single quotes in the script, so it must not contain one.
  void StandIn(const std::string& chosen, int status = 0) {
    const fs::path script =
        bin_.Write("zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + (bin_.Path() / "args").string() + "\necho '" +
                                 chosen + "'\nexit " + std::to_string(status) + "\n");
    // The script must be executable to be started through PATH.
    fs::permissions(script, fs::perms::owner_all);
  }
  std::string Arguments() const { return Read(bin_.Path() / "args"); }

  // Declared before path_, whose initialiser reads this folder's path; members are built in
  // declaration order.
  zyrtest::TempFolder bin_;
  zyrtest::ScopedEnv path_{"PATH", bin_.Path().c_str()};
};

TEST_F(ChooseFile, FullPathGivesTheChosenPath) {
  StandIn("/home/u/pic.png");
  // The chosen path comes back unchanged and nothing needs to exist there.
  EXPECT_EQ(Take(zyr::ChooseRawFile("*.png", 1)), "/home/u/pic.png");
  EXPECT_EQ(Arguments(), "--file-selection\n--file-filter=File | *.png\n");
}

TEST_F(ChooseFile, OtherwiseTheFileIsCopiedIntoTheCurrentFolder) {
  zyrtest::TempFolder elsewhere;
  StandIn(elsewhere.Write("pic.png", "pixels").string());
  zyr::SetFolder("media");
  // Without the full-path argument only the file name is returned, relative to the current folder,
  // and a null filter becomes "All Files | *.*".
  EXPECT_EQ(Take(zyr::ChooseRawFile(nullptr)), "pic.png");
  EXPECT_EQ(Arguments(), "--file-selection\n--file-filter=All Files | *.*\n");
  EXPECT_EQ(Read(WriteFolder() / "media/pic.png"), "pixels");
  EXPECT_EQ(zyr::GetFileCount(1), 1);
}

TEST_F(ChooseFile, LongFiltersAreCut) {
  StandIn("/x");
  // The filter is 102 characters long; the first 90 survive, which is "*." and 88 of the 100
  // letters. The "File | " label is not part of that limit.
  const std::string filter = "*." + std::string(100, 'e');
  Take(zyr::ChooseRawFile(filter.c_str(), 1));
  EXPECT_EQ(Arguments(), "--file-selection\n--file-filter=File | " + filter.substr(0, 90) + "\n");
}

TEST_F(ChooseFile, CancellingGivesAnEmptyResultQuietly) {
  // A cancelled dialog is played by a blank line and exit status 1, which must not be reported as
  // an error.
  StandIn("", 1);
  EXPECT_EQ(Take(zyr::ChooseRawFile("*.png", 0)), "");
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ChooseFile, WithoutZenityTheResultIsEmptyWithAWarning) {
  // Overrides the fixture's PATH with a folder that does not exist, so no zenity can be started.
  zyrtest::ScopedEnv emptyPath("PATH", (bin_.Path() / "none").c_str());
  EXPECT_EQ(Take(zyr::ChooseRawFile("*.png", 0)), "");
  EXPECT_EQ(TakeReports(), "Open File Dialog Error: 2\n");
}

}  // namespace
