/*
 * Keeps the last error of each thread and translates errno values into Windows codes. FailWith
 * stores a code and returns FALSE, so a caller can fail in one statement; FailWithErrno does the
 * same from errno, so it must come before another call can overwrite that.
 */
#include <sys/stat.h>

#include <cerrno>

#include "kernel/last_error.h"

namespace winapi {
namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

bool ParentFolderExists(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;  // the working directory
  struct stat info;
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

DWORD ErrorFromErrno(int error, const std::string& path) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    // errno does not tell which part of the path is missing: for "/a/b/c" it is the file if "/a/b"
    // is a folder, otherwise the path.
    case ENOENT: return ParentFolderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC: return ERROR_DISK_FULL;
    // Any errno without a case of its own ends up here.
    default: return ERROR_INVALID_PARAMETER;
  }
}

BOOL FailWithErrno(const std::string& path) { return FailWith(ErrorFromErrno(errno, path)); }

BOOL FailWith(DWORD error) {
  lastError = error;
  return FALSE;
}

}  // namespace winapi
