/*
 * Looks up the message texts of the wininet.dll module; other sources fail with
 * ERROR_MR_MID_NOT_FOUND. The text goes into the caller's buffer or into a new block that the
 * caller must give back through LocalFree.
 */
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"
#include "kernel/modules.h"
#include "net/wininet_records.h"

namespace winapi {

DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
  std::string text;
  const char* module = ModuleName(static_cast<HMODULE>(const_cast<void*>(source)));
  const bool fromWinInet = (flags & FORMAT_MESSAGE_FROM_HMODULE) && module && strcasecmp(module, "wininet.dll") == 0;
  if (!fromWinInet || !WinInetErrorText(messageId, text)) {
    FailWith(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // With this flag buffer is really the address of a pointer, which receives the new block.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) return FailWith(ERROR_INVALID_PARAMETER);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return FailWith(ERROR_NOT_ENOUGH_MEMORY);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPSTR*>(buffer) = copy;
  } else {
    // The size must cover the terminator, which the returned length leaves out: 10 characters need
    // 11 and return 10.
    if (!buffer || size < text.size() + 1) return FailWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  }
  return DWORD(text.size());
}

HLOCAL LocalFree(HLOCAL memory) {
  // Matches the malloc in FormatMessageA.
  std::free(memory);
  return nullptr;
}

}  // namespace winapi
