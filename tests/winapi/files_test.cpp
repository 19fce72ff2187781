// Files and folders: error codes, folders, copies, attributes and times, listings, the
// program's path, the drive list and the wide-character open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi.h>

#include "support/temp_folder.h"

using namespace winapi;
namespace fs = std::filesystem;

namespace {

// The path in WCHAR, through the layer's own conversion (the C locale knows only ASCII).
std::wstring W(const fs::path& path) {
  // Room for 1040 characters. The length of -1 converts up to and including the terminator, which
  // ends the returned string.
  wchar_t wide[4 * MAX_PATH];
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, 4 * MAX_PATH);
  return wide;
}

// Joins the two 32-bit halves into one count of 100-nanosecond ticks since 1601.
ULONGLONG Ticks(const FILETIME& time) { return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

FILETIME FromUnix(LONGLONG seconds) {
  // 11,644,473,600 seconds lie between 1601 and 1970, and a second has 10,000,000 ticks. For
  // 1,500,000,000 the sum is 13,144,473,600 seconds, or 131,444,736,000,000,000 ticks. Adding
  // before the cast to unsigned lets times before 1970 work too.
  const ULONGLONG ticks = ULONGLONG(seconds + 11'644'473'600LL) * 10'000'000ULL;
  return {DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
}

// Gives the names in the order the search returns them, with a slash after each folder. A search
// that cannot start gives an empty list.
std::vector<std::string> List(const fs::path& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(W(folder / "*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so the body runs before the next one is
  // asked for.
  do {
    names.push_back(fs::path(data.cFileName).string() +
                    (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : ""));
  } while (FindNextFileW(find, &data));
  // FindNextFileW also returns false on an error; only this code means the listing is complete. It
  // is read before FindClose can change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  FindClose(find);
  return names;
}

}  // namespace

TEST(FileErrors, FailuresSetTheWindowsCode) {
  zyrtest::TempFolder temp;
  // One file makes "full" a folder that exists and is not empty, which three of the cases need.
  temp.Write("full/file", "x");
  struct Check {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  };
  // A missing last name ("none") gives the file code, while a missing folder on the way to it
  // ("no/file") gives the path code.
  const Check checks[] = {
      {"delete a missing file", [&] { return DeleteFileW(W(temp.Path() / "none").c_str()); }, ERROR_FILE_NOT_FOUND},
      {"delete in a missing folder", [&] { return DeleteFileW(W(temp.Path() / "no/file").c_str()); },
       ERROR_PATH_NOT_FOUND},
      {"delete a folder", [&] { return DeleteFileW(W(temp.Path() / "full").c_str()); }, ERROR_ACCESS_DENIED},
      {"make an existing folder", [&] { return CreateDirectoryW(W(temp.Path() / "full").c_str(), nullptr); },
       ERROR_ALREADY_EXISTS},
      {"make in a missing folder", [&] { return CreateDirectoryW(W(temp.Path() / "no/sub").c_str(), nullptr); },
       ERROR_PATH_NOT_FOUND},
      {"remove a full folder", [&] { return RemoveDirectoryW(W(temp.Path() / "full").c_str()); },
       ERROR_DIR_NOT_EMPTY},
      {"copy a missing file",
       [&] { return CopyFileW(W(temp.Path() / "none").c_str(), W(temp.Path() / "copy").c_str(), FALSE); },
       ERROR_FILE_NOT_FOUND},
  };
  for (const Check& c : checks) {
    // Cleared so that a code left by the previous case cannot satisfy this one.
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(FileErrors, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1 because the expected value is 0: the new thread must really have written it.
  DWORD seen = 1;
  std::thread([&] { seen = GetLastError(); }).join();
  EXPECT_EQ(seen, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Folders, AreMadePrivateRemovedWhenEmptyAndEntered) {
  zyrtest::TempFolder temp;
  const fs::path folder = temp.Path() / "made";
  ASSERT_TRUE(CreateDirectoryW(W(folder).c_str(), nullptr));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(GetFileAttributesW(W(folder).c_str()), FILE_ATTRIBUTE_DIRECTORY);

  // The current folder belongs to the whole process, so it is remembered here and put back before
  // the folder is removed.
  const fs::path before = fs::current_path();
  ASSERT_TRUE(SetCurrentDirectoryW(W(folder).c_str()));
  EXPECT_EQ(fs::current_path(), folder);
  const DWORD length = DWORD(W(folder).size());
  wchar_t small[4];
  // A buffer that is too small gives the size needed with the terminator, length + 1; a successful
  // call gives the length without it.
  EXPECT_EQ(GetCurrentDirectoryW(4, small), length + 1);
  std::wstring current(length + 1, L'\0');
  EXPECT_EQ(GetCurrentDirectoryW(length + 1, current.data()), length);
  // The string still holds the terminator as its last character; c_str() makes the comparison stop
  // there.
  EXPECT_EQ(current.c_str(), W(folder));
  fs::current_path(before);

  EXPECT_TRUE(RemoveDirectoryW(W(folder).c_str()));
  EXPECT_EQ(GetFileAttributesW(W(folder).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(CopyFile, CopiesBytesAndLastWriteTime) {
  zyrtest::TempFolder temp;
  const fs::path source = temp.Write("source", "bytes"), copy = temp.Path() / "copy";
  // UTIME_OMIT leaves the access time alone, so only the last write time is moved to the past. A
  // copy stamped with the current time would fail the check below.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  utimensat(AT_FDCWD, source.c_str(), times, 0);
  // The old target has 16 bytes and the source 5, so bytes left over from a target that was not
  // cut would show up.
  temp.Write("copy", "older and longer");

  ASSERT_TRUE(CopyFileW(W(source).c_str(), W(copy).c_str(), FALSE));
  EXPECT_EQ(zyrtest::TempFolder::Read(copy), "bytes");
  struct stat info;
  stat(copy.c_str(), &info);
  EXPECT_EQ(info.st_mtim.tv_sec, 1'000'000'000);
}

TEST(CopyFile, RefusesAnExistingTargetOrItsOwnSource) {
  zyrtest::TempFolder temp;
  const fs::path source = temp.Write("source", "bytes"), other = temp.Write("other", "other");
  // TRUE asks for a failure if the target exists; its content must survive the refusal.
  EXPECT_FALSE(CopyFileW(W(source).c_str(), W(other).c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(zyrtest::TempFolder::Read(other), "other");
  // Opening the target for writing would empty the source when both are the same file, so the
  // content is checked as well as the code.
  EXPECT_FALSE(CopyFileW(W(source).c_str(), W(source).c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(zyrtest::TempFolder::Read(source), "bytes");
}

TEST(MoveFile, ReplacesTheTargetOnlyWhenAsked) {
  zyrtest::TempFolder temp;
  const fs::path source = temp.Write("source", "new"), target = temp.Write("target", "old");
  EXPECT_FALSE(MoveFileExW(W(source).c_str(), W(target).c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(zyrtest::TempFolder::Read(target), "old");
  ASSERT_TRUE(MoveFileExW(W(source).c_str(), W(target).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(zyrtest::TempFolder::Read(target), "new");
  EXPECT_FALSE(fs::exists(source));
  // The first move took the source away, so repeating it finds nothing to move, even with
  // replacing allowed.
  EXPECT_FALSE(MoveFileExW(W(source).c_str(), W(target).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileTimes, ReadAndSetTheLastWriteTime) {
  zyrtest::TempFolder temp;
  const fs::path file = temp.Write("file", "12345");
  const FILETIME written = FromUnix(1'500'000'000);
  HANDLE handle = CreateFileW(W(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // The null arguments leave the creation and access times unchanged.
  EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
  CloseHandle(handle);

  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(W(file).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  // The first term is 1970 in ticks since 1601, the second 1,500,000,000 seconds in ticks. Written
  // out, they check FromUnix as well as the file time.
  EXPECT_EQ(Ticks(data.ftLastWriteTime), 116'444'736'000'000'000ULL + 15'000'000'000'000'000ULL);
}

TEST(FileTimes, OpeningMissingFilesFails) {
  zyrtest::TempFolder temp;
  EXPECT_EQ(CreateFileW(W(temp.Path() / "none").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  WIN32_FILE_ATTRIBUTE_DATA data;
  EXPECT_FALSE(GetFileAttributesExW(W(temp.Path() / "no/none").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// The underscore sorts before the letters, which holds when names are folded to lower case ('_' is
// 0x5F, 'a' is 0x61) but not to upper case ('A' is 0x41). Folders are not grouped: "Dir" follows
// "C.txt".
TEST(FindFiles, ListsDotsFirstThenCaseFoldedNames) {
  zyrtest::TempFolder temp;
  for (const char* name : {"b", "a", "C.txt", "A", "_x"}) temp.Write(name, "");
  fs::create_directory(temp.Path() / "Dir");
  EXPECT_EQ(List(temp.Path()),
            (std::vector<std::string>{"./", "../", "_x", "A", "a", "b", "C.txt", "Dir/"}));
}

TEST(FindFiles, RefusesMissingFoldersAndOtherPatterns) {
  zyrtest::TempFolder temp;
  WIN32_FIND_DATAW data;
  EXPECT_EQ(FindFirstFileW(W(temp.Path() / "none/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The folder exists here, so it is the pattern itself that is refused.
  EXPECT_EQ(FindFirstFileW(W(temp.Path() / "*.txt").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ModuleFileName, IsTheRunningProgramOrTheTestPath) {
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  EXPECT_EQ(fs::path(path), fs::read_symlink("/proc/self/exe"));

  test::SetProgramPath("/opt/g\xC3\xA9/game");
  // The path has 13 bytes in UTF-8 but 12 wide characters, since the accented letter takes two
  // bytes.
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 12u);
  EXPECT_EQ(std::wstring(path), L"/opt/g\u00E9/game");
  // Five places hold four characters and the terminator, yet the return value is the full buffer
  // size.
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, 5), 5u);  // cut, with its terminator
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::wstring(path), L"/opt");
  test::SetProgramPath("");
}

TEST(Drives, LinuxHasOneDriveNamedSlash) {
  wchar_t drives[4] = {L'x', L'x', L'x', L'x'};
  // The list is a slash, its terminator and a final terminator: three places. Success returns 2
  // because the final one is not counted.
  EXPECT_EQ(GetLogicalDriveStringsW(2, drives), 3u);  // too small: the size needed
  EXPECT_EQ(drives[0], L'x');
  EXPECT_EQ(GetLogicalDriveStringsW(4, drives), 2u);
  // The explicit length of 3 brings the embedded nulls into the comparison.
  EXPECT_EQ(std::wstring(drives, 3), std::wstring(L"/\0\0", 3));
}

TEST(WideOpen, OpensNonAsciiNamesAndRefusesFolders) {
  zyrtest::TempFolder temp;
  const fs::path file = temp.Path() / "\xC3\xA9t\xC3\xA9.txt";
  FILE* out = _wfopen(W(file).c_str(), L"wb");
  ASSERT_NE(out, nullptr);
  // The close-on-exec flag keeps programs started later from inheriting the open file.
  EXPECT_TRUE(fcntl(fileno(out), F_GETFD) & FD_CLOEXEC);
  std::fputs("x", out);
  std::fclose(out);
  EXPECT_EQ(zyrtest::TempFolder::Read(file), "x");

  // Cleared so that the code checked below comes from this call. Plain fopen on Linux can open a
  // folder for reading, so the refusal has to come from _wfopen itself.
  errno = 0;
  EXPECT_EQ(_wfopen(W(temp.Path()).c_str(), L"rb"), nullptr);
  EXPECT_EQ(errno, EACCES);
}
