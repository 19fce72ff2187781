/*
 * Creates, removes and switches folders through the matching POSIX calls, converting paths to
 * UTF-8 on the way in and to wide text on the way out. Failures of those calls go through
 * FailWithErrno, which turns errno into the thread's last error.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  // Mode 0700 gives access to the owner only.
  return mkdir(folder.c_str(), 0700) == 0 ? TRUE : FailWithErrno(folder);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  return rmdir(folder.c_str()) == 0 ? TRUE : FailWithErrno(folder);
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
  // With a null buffer glibc allocates one of the right size, which must be freed here.
  char* folder = getcwd(nullptr, 0);
  if (!folder) {
    FailWithErrno(".");
    return 0;
  }
  const std::wstring wide = WideFromUtf8(folder);
  std::free(folder);
  const DWORD length = DWORD(wide.size());
  // Too small a buffer gets the size needed, with the terminator: "/tmp" in 4 characters returns
  // 5, in 5 it is copied and returns 4.
  if (!buffer || bufferLength <= length) return length + 1;
  std::wmemcpy(buffer, wide.c_str(), length + 1);
  return length;
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  return chdir(folder.c_str()) == 0 ? TRUE : FailWithErrno(folder);
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer) {
  static constexpr wchar_t kDrives[] = L"/\0";  // with the array's own 0, the list's end
  // Three characters: '/', its 0 and the list's 0. Success returns 2, without the last.
  constexpr DWORD kSize = sizeof kDrives / sizeof kDrives[0];
  if (!buffer || bufferLength < kSize) return kSize;
  std::wmemcpy(buffer, kDrives, kSize);
  return kSize - 1;
}

}  // namespace winapi
