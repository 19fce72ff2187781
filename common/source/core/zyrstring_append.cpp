// ZYRString appending, prepending, and inserting and deleting single characters.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyr {

// Appending moves no earlier byte, so the cached position stays true.
void ZYRString::AppendBytes(const char* bytes, uint32_t numBytes, uint32_t numChars) {
  // The sum is 64-bit so that a huge numBytes cannot wrap round and pass the kMaxBytes test. A
  // text that would grow too long is refused whole and the string stays as it was.
  const uint64_t length = uint64_t(m_iNumBytes) + numBytes;
  if (numBytes == 0 || length > kMaxBytes) return;
  // m_iBufferSize includes the terminator, so length must stay below it: a 16-byte buffer takes 15
  // bytes of text with the zero at index 15, while a length of 16 needs Reserve.
  if (length >= m_iBufferSize) {
    // A part of this very text survives the move to a bigger buffer at the same offset.
    const bool own = PointsInto(bytes);
    const uint32_t offset = own ? uint32_t(bytes - m_pData) : 0;
    Reserve(uint32_t(length), true);
    if (own) bytes = m_pData + offset;
  }
  std::memmove(m_pData + m_iNumBytes, bytes, numBytes);
  m_pData[length] = 0;
  m_iNumBytes = uint32_t(length);
  m_iNumChars += numChars;
}

void ZYRString::Append(const ZYRString& other) {
  // Two strings that share a buffer pointer are the same string or both null, and appending then
  // changes nothing.
  if (other.m_pData == m_pData) return;
  AppendBytes(other.m_pData, other.m_iNumBytes, other.m_iNumChars);
}

void ZYRString::Append(const char* text) {
  if (!text || text == m_pData) return;
  const ValidText valid(text, BoundedLength(text, kMaxBytes + 1));
  AppendBytes(valid.text, valid.bytes, valid.chars);
}

void ZYRString::AppendN(const char* text, uint32_t numBytes) {
  // The start of this string's own text is ignored, as in the other overloads that take a pointer.
  // A pointer further into the text goes on to AppendBytes, which can follow it through a move of
  // the buffer.
  if (!text || numBytes == 0 || text == m_pData) return;
  const ValidText valid(text, BoundedLength(text, std::min(numBytes, kMaxBytes + 1)));
  AppendBytes(valid.text, valid.bytes, valid.chars);
}

void ZYRString::AppendUTF8(const char* text) {
  // The bound is one past kMaxBytes, so an over-long text still measures too long and AppendBytes
  // refuses it whole instead of storing a cut-off start.
  const uint32_t bytes = BoundedLength(text, kMaxBytes + 1);
  AppendBytes(text, bytes, CountLeadChars(text, bytes));
}

void ZYRString::AppendAscii(const char* text) {
  const uint32_t bytes = BoundedLength(text, kMaxBytes + 1);
  AppendBytes(text, bytes, bytes);
}

void ZYRString::AppendAscii(uint32_t code) {
  // Zero would end the text early, and a code above 127 does not fit in a single UTF-8 byte.
  if (code == 0 || code > 127) return;
  const char byte = char(code);
  AppendBytes(&byte, 1, 1);
}

void ZYRString::AppendByte(char byte) {
  // Read as signed, the bytes 0x80 to 0xFF are negative (0xC3 is -61), so this one test turns away
  // both zero and every byte that cannot stand alone in UTF-8.
  if (static_cast<signed char>(byte) < 1) return;
  AppendBytes(&byte, 1, 1);
}

void ZYRString::AppendUnicode(uint32_t codePoint) {
  if (codePoint == 0) return;
  char bytes[4];
  // An encoded length of 0 adds nothing, because AppendBytes returns before it touches the
  // character count.
  AppendBytes(bytes, EncodeUTF8Char(codePoint, bytes), 1);
}

void ZYRString::AppendInt(int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator.
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  AppendBytes(digits, uint32_t(length), uint32_t(length));
}

void ZYRString::AppendUInt(uint32_t value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%u", value);
  AppendBytes(digits, uint32_t(length), uint32_t(length));
}

