/*
 * Reports the path of the running program, taken from the test hook's override if one is set and
 * otherwise from the /proc/self/exe link. The mutex guards the override, which may change while
 * other threads ask.
 */
#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"
#include "kernel/text.h"

namespace winapi {
namespace {

std::mutex programMutex;
std::string programPath;  // set by the test hook

std::string RunningProgram() {
  {
    std::lock_guard lock(programMutex);
    if (!programPath.empty()) return programPath;
  }
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink writes no terminating 0, so the length bounds the string.
  return length > 0 ? std::string(path, size_t(length)) : std::string();
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module) return FailWith(ERROR_MOD_NOT_FOUND);
  if (!fileName || size == 0) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  const std::wstring path = WideFromUtf8(RunningProgram());
  if (path.empty()) return FailWith(ERROR_FILE_NOT_FOUND);
  // A path of 5 characters in a buffer of 5 is cut to 4 plus the 0 and returns 5; one of 4 fits
  // and returns 4.
  const DWORD copied = path.size() < size ? DWORD(path.size()) : size - 1;
  std::wmemcpy(fileName, path.data(), copied);
  fileName[copied] = 0;
  if (copied < path.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  SetLastError(ERROR_SUCCESS);
  return copied;
}

// An empty path brings back the real program's.
void test::SetProgramPath(const std::string& path) {
  std::lock_guard lock(programMutex);
  programPath = path;
}

}  // namespace winapi
