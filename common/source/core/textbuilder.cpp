/*
 * Appends pieces to a heap buffer that grows on demand, keeping at least one byte free after each
 * piece so that Release can write the terminator without growing.
 */
#include "core/textbuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/zyrstring.h"

namespace zyr {

TextBuilder::TextBuilder(uint64_t size, uint32_t room, uint32_t divisor)
    : m_iSize(uint32_t(std::max<uint64_t>(size, 1))), m_iRoom(room), m_iDivisor(divisor) {
  m_pData = static_cast<char*>(std::malloc(m_iSize));
}

TextBuilder::~TextBuilder() { std::free(m_pData); }

void TextBuilder::Add(const char* bytes, uint32_t count) {
  const uint32_t needed = std::max(m_iRoom, count + 1);
  if (m_iSize - m_iLength < needed) {
    // With 8 of 10 bytes used, room 1 and divisor 2, a piece of 4 needs 5, so the size becomes 15.
    m_iSize += std::max(needed, m_iSize / m_iDivisor);
    m_pData = static_cast<char*>(std::realloc(m_pData, m_iSize));
  }
  std::memcpy(m_pData + m_iLength, bytes, count);
  m_iLength += count;
}

void TextBuilder::AddCodePoint(uint32_t codePoint) {
  char bytes[4];
  Add(bytes, ZYRString::EncodeUTF8Char(codePoint, bytes));
}

char* TextBuilder::Release() {
  m_pData[m_iLength] = 0;
  char* text = m_pData;
  // Keeps the destructor from freeing the caller's text; the builder must not be used afterwards.
  m_pData = nullptr;
  return text;
}

}  // namespace zyr
