// A text assembled piece by piece in a new malloc'd buffer, for the string operations that
// rebuild their text.
#pragma once

#include <cstdint>

namespace zyr {

class TextBuilder {
 public:
  // Before each piece, when fewer than max(room, piece + 1) bytes are free, the buffer grows by
  // that many bytes or by size / divisor, whichever is more.
  TextBuilder(uint64_t size, uint32_t room, uint32_t divisor);
  ~TextBuilder();
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  void Add(const char* bytes, uint32_t count);
  void AddCodePoint(uint32_t codePoint);
  const char* Data() const { return m_pData; }
  uint32_t Length() const { return m_iLength; }
  uint32_t Size() const { return m_iSize; }
  // The zero-terminated text, which the caller now owns.
  char* Release();

 private:
  char* m_pData;
  uint32_t m_iSize;
  uint32_t m_iLength = 0;
  uint32_t m_iRoom;
  uint32_t m_iDivisor;
};

}  // namespace zyr
