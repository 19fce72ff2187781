/*
 * Opens a file from a wide path and mode by way of fopen, with the path in UTF-8.
 */
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include <winapi/winapi_crt.h>

#include "kernel/text.h"

namespace winapi {

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::string flags;
  for (const wchar_t* c = mode; *c; ++c) {
    // Text and binary mode do not differ here, so b and t are dropped.
    if (*c == L'r' || *c == L'w' || *c == L'a' || *c == L'+') flags += char(*c);
    else if (*c != L'b' && *c != L't') {
      errno = EINVAL;
      return nullptr;
    }
  }
  flags += 'e';  // close on exec
  FILE* file = std::fopen(Utf8FromWide(path).c_str(), flags.c_str());
  struct stat info;
  // fopen can open a directory for reading, so directories are refused afterwards.
  if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EACCES;
    return nullptr;
  }
  return file;
}

}  // namespace winapi
