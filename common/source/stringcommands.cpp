/*
 * Copies or reserves C strings with malloc, so they must be released through DeleteString, not
 * delete[]. Null text copies to an empty string, while CreateString(0) returns null.
 */
#include "newstring.h"
#include "zyr.h"

#include <cstdlib>
#include <cstring>

namespace zyr {

char* NewString(const char* text) { return NewString(text, text ? uint32_t(std::strlen(text)) : 0); }

char* NewString(const char* text, uint32_t bytes) {
  char* copy = static_cast<char*>(std::malloc(size_t(bytes) + 1));
  if (bytes) std::memcpy(copy, text, bytes);
  copy[bytes] = 0;
  return copy;
}

char* CreateString(uint32_t size) { return size ? static_cast<char*>(std::malloc(size)) : nullptr; }

void DeleteString(char* text) { std::free(text); }

}  // namespace zyr
