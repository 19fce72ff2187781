// Finding files: the write folder over the read folder, the current folder, "raw:" paths,
// the paths that are never looked up, and writing with folders made on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/cfile.h"
#include "files_fixture.h"

namespace {

using zyrtest::Take;
namespace fs = std::filesystem;

// Checks which file on disk a path leads to when it is read, written or deleted. Tests place files
// in the read or write folder by hand, call the engine, and compare the text found or the files
// left behind. Reading prefers the write folder and falls back to the read folder, while writing
// and deleting stay in the write folder unless the path starts with "raw:". SetFolder names the
// current folder, which goes in front of paths without a leading slash. TakeReports empties the
// captured output, so each check covers only the calls since the last one.
class FilePaths : public zyrtest::EngineFolders {
 protected:
  // The whole text of a file found by the engine's rules, or "<none>".
  std::string ReadFound(const char* path) {
    zyr::cFile file;
    if (!file.OpenToRead(path)) return "<none>";
    zyr::ZYRString text;
    // Reading stops at a zero byte or the end of the file, so a plain text without a zero comes
    // back whole.
    file.ReadString(text);
    return text.GetStr();
  }
};

TEST_F(FilePaths, TheWriteFolderHidesTheReadFolderUntilDeleted) {
  WriteRead("same.txt", "read");
  WriteWrite("same.txt", "write");
  EXPECT_EQ(ReadFound("same.txt"), "write");
  // Only the copy in the write folder goes, which uncovers the file of the same name in the read
  // folder.
  zyr::DeleteFile("same.txt");
  EXPECT_FALSE(fs::exists(WriteFolder() / "same.txt"));
  EXPECT_EQ(ReadFound("same.txt"), "read");
  zyr::DeleteFile("same.txt");  // files of the read folder are never deleted
  EXPECT_TRUE(fs::exists(ReadFolder() / "same.txt"));
}

TEST_F(FilePaths, RefusedPathsAreNeverFoundForReading) {
  // These files sit where several of the refused paths would lead: with folder "a", "../b.txt"
  // would mean the top "b.txt". A refusal is thus told apart from a file that is simply missing.
  WriteRead("a/b.txt", "b");
  WriteRead("b.txt", "top");
  WriteRead("c:d.txt", "colon");
  zyr::SetFolder("a");
  EXPECT_EQ(ReadFound("b.txt"), "b");
  const char* refused[] = {"../b.txt", "..\\b.txt", "x/../b.txt", "/c:d.txt", "a/", "a\\", "raw:b.txt",
                           "raw:../b.txt"};
  for (const char* path : refused) {
    EXPECT_FALSE(zyr::GetFileExists(path)) << path;
    zyr::ZYRString real(path);
    // A refused path gives 0 and must leave the caller's text untouched.
    EXPECT_EQ(zyr::GetRealPath(real), 0) << path;
    EXPECT_STREQ(real.GetStr(), path);
  }
}

TEST_F(FilePaths, ALeadingSlashIsTheRootAndBackslashesAreSlashes) {
  WriteRead("top.txt", "top");
  WriteRead("media/sub/in.txt", "in");
  zyr::SetFolder("media");
  struct Case {
    const char* path;
    std::string text;
  };
  // "top.txt" fails because it is looked for as "media/top.txt"; the leading slash skips "media",
  // in either slash style.
  const Case cases[] = {
      {"/top.txt", "top"}, {"\\top.txt", "top"}, {"top.txt", "<none>"}, {"sub\\in.txt", "in"},
      {"/media/sub/in.txt", "in"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFound(c.path), c.text) << c.path;
}

TEST_F(FilePaths, RawPathsNameAbsoluteFiles) {
  zyrtest::TempFolder elsewhere;
  const std::string file = elsewhere.Write("x.txt", "raw").string();
  EXPECT_EQ(ReadFound(("raw:" + file).c_str()), "raw");
  zyr::ZYRString real(("raw:" + file).c_str());
  // The text is replaced in place by the real path, without "raw:".
  EXPECT_EQ(zyr::GetRealPath(real), 1);
  EXPECT_EQ(real.GetStr(), file);
  EXPECT_EQ(ReadFound(file.c_str()), "<none>");  // without "raw:" the path is inside the folders
}

TEST_F(FilePaths, ResolvingPutsTheFolderInFront) {
  zyr::SetFolder("media");
  const std::string write = WriteFolder().string() + "/", read = ReadFolder().string() + "/";
  struct Case {
    const char* path;
    std::string inWrite;
  };
  // A path containing ".." is reduced to its file name and then put in the current folder. That is
  // why "/../../b.txt" ends up in "media" although it starts with a slash.
  const Case cases[] = {
      {"x.txt", "media/x.txt"},  {"/x.txt", "x.txt"},        {"a\\b.txt", "media/a/b.txt"},
      {"a/../b.txt", "media/b.txt"}, {"/../../b.txt", "media/b.txt"},
  };
  for (const Case& c : cases) {
    zyr::ZYRString path(c.path);
    zyr::ResolveWritePath(path);
    EXPECT_EQ(path.GetStr(), write + c.inWrite) << c.path;
    // The call above replaced the text with a full path, so the input has to be set again.
    path.SetStr(c.path);
    zyr::ResolveReadPath(path);
    EXPECT_EQ(path.GetStr(), read + c.inWrite) << c.path;
  }
}

TEST_F(FilePaths, WritingMakesMissingFoldersInTheWriteFolderOnly) {
  zyr::SetFolder("media");
  zyr::CloseFile(zyr::OpenToWrite("deep/er/x.txt"));
  EXPECT_TRUE(fs::is_regular_file(WriteFolder() / "media/deep/er/x.txt"));
  EXPECT_FALSE(fs::exists(ReadFolder() / "media"));
  zyr::CloseFile(zyr::OpenToWrite("a/../b.txt"));  // keeps the file name only
  EXPECT_TRUE(fs::is_regular_file(WriteFolder() / "media/b.txt"));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(FilePaths, RawWritesGoExactlyWhereTheyName) {
  zyrtest::TempFolder elsewhere;
  // The folder "new" does not exist yet: raw writes make missing folders as well.
  const std::string file = (elsewhere.Path() / "new/x.txt").string();
  zyr::CloseFile(zyr::OpenToWrite(("raw:" + file).c_str()));
  EXPECT_TRUE(fs::is_regular_file(file));
  // Unlike plain paths, a raw path lets a delete reach outside the write folder.
  zyr::DeleteFile(("raw:" + file).c_str());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(zyr::OpenToWrite("raw:relative.txt"), 0u);
  EXPECT_EQ(TakeReports(), "Invalid path \"relative.txt\", must be absolute\n");
}

TEST_F(FilePaths, MissingFilesAreReportedByTheOpenNotByTheTests) {
  EXPECT_FALSE(zyr::GetFileExists("none.txt"));
  EXPECT_FALSE(zyr::GetFileExists(""));
  EXPECT_FALSE(zyr::GetFileExists(nullptr));
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::OpenToRead("none.txt"), 0u);
  EXPECT_EQ(zyr::cFile::GetFileSize("none.txt"), 0u);
  // One line comes from the open and one from GetFileSize, which reports a missing file on its
  // own.
  EXPECT_EQ(TakeReports(), "Could not find file none.txt\nCould not find file none.txt\n");
}

TEST_F(FilePaths, AbsolutePathsNeedTheRawPrefix) {
  struct Case {
    const char* path;
    int absolute;
  };
  // Only "raw:" followed directly by a slash counts. Drive letters and server names are not
  // absolute here, with or without the prefix.
  const Case cases[] = {
      {"raw:/a/b", 1}, {"/a/b", 0}, {"raw:a/b", 0}, {"raw:", 0}, {"", 0},
      {"C:/a", 0},     {"raw:C:/a", 0}, {"\\\\server\\a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(zyr::IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST_F(FilePaths, CreatingRawPathsChecksEveryFolderName) {
  zyrtest::TempFolder temp;
  const std::string root = temp.Path().string();
  struct Case {
    std::string path;
    int result;
    std::string report;
  };
  // The part after the last slash is taken as a file name, so "/a/b/file" makes only "a" and "b",
  // while "/c\d/" makes both folders. The empty path fails without a report.
  const Case cases[] = {
      {root + "/a/b/file", 1, ""},
      {root + "/c\\d/", 1, ""},
      {root + "//e/", 0, "Invalid path \"" + root + "//e/\", folder names must have at least one character\n"},
      {"relative/x", 0, "Invalid path \"relative/x\", must be absolute\n"},
      {"\\\\\\server\\x", 0, "Invalid path \"\\\\\\server\\x\", must be absolute\n"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyr::PlatformCreateRawPath(c.path.c_str()), c.result) << c.path;
    EXPECT_EQ(TakeReports(), c.report) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(temp.Path() / "a/b"));
  EXPECT_FALSE(fs::exists(temp.Path() / "a/b/file"));
  EXPECT_TRUE(fs::is_directory(temp.Path() / "c/d"));
}

TEST_F(FilePaths, CreatingStopsAtAFolderThatCannotBeMade) {
  zyrtest::TempFolder temp;
  temp.Write("file", "");  // a file where a folder is needed
  // "file" exists, so the first step that fails is "file/a". The report names that folder, and "b"
  // is never tried.
  const std::string path = (temp.Path() / "file/a/b/").string();
  EXPECT_EQ(zyr::PlatformCreateRawPath(path.c_str()), 0);
  EXPECT_EQ(TakeReports(), "Failed to create path \"" + (temp.Path() / "file/a").string() +
                               "\", the app may not have permission to create it\n");
}

TEST_F(FilePaths, DeletingRefusesFolderPaths) {
  zyr::DeleteFile("media/");
  zyr::DeleteFile("");
  // Two calls but one report: the empty path is ignored silently.
  EXPECT_EQ(TakeReports(), "Invalid path for DeleteFile file, must not end in a forward or backward slash\n");
}

TEST_F(FilePaths, DefaultIntegerFilesAreWrittenOnce) {
  const int first[] = {1, 1, 1, 3, 1}, second[] = {9};
  zyr::CreateDefaultIntegerFile("dat", 5, first);
  // The file exists by now, so this call must change nothing. The 20 bytes checked below are the
  // first call's five integers of four bytes each, low byte first.
  zyr::CreateDefaultIntegerFile("dat", 1, second);
  EXPECT_EQ(Read(WriteFolder() / "dat"), std::string("\1\0\0\0\1\0\0\0\1\0\0\0\3\0\0\0\1\0\0\0", 20));
}

TEST_F(FilePaths, FoldersAreReportedWithSlashes) {
  EXPECT_EQ(Take(zyr::GetReadPath()), ReadFolder().string() + "/");
  EXPECT_EQ(Take(zyr::GetWritePath()), WriteFolder().string() + "/");
  EXPECT_EQ(fs::current_path(), ReadFolder());
}

}  // namespace
