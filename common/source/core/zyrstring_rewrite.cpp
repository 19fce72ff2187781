// ZYRString operations that rewrite the whole text: printf-style formatting, escape
// resolution and the XOR scramble.
#include "core/zyrstring.h"

#include <cstdio>

namespace zyr {

void ZYRString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void ZYRString::FormatV(const char* format, va_list args) {
  if (!format) return;
  const ValidText valid(format, BoundedLength(format, kUnlimited));
  va_list measureArgs;
  va_copy(measureArgs, args);
  const int length = std::vsnprintf(nullptr, 0, valid.text, measureArgs);
  va_end(measureArgs);
  if (length < 0) {
    FreeBuffer();
    return;
  }
  Reserve(uint32_t(length), false);
  if (std::vsnprintf(m_pData, m_iBufferSize, valid.text, args) < 0) {
    FreeBuffer();
    return;
  }
  m_iNumBytes = uint32_t(length);
  m_iNumChars = CountLeadChars(m_pData, m_iNumBytes);
  ResetCache();
}

char ZYRString::EscapedChar(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;  // '"', '/', '\\' and any other
  }
}

void ZYRString::Unescape() {
  if (!m_pData) return;
  uint32_t write = 0;
  for (uint32_t read = 0; read < m_iNumBytes; ++read) {
    char c = m_pData[read];
    if (c == '\\') {
      if (++read == m_iNumBytes) break;
      c = EscapedChar(m_pData[read]);
    }
    // Continuation bytes are never a backslash, so they follow their lead byte unchanged.
    m_pData[write++] = c;
  }
  m_pData[write] = 0;
  m_iNumBytes = write;
  m_iNumChars = CountLeadChars(m_pData, write);
  ResetCache();
  Reserve(write, true);
}

namespace {

uint8_t ScrambleByte(uint8_t byte, uint8_t key) {
  const uint8_t mixed = byte ^ key;
  if (byte < 0x80) return mixed & 0x7F;
  if ((byte & 0xC0) == 0x80) return (mixed & 0x3F) | 0x80;
  if ((byte & 0xE0) == 0xC0) return (mixed & 0x1F) | 0xC0;
  if ((byte & 0xF0) == 0xE0) return (mixed & 0x0F) | 0xE0;
  if ((byte & 0xF8) == 0xF0) return (mixed & 0x07) | (byte & 0xF8);
  return byte;
}

}  // namespace

// Each byte keeps its UTF-8 role, so counts and the cached position stay true.
void ZYRString::XOR(char key) {
  for (uint32_t i = 0; i < m_iNumBytes; ++i) {
    const uint8_t scrambled = ScrambleByte(Byte(i), uint8_t(key));
    if (scrambled) m_pData[i] = char(scrambled);
  }
}

}  // namespace zyr
