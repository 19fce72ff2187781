// The platform side of files and paths: opening by UTF-8 path, making folders, deleting files
// and file times.
#include "windowscore_files.h"

#include <cstdlib>
#include <cstring>

#include "files/cfile.h"
#include "files/filepaths.h"
#include "core/newstring.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

// Turns the engine's UTF-8 paths into wide ones for the Windows calls, which every file operation
// here goes through, and reports path errors. Folder creation works on raw paths, whereas the two
// file-time methods first resolve an engine path to its real place. File times are converted
// between Windows ticks, counted from 1601, and 32-bit seconds counted from 1970.
constexpr ULONGLONG kUnixEpochSeconds = 11'644'473'600ULL;
constexpr ULONGLONG kTicksPerSecond = 10'000'000ULL;

bool EndsInSeparator(const char* path) {
  const size_t length = std::strlen(path);
  return length && (path[length - 1] == '/' || path[length - 1] == '\\');
}

bool MakeFolderIfMissing(const char* folder) {
  const std::wstring wide = WidePath(folder);
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // Another process may make the folder between the check and this call, which counts as success
  // too.
  return CreateDirectoryW(wide.c_str(), nullptr) || winapi::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

void ReportPath(const char* format, const char* path) {
  ZYRString message;
  message.Format(format, path);
  Error(message.GetStr());
}

std::wstring WidePath(const char* path) {
  if (!path || !*path) return {};
  // A length of -1 makes the size include the terminator: "abc" gives 4, and the string ends up 3
  // long after pop_back.
  const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), size);
  wide.pop_back();  // the terminator, which the string keeps itself
  return wide;
}

void AppendUTF8(ZYRString& out, const wchar_t* text) {
  if (!text || !*text) return;
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  char* utf8 = static_cast<char*>(std::malloc(size_t(size)));
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, size, nullptr, nullptr);
  out.Append(utf8);
  std::free(utf8);
}

FILE* fopen_utf8(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return _wfopen(WidePath(path).c_str(), WidePath(mode).c_str());
}

// Only "raw:" followed by "/" is absolute: without the prefix a leading "/" is the root of the
// read and write folders.
int IsAbsolutePath(const char* path) { return HasRawPrefix(path) && path[4] == '/'; }

int PlatformCreateRawPath(const char* path) {
  if (!path || !*path) return 0;
  if (path[0] != '/') {
    ReportPath("Invalid path \"%s\", must be absolute", path);
    return 0;
  }
  ZYRString slashed;
  AppendForwardSlashed(slashed, path);
  char* work = NewString(slashed.GetStr());
  int result = 1;
  // Cuts the path at each slash in turn, makes the folder so far and puts the slash back.
  // "/a/b/c.txt" makes /a and then /a/b; what follows the last slash is taken as a file name and
  // not made.
  for (char* slash = std::strchr(work + 1, '/'); slash && result; slash = std::strchr(slash + 1, '/')) {
    // Starting at work + 1 keeps this look-back inside the string. "/a//b" is refused at the
    // second slash, after /a has been made.
    if (slash[-1] == '/') {
      ReportPath("Invalid path \"%s\", folder names must have at least one character", work);
      result = 0;
      break;
    }
    *slash = 0;
    if (!MakeFolderIfMissing(work)) {
      ReportPath("Failed to create path \"%s\", the app may not have permission to create it", work);
      result = 0;
    }
    *slash = '/';
  }
  std::free(work);
  return result;
}

bool PlatformDeleteFile(const char* path) { return DeleteFileW(WidePath(path).c_str()); }

bool PlatformRenameFile(const char* from, const char* to) {
  // An existing target is replaced. Without the copy flag, a file cannot be moved to another
  // volume.
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool cFile::GetModifiedTime(const char* path, int32_t& time) {
  if (!path || !*path || EndsInSeparator(path)) return false;
  ZYRString full(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetRealPath(full) || !GetFileAttributesExW(WidePath(full.GetStr()).c_str(), GetFileExInfoStandard, &data))
    return false;
  const ULONGLONG ticks = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  // The fraction of a second is dropped: 116444736015000000 ticks are 11644473601 whole seconds,
  // which gives 1. Signed arithmetic lets times before 1970 come out negative.
  time = int32_t(LONGLONG(ticks / kTicksPerSecond) - LONGLONG(kUnixEpochSeconds));
  return true;
}

void cFile::SetModifiedTime(const char* path, int32_t time) {
  if (!path || !*path || EndsInSeparator(path)) return;
  ZYRString full(path);
  // Skips the four characters of "raw:".
  if (ExistsRaw(path)) full.SetStr(path + 4);
  else if (ExistsWrite(path)) ResolveWritePath(full);
  else return;  // files of the read folder keep their times
  // Even the lowest 32-bit time leaves a positive sum, so the cast to unsigned loses nothing.
  const ULONGLONG ticks = ULONGLONG(LONGLONG(time) + LONGLONG(kUnixEpochSeconds)) * kTicksPerSecond;
  const FILETIME written{DWORD(ticks & 0xFFFFFFFF), DWORD(ticks >> 32)};
  HANDLE file = CreateFileW(WidePath(full.GetStr()).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // The nulls leave the creation and last-access times unchanged.
  SetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
}

}  // namespace zyr
