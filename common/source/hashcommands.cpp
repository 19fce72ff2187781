/*
 * Turns text into digest strings, answering null text with a new empty string instead of passing
 * it to the hash code.
 */
#include "newstring.h"
#include "sha1.h"
#include "sha2.h"
#include "zyr.h"

#include <cstdio>

namespace zyr {

char* Sha1(const char* text) {
  if (!text) return NewString("");
  SHA1 sha;
  sha << text;
  uint32_t words[5];
  if (!sha.GetDigest(words)) return NewString("");
  // Five words of eight hex digits make 40 characters, plus the terminator.
  char hex[41];
  std::snprintf(hex, sizeof(hex), "%08X%08X%08X%08X%08X", unsigned(words[0]), unsigned(words[1]),
                unsigned(words[2]), unsigned(words[3]), unsigned(words[4]));
  return NewString(hex);
}

char* Sha256(const char* text) { return text ? HashSHA256(text) : NewString(""); }

char* Sha512(const char* text) { return text ? HashSHA512(text) : NewString(""); }

}  // namespace zyr
