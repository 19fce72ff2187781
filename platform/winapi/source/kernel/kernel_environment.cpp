/*
 * Copies an environment variable into the caller's buffer, or returns the size it needs: "abc"
 * needs 4, with its terminator, and returns 3 once copied.
 */
#include <cstdlib>
#include <cstring>

#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"

namespace winapi {

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name ? std::getenv(name) : nullptr;
  if (!value) return FailWith(ERROR_ENVVAR_NOT_FOUND);
  const DWORD length = DWORD(std::strlen(value));
  if (!buffer || length >= size) return length + 1;
  std::memcpy(buffer, value, length + 1);
  return length;
}

}  // namespace winapi
