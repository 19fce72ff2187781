// ZYRString access by character index through the cached position, and exact comparison.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zyr {

namespace {

// memcmp and strcmp promise only the sign of their result, so it is reduced to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// Walks stop at the terminator: unvalidated text may announce more bytes than it has.
uint32_t ZYRString::WalkForward(uint32_t offset, uint32_t numChars) const {
  for (; numChars && offset < m_iNumBytes; --numChars) offset += LeadStep(Byte(offset));
  return std::min(offset, m_iNumBytes);
}

uint32_t ZYRString::WalkBackward(uint32_t offset, uint32_t numChars) const {
  while (numChars && offset > 0) {
    --offset;
    // A character is counted once its first byte is reached. From offset 3 in "aé", one step back
    // passes the continuation byte at 2 and stops at 1.
    if (!IsContinuation(Byte(offset))) --numChars;
  }
  return offset;
}

uint32_t ZYRString::FindByteOffset(uint32_t index) const {
  if (m_iNumChars == 0) return 0;
  if (IsAscii() || index == 0) return index;
  if (index == m_iCacheIndex) return m_iCacheOffset;
  // An index past the end yields the start of the last character, not the end of the text. Callers
  // that need the end, such as SubString and BytesOfChars, handle it themselves.
  index = std::min(index, m_iNumChars - 1);
  // Start from whichever of the cached position, the start and the end is nearest.
  const uint32_t fromCache = index > m_iCacheIndex ? index - m_iCacheIndex : m_iCacheIndex - index;
  const uint32_t toEnd = m_iNumChars - index;
  // With 100 characters and the cache at 60, index 70 walks 10 forward from the cache, index 95
  // walks 5 back from the end, and index 10 walks 10 from the start.
  if (fromCache < index && fromCache < toEnd) {
    return index > m_iCacheIndex ? WalkForward(m_iCacheOffset, fromCache)
                                 : WalkBackward(m_iCacheOffset, fromCache);
  }
  if (index >= toEnd) return WalkBackward(m_iNumBytes, toEnd);
  return WalkForward(0, index);
}

uint32_t ZYRString::GetByteOffset(uint32_t index) {
  if (m_iNumChars == 0) return 0;
  index = std::min(index, m_iNumChars - 1);
  const uint32_t offset = FindByteOffset(index);
  // Positions near either end are not remembered, as a walk from that end is short: with 20
  // characters only 6 to 14 qualify. The upper limits keep both values within their 16-bit fields.
  if (index >= 6 && index <= 65534 && index + 5 < m_iNumChars && offset <= 0xFFFF) {
    m_iCacheIndex = uint16_t(index);
    m_iCacheOffset = uint16_t(offset);
  }
  return offset;
}

int ZYRString::ByteAt(uint32_t byteIndex) const {
  if (!m_pData || byteIndex >= m_iNumBytes) return 0;
  // Bytes from 0x80 up come back negative, for example 0xC3 as -61.
  return static_cast<signed char>(m_pData[byteIndex]);
}

uint32_t ZYRString::CharAt(uint32_t index) {
  if (!m_pData || index >= m_iNumChars) return 0;
  if (IsAscii()) return Byte(index);
  uint32_t used = 0;
  const uint32_t code = DecodeUTF8Char(m_pData + GetByteOffset(index), used);
  // A malformed character reads as U+FFFD, the Unicode replacement character.
  return code == kMalformed ? 0xFFFD : code;
}

uint32_t ZYRString::CharAtConst(uint32_t index) const {
  if (!m_pData || index >= m_iNumChars) return 0;
  if (IsAscii()) return Byte(index);
  uint32_t used = 0;
  // Unlike CharAt, this uses FindByteOffset, which reads the cached position but never updates it.
  const uint32_t code = DecodeUTF8Char(m_pData + FindByteOffset(index), used);
  return code == kMalformed ? 0xFFFD : code;
}

int ZYRString::CompareTo(const ZYRString& other) const {
  // A null text sorts before any other, even an empty one, and two nulls are equal.
  if (!m_pData || !other.m_pData) return int(bool(m_pData)) - int(bool(other.m_pData));
  const int order = std::memcmp(m_pData, other.m_pData, std::min(m_iNumBytes, other.m_iNumBytes));
  if (order) return Sign(order);
  // When the common part agrees the shorter text is smaller: "ab" against "abc" gives -1.
  return (m_iNumBytes > other.m_iNumBytes) - (m_iNumBytes < other.m_iNumBytes);
}

int ZYRString::CompareTo(const char* text) const {
  if (!m_pData || !text) return int(bool(m_pData)) - int(bool(text));
  // No conversion is needed here: strcmp compares bytes as unsigned, so any byte of 0x80 or more
  // in text ranks above every 7-bit byte.
  if (IsAscii()) return Sign(std::strcmp(m_pData, text));
  const ValidText valid(text, BoundedLength(text, kUnlimited));
  return Sign(std::strcmp(m_pData, valid.text));
}

// Bytes that the first numChars characters take; past the end the terminator counts too.
uint32_t ZYRString::BytesOfChars(uint32_t numChars) const {
  if (IsAscii()) return numChars;
  // This case needs its own line because FindByteOffset would give the start of the last
  // character.
  if (numChars == m_iNumChars) return m_iNumBytes;
  if (numChars > m_iNumChars) return m_iNumBytes + 1;
  return FindByteOffset(numChars);
}

int ZYRString::CompareToN(const char* text, uint32_t numChars) const {
  if (!m_pData || !text) return int(bool(m_pData)) - int(bool(text));
  if (IsAscii() || IsUTF8(text, nullptr, kUnlimited, numChars))
    return Sign(std::strncmp(m_pData, text, BytesOfChars(numChars)));
  // Text that is not UTF-8 holds one character per byte.
  uint32_t convertedBytes = 0;
  uint32_t convertedChars = 0;
  char* converted = ConvertToUTF8(text, numChars, convertedBytes, convertedChars);
  const int order = Sign(std::strncmp(m_pData, converted, convertedBytes));
  // The converted copy belongs to this method and is freed once the order is known.
  std::free(converted);
  return order;
}

int ZYRString::CompareToN(const ZYRString& other, uint32_t numChars) const {
  if (!m_pData || !other.m_pData) return int(bool(m_pData)) - int(bool(other.m_pData));
  const auto distance = [numChars](const ZYRString& s) {
    return numChars > s.m_iCacheIndex ? numChars - s.m_iCacheIndex : s.m_iCacheIndex - numChars;
  };
  // The string whose cached position lies closer to numChars measures the bytes, which tends to
  // shorten the walk. For well-formed text either one serves: equal characters take equal bytes,
  // and a first difference falls within both spans.
  const ZYRString& nearer = distance(other) < distance(*this) ? other : *this;
  return Sign(std::strncmp(m_pData, other.m_pData, nearer.BytesOfChars(numChars)));
}

}  // namespace zyr
