/*
 * Hashes text with SHA-1, SHA-256 or SHA-512 and returns the digest as a string. Null text gives
 * an empty string, as does a SHA-1 digest that cannot be computed.
 */
#include "core/newstring.h"
#include "files/sha1.h"
#include "files/sha2.h"
#include "core/stringcommands.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

void Sha1(const char* text, ZYRString& out) {
  SHA1 sha;
  uint32_t words[5];
  if (!text || !(sha << text).GetDigest(words)) {
    out.SetStr("");
    return;
  }
  // Zero padding keeps eight digits a word, 40 in all.
  out.Format("%08X%08X%08X%08X%08X", unsigned(words[0]), unsigned(words[1]), unsigned(words[2]),
             unsigned(words[3]), unsigned(words[4]));
}

char* Sha1(const char* text) {
  ZYRString digest;
  Sha1(text, digest);
  return NewString(digest);
}

char* Sha256(const char* text) { return text ? HashSHA256(text) : NewString(""); }

char* Sha512(const char* text) { return text ? HashSHA512(text) : NewString(""); }

}  // namespace zyr
