// Text commands: heap texts, numbers and character codes, lengths.
#include "core/stringcommands.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/newstring.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

// A null text becomes an empty heap text, so the result can be used like any other.
char* NewString(const char* text) {
  return NewString(text, text ? uint32_t(std::strlen(text)) : 0);
}

char* NewString(const char* text, uint32_t bytes) {
  // Widened before adding the terminator's byte, so that the largest 32-bit count does not wrap to
  // 0 where size_t has 64 bits.
  char* copy = static_cast<char*>(std::malloc(size_t(bytes) + 1));
  // The source needs no terminator, which Bin and Chr rely on. With no bytes it may be null, and
  // memcpy must not be given null even for a zero length.
  if (bytes) std::memcpy(copy, text, bytes);
  copy[bytes] = 0;
  return copy;
}

char* NewString(const ZYRString& text) { return NewString(text.GetStr(), text.GetNumBytes()); }

// The size must include room for the terminator, and the contents start out undefined. Size 0
// gives null, which DeleteString accepts because free does.
char* CreateString(uint32_t size) { return size ? static_cast<char*>(std::malloc(size)) : nullptr; }

void DeleteString(char* text) { std::free(text); }

char* Str(int value) {
  ZYRString text;
  text.Format("%d", value);
  return NewString(text);
}

char* Str(float value) {
  ZYRString text;
  text.Format("%f", double(value));
  return NewString(text);
}

char* Str(float value, uint32_t decimals) {
  ZYRString text;
  // Capped at 30 places; a negative count arrives as a huge one and also ends up as 30.
  text.Format("%.*f", int(std::min(decimals, 30u)), double(value));
  return NewString(text);
}

int Val(const char* text) { return ZYRString(text).ToInt(); }

int Val(const char* text, int base) {
  if (!text) return 0;
  // Saturates as a 32-bit strtol does.
  return int(std::clamp<long>(std::strtol(text, nullptr, base), INT_MIN, INT_MAX));
}

float ValFloat(const char* text) { return ZYRString(text).ToFloat(); }

char* Hex(uint32_t value) {
  ZYRString text;
  text.Format("%X", unsigned(value));
  return NewString(text);
}

// Leading zeros are skipped until the first 1 makes length non-zero: 5 gives 101, and -1 gives 32
// ones.
char* Bin(int value) {
  const uint32_t bits = uint32_t(value);
  char digits[33];
  uint32_t length = 0;
  for (int bit = 31; bit >= 0; --bit)
    if (length || (bits >> bit) & 1) digits[length++] = char('0' + ((bits >> bit) & 1));
  if (length == 0) digits[length++] = '0';
  return NewString(digits, length);
}

char* Chr(uint32_t codePoint) {
  // Code point 0 gives an empty text, since a zero byte would end the text anyway.
  char bytes[4];
  return NewString(bytes, codePoint ? ZYRString::EncodeUTF8Char(codePoint, bytes) : 0);
}

int Asc(const char* text) {
  if (!text || !text[0]) return 0;
  uint32_t used = 0;
  return int(ZYRString::DecodeUTF8Char(text, used));  // malformed: -1
}

char* Spaces(uint32_t count) {
  // A negative count arrives as a huge one; no text may be longer than a string can hold.
  if (count > ZYRString::kMaxBytes) count = 0;
  char* text = static_cast<char*>(std::malloc(size_t(count) + 1));
  std::memset(text, ' ', count);
  text[count] = 0;
  return text;
}

// Counts characters where ByteLen counts bytes: a two-byte UTF-8 character adds 1 here and 2
// there.
uint32_t Len(const char* text) {
  uint32_t bytes = 0;
  return text ? ZYRString::CountUTF8Chars(text, bytes) : 0;
}

uint32_t ByteLen(const char* text) { return text ? uint32_t(std::strlen(text)) : 0; }

}  // namespace zyr
