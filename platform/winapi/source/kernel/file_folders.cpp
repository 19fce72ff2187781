#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  return mkdir(folder.c_str(), 0700) == 0 ? TRUE : FailWithErrno(folder);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  return rmdir(folder.c_str()) == 0 ? TRUE : FailWithErrno(folder);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  if (!path) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::string folder = Utf8FromWide(path);
  return chdir(folder.c_str()) == 0 ? TRUE : FailWithErrno(folder);
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer) {
  static constexpr wchar_t kDrives[] = L"/\0";  // with the array's own 0, the list's end
  constexpr DWORD kSize = sizeof kDrives / sizeof kDrives[0];
  if (!buffer || bufferLength < kSize) return kSize;
  std::wmemcpy(buffer, kDrives, kSize);
  return kSize - 1;
}

}  // namespace winapi
