/*
 * Implements Win32 file calls on POSIX ones: deleting, copying, moving, reading attributes,
 * opening and setting times. Paths are turned into UTF-8 first, and failures are reported through
 * FailWith, FailWithErrno or SetLastError. CreateFileW wraps its descriptor in a File record,
 * which is what SetFileTime expects to find behind a handle.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/file_time.h"
#include "kernel/handles.h"
#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {
namespace {

// Owns the descriptor and closes it when destroyed. A wait on a file succeeds at once.
struct File final : HandleRecord {
  explicit File(int descriptor) : fd(descriptor) {}
  ~File() override { close(fd); }
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
  const int fd;
};

DWORD AttributesOf(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// write may take less than it is given: if 3000 of 8192 bytes go out, the loop goes on with the
// other 5192. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= size_t(written);
  }
  return true;
}

bool CopyBytes(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes is the end of the file and means success; a negative result is an error.
    if (got <= 0) return got == 0;
    if (!WriteAll(to, buffer, size_t(got))) return false;
  }
}

// Copies an open source into the named file; the caller closes the source.
BOOL CopyInto(int source, const struct stat& sourceInfo, const std::string& target, bool failIfExists) {
  // O_TRUNC is left out on purpose of the check below: the target may turn out to be the source,
  // and it must still have its contents then.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  const int fd = open(target.c_str(), flags, sourceInfo.st_mode & 0777);
  if (fd < 0) return errno == EEXIST ? FailWith(ERROR_FILE_EXISTS) : FailWithErrno(target);
  struct stat targetInfo;
  BOOL result = TRUE;
  // Equal device and inode mean one file, even when the two paths differ through a link.
  if (fstat(fd, &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
      targetInfo.st_ino == sourceInfo.st_ino) {
    result = FailWith(ERROR_SHARING_VIOLATION);  // truncating would destroy the source
  } else if (ftruncate(fd, 0) != 0 || !CopyBytes(source, fd)) {
    result = FailWithErrno(target);
  } else {
    // The modification time follows the source and the access time is left alone. The result of
    // the copy does not depend on this step.
    const timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
    futimens(fd, times);
  }
  // Closed after the failure is recorded, because close can change errno.
  close(fd);
  return result;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR path) {
  if (!path) return FailWith(ERROR_FILE_NOT_FOUND);
  const std::string file = Utf8FromWide(path);
  return unlink(file.c_str()) == 0 ? TRUE : FailWithErrno(file);
}

BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists) {
  if (!existingFile || !newFile) return FailWith(ERROR_INVALID_PARAMETER);
  const std::string sourcePath = Utf8FromWide(existingFile);
  const int source = open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return FailWithErrno(sourcePath);
  struct stat info;
  BOOL result;
  // Opening a directory read-only succeeds, so directories have to be turned away here.
  if (fstat(source, &info) != 0) result = FailWithErrno(sourcePath);
  else if (S_ISDIR(info.st_mode)) result = FailWith(ERROR_ACCESS_DENIED);
  else result = CopyInto(source, info, Utf8FromWide(newFile), failIfExists);
  close(source);
  return result;
}

BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags) {
  if (!existingFile || !newFile) return FailWith(ERROR_INVALID_PARAMETER);
  const std::string source = Utf8FromWide(existingFile);
  // RENAME_NOREPLACE makes the kernel test for an existing target as part of the rename, so no
  // other process can create one between a check and the move.
  const unsigned mode = flags & MOVEFILE_REPLACE_EXISTING ? 0 : RENAME_NOREPLACE;
  return renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, Utf8FromWide(newFile).c_str(), mode) == 0
             ? TRUE
             : FailWithErrno(source);
}

DWORD GetFileAttributesW(LPCWSTR path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExW(path, GetFileExInfoStandard, &data) ? data.dwFileAttributes
                                                                   : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, void* information) {
  if (!path || level != GetFileExInfoStandard || !information) return FailWith(ERROR_INVALID_PARAMETER);
  const std::string file = Utf8FromWide(path);
  struct stat info;
  // stat follows symbolic links, so a link reports the attributes of what it points to.
  if (stat(file.c_str(), &info) != 0) return FailWithErrno(file);
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
  data->dwFileAttributes = AttributesOf(info);
  data->ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
  // struct stat has no creation time, so the last write time is given instead.
  data->ftCreationTime = data->ftLastWriteTime;
  data->ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
  const ULONGLONG size = S_ISDIR(info.st_mode) ? 0 : ULONGLONG(info.st_size);
  // The size is split into 32-bit halves: 5 GiB, 0x140000000, gives 1 and 0x40000000.
  data->nFileSizeHigh = DWORD(size >> 32);
  data->nFileSizeLow = DWORD(size & 0xFFFFFFFF);
  return TRUE;
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD creationDisposition,
                   DWORD, HANDLE) {
  // Only existing files are opened; any other disposition is refused, so nothing is created or
  // emptied here.
  if (!path || creationDisposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
  // With neither access asked for, the file is opened for reading, since POSIX has no mode without
  // both.
  const int mode = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  const std::string file = Utf8FromWide(path);
  const int fd = open(file.c_str(), mode | O_CLOEXEC);
  if (fd < 0) {
    FailWithErrno(file);
    return INVALID_HANDLE_VALUE;
  }
  return new File(fd);
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime) {
  // INVALID_HANDLE_VALUE points to no record, so it is tested before dynamic_cast would read
  // through it. A handle of another kind gives null.
  auto* file = handle == INVALID_HANDLE_VALUE ? nullptr : dynamic_cast<File*>(handle);
  if (!file) return FailWith(ERROR_INVALID_PARAMETER);
  // A time the caller passes as null stays as it is in the file.
  const timespec omit{0, UTIME_OMIT};
  const timespec times[2] = {lastAccessTime ? TimespecFromFileTime(*lastAccessTime) : omit,
                             lastWriteTime ? TimespecFromFileTime(*lastWriteTime) : omit};
  return futimens(file->fd, times) == 0 ? TRUE : FailWithErrno("");
}

}  // namespace winapi
