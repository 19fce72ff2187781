// Boyer-Moore substring search over bytes with the bad-character rule.
#pragma once

#include <cstdint>

namespace zyr {

class ByteSearch {
 public:
  static constexpr uint32_t kNotFound = 0xFFFFFFFF;

  // The pattern must outlive the search and hold at least one byte.
  ByteSearch(const char* pattern, uint32_t length);

  // Offset of the first occurrence that begins at or after from and ends by end.
  uint32_t Next(const char* text, uint32_t from, uint32_t end) const;
  // The step from one occurrence to the next alignment that may match, so that overlapping
  // occurrences are found too.
  uint32_t OverlapStep() const { return m_shift[uint8_t(m_pPattern[m_iLength - 1])]; }
  uint32_t Length() const { return m_iLength; }

 private:
  const char* m_pPattern;
  uint32_t m_iLength;
  uint32_t m_shift[256];
};

// Occurrences of the pattern in the text, overlapping ones included; 0 for an empty pattern.
uint32_t CountOccurrences(const char* text, uint32_t textBytes, const char* pattern,
                          uint32_t patternBytes);

}  // namespace zyr
