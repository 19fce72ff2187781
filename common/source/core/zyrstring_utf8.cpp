// ZYRString encodings: UTF-8 validation, decoding and encoding, Windows-1252 conversion.
#include "core/zyrstring.h"

#include <cstdlib>
#include <cstring>

namespace zyr {

namespace {

// Windows-1252 0x80-0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80-0x9F equal their code points, so only that range needs the table: 0x80
// becomes 0x20AC, while the undefined 0x81 becomes a question mark.
uint32_t Windows1252ToCodePoint(uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const uint32_t code = kWindows1252High[byte - 0x80];
  return code ? code : '?';
}

// Continuation bytes that a lead byte announces, or -1 for a byte that cannot lead.
int ContinuationCount(uint8_t lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

}  // namespace

// Covers the upper half of the code page only: 0 comes back for ASCII as well as for code points
// the page lacks.
uint8_t ZYRString::CodePointToWindows1252(uint32_t codePoint) {
  if (codePoint >= 0xA0 && codePoint <= 0xFF) return uint8_t(codePoint);
  // The test for a nonzero entry keeps code point 0 from matching an undefined slot, which would
  // return 0x81.
  for (uint32_t i = 0; i < 32; ++i)
    if (kWindows1252High[i] && kWindows1252High[i] == codePoint) return uint8_t(0x80 + i);
  return 0;
}

// Checks the pattern of lead and continuation bytes, not the decoded values; DecodeUTF8Char does
// that. It stops at the terminator or at either limit, and null counts as valid with 0 characters.
// On a failure numChars holds the characters before the bad one.
bool ZYRString::IsUTF8(const char* text, uint32_t* numChars, uint32_t maxBytes, uint32_t maxChars) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  uint32_t offset = 0;
  uint32_t chars = 0;
  bool valid = true;
  while (text && offset < maxBytes && chars < maxChars && bytes[offset]) {
    const int follow = ContinuationCount(bytes[offset]);
    // The whole sequence must fit: with 2 bytes left, a lead announcing 1 more passes and one
    // announcing 2 fails. The loop condition keeps the subtraction from wrapping.
    if (follow < 0 || uint32_t(follow) >= maxBytes - offset) {
      valid = false;
      break;
    }
    for (int k = 1; k <= follow && valid; ++k) valid = IsContinuation(bytes[offset + k]);
    if (!valid) break;
    offset += 1 + follow;
    ++chars;
  }
  if (numChars) *numChars = chars;
  return valid;
}

// On kMalformed numBytes counts the lead and the continuation bytes accepted so far, at least 1,
// so a caller can step on. Only null gives 0 bytes.
uint32_t ZYRString::DecodeUTF8Char(const char* text, uint32_t& numBytes) {
  numBytes = 0;
  if (!text) return 0;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  const uint8_t lead = bytes[0];
  numBytes = 1;
  if (lead < 0x80) return lead;
  // 0x80-0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and leads
  // above 0xF4 would exceed 0x10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return kMalformed;
  const uint32_t follow = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 followers. E2
  // 82 AC starts as 2, grows to 0x82 and ends as 0x20AC.
  uint32_t code = lead & (0x3Fu >> follow);
  for (uint32_t k = 1; k <= follow; ++k) {
    if (!IsContinuation(bytes[k])) return kMalformed;
    code = (code << 6) | (bytes[k] & 0x3Fu);
    numBytes = k + 1;
  }
  // Refuses overlong forms and the surrogate range, which the byte pattern alone lets through.
  if (follow == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return kMalformed;
  if (follow == 3 && (code < 0x10000 || code > 0x10FFFF)) return kMalformed;
  return code;
}

// Writes up to 4 bytes without a terminator, so out needs room for 4. A code point above 0x10FFFF
// writes nothing and returns 0.
uint32_t ZYRString::EncodeUTF8Char(uint32_t codePoint, char* out) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
  if (codePoint < 0x80) {
    bytes[0] = uint8_t(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    bytes[0] = uint8_t(0xC0 | (codePoint >> 6));
    bytes[1] = uint8_t(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    bytes[0] = uint8_t(0xE0 | (codePoint >> 12));
    bytes[1] = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = uint8_t(0x80 | (codePoint & 0x3F));
    return 3;
  }
  if (codePoint > 0x10FFFF) return 0;
  bytes[0] = uint8_t(0xF0 | (codePoint >> 18));
  bytes[1] = uint8_t(0x80 | ((codePoint >> 12) & 0x3F));
  bytes[2] = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
  bytes[3] = uint8_t(0x80 | (codePoint & 0x3F));
  return 4;
}

// Reads the text as Windows-1252 and returns a malloc'd, terminated copy that the caller must
// free. Each source byte becomes one character, hence numChars is the source length.
char* ZYRString::ConvertToUTF8(const char* text, uint32_t maxBytes, uint32_t& numBytes,
                               uint32_t& numChars) {
  const uint8_t* source = reinterpret_cast<const uint8_t*>(text ? text : "");
  const uint32_t sourceBytes = BoundedLength(reinterpret_cast<const char*>(source), maxBytes);
  // Starts at 1 for the terminator. Bytes 0x80-0x9F reserve 3 because some of them need that many;
  // others need fewer, so this is an upper bound.
  size_t size = 1;
  for (uint32_t i = 0; i < sourceBytes; ++i)
    size += source[i] < 0x80 ? 1 : source[i] < 0xA0 ? 3 : 2;
  char* converted = static_cast<char*>(std::malloc(size));
  uint32_t length = 0;
  for (uint32_t i = 0; i < sourceBytes; ++i)
    length += EncodeUTF8Char(Windows1252ToCodePoint(source[i]), converted + length);
  converted[length] = 0;
  numBytes = length;
  numChars = sourceBytes;
  return converted;
}

// The bytes of one sequence sit in packed with the lead highest: 0xC3A9 is unpacked to C3 A9 and
// decodes to 0xE9.
uint32_t ZYRString::DecodePackedUTF8(uint32_t packed) {
  if (packed < 0x80) return packed;
  const uint32_t length = packed > 0xFFFFFF ? 4 : packed > 0xFFFF ? 3 : packed > 0xFF ? 2 : 1;
  // The zero fill makes a sequence that is cut short, such as 0xE2 alone, fail at its first
  // missing byte.
  char bytes[5] = {};
  for (uint32_t i = 0; i < length; ++i) bytes[i] = char((packed >> (8 * (length - 1 - i))) & 0xFF);
  uint32_t used = 0;
  const uint32_t code = DecodeUTF8Char(bytes, used);
  // Bytes left over are an error too: 0x4142 decodes its first byte only, 1 of 2, and so gives
  // 0xFFFD.
  return code == kMalformed || used != length ? 0xFFFD : code;
}

uint32_t ZYRString::CountUTF8Chars(const char* text, uint32_t& numBytes) {
  numBytes = BoundedLength(text, kUnlimited);
  return CountLeadChars(text, numBytes);
}

// Gives the byte offset after numChars characters, or the text's length if it has fewer. The inner
// loop tests each byte, so a sequence cut off by the terminator is not stepped over.
uint32_t ZYRString::CharsToBytes(const char* text, uint32_t numChars) {
  if (!text) return 0;
  uint32_t offset = 0;
  for (uint32_t c = 0; c < numChars && text[offset]; ++c) {
    const uint32_t step = LeadStep(uint8_t(text[offset]));
    ++offset;
    for (uint32_t k = 1; k < step && text[offset]; ++k) ++offset;
  }
  return offset;
}

// Looks at lead bytes only and trusts them for the step, so a last sequence cut short by numBytes
// still counts as one character.
uint32_t ZYRString::CountLeadChars(const char* text, uint32_t numBytes) {
  uint32_t chars = 0;
  for (uint32_t offset = 0; offset < numBytes; ++chars) {
    const uint8_t lead = uint8_t(text[offset]);
    offset += (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : lead >= 0x80 ? 2 : 1;
  }
  return chars;
}

uint32_t ZYRString::BoundedLength(const char* text, uint32_t maxBytes) {
  return text ? uint32_t(strnlen(text, maxBytes)) : 0;
}

// Valid text is borrowed, so the source must outlive this object. Otherwise text points to a
// converted copy owned here, and bytes and chars describe that copy.
ZYRString::ValidText::ValidText(const char* source, uint32_t sourceBytes)
    : text(source), bytes(sourceBytes) {
  if (IsUTF8(source, &chars, sourceBytes)) return;
  m_pConverted = ConvertToUTF8(source, sourceBytes, bytes, chars);
  text = m_pConverted;
}

ZYRString::ValidText::~ValidText() { std::free(m_pConverted); }

}  // namespace zyr