void ZYRString::AppendFloat(float value) {
  char digits[64];  // "%f" of the largest float takes 47 bytes
  const int length = std::snprintf(digits, sizeof digits, "%f", double(value));
  AppendBytes(digits, uint32_t(length), uint32_t(length));
}

void ZYRString::PrependBytes(const char* bytes, uint32_t numBytes, uint32_t numChars) {
  const uint64_t length = uint64_t(m_iNumBytes) + numBytes;
  if (numBytes == 0 || length > kMaxBytes) return;
  // The result is always at least length + 1, which leaves room for the terminator: a 16-byte
  // buffer and a new length of 20 give 21.
  const uint32_t size = std::max(m_iBufferSize, uint32_t(length)) + 1;
  char* buffer = static_cast<char*>(std::malloc(size));
  std::memcpy(buffer, bytes, numBytes);
  if (m_pData) std::memcpy(buffer + numBytes, m_pData, m_iNumBytes);
  buffer[length] = 0;
  // The old buffer goes only after both copies, since bytes may point into it and the old text is
  // still read from it. The later addition to m_iNumChars relies on DropBuffer leaving that count
  // alone.
  DropBuffer();
  m_pData = buffer;
  m_iBufferSize = size;
  m_iNumBytes = uint32_t(length);
  m_iNumChars += numChars;
  // Every earlier character has moved up by numBytes, so a remembered offset would now be wrong.
  ResetCache();
}

void ZYRString::Prepend(const char* text) {
  if (!text || text == m_pData) return;
  const ValidText valid(text, BoundedLength(text, kMaxBytes + 1));
  PrependBytes(valid.text, valid.bytes, valid.chars);
}

void ZYRString::Prepend(const ZYRString& other) {
  if (other.m_pData == m_pData) return;
  PrependBytes(other.m_pData, other.m_iNumBytes, other.m_iNumChars);
}

void ZYRString::SetCache(uint32_t index, uint32_t offset) {
  // Index and offset are stored in 16 bits each and only make sense as a pair. If either does not
  // fit, the cache is reset, because a cut-off value would name a wrong place: 65536 would become
  // 0.
  if (index > 0xFFFF || offset > 0xFFFF) {
    ResetCache();
    return;
  }
  m_iCacheIndex = uint16_t(index);
  m_iCacheOffset = uint16_t(offset);
}

void ZYRString::InsertCharAt(uint32_t index, uint32_t codePoint) {
  if (codePoint == 0) return;
  if (index >= m_iNumChars) {
    AppendUnicode(codePoint);
    return;
  }
  char bytes[4];
  const uint32_t numBytes = EncodeUTF8Char(codePoint, bytes);
  const uint32_t length = m_iNumBytes + numBytes;
  if (numBytes == 0 || length > kMaxBytes) return;
  // The position is kept as an offset, not a pointer, so it stays valid when Reserve moves the
  // buffer.
  const uint32_t offset = GetByteOffset(index);
  if (length >= m_iBufferSize) Reserve(length, true);
  // The extra byte carries the terminator along. Inserting X at index 1 of "abc" moves 3 bytes,
  // "bc" and the zero, from offset 1 to offset 2.
  std::memmove(m_pData + offset + numBytes, m_pData + offset, m_iNumBytes - offset + 1);
  std::memcpy(m_pData + offset, bytes, numBytes);
  m_iNumBytes = length;
  ++m_iNumChars;
  SetCache(index, offset);
}

void ZYRString::DeleteCharAt(uint32_t index) {
  if (index >= m_iNumChars) return;
  const uint32_t offset = GetByteOffset(index);
  // Text that entered unvalidated may end inside a character.
  const uint32_t numBytes = std::min(LeadStep(Byte(offset)), m_iNumBytes - offset);
  std::memmove(m_pData + offset, m_pData + offset + numBytes, m_iNumBytes - offset - numBytes + 1);
  m_iNumBytes -= numBytes;
  --m_iNumChars;
  // The character after the deleted one now has this index and starts at this offset, so the pair
  // is true again even if the old cached position lay further on.
  SetCache(index, offset);
}

}  // namespace zyr
