/*
 * Finds byte patterns by comparing from the pattern's end backwards and skipping ahead by a shift
 * table built once per pattern.
 */
#include "core/bytesearch.h"

#include <algorithm>
#include <iterator>

namespace zyr {

ByteSearch::ByteSearch(const char* pattern, uint32_t length)
    : m_pPattern(pattern), m_iLength(length) {
  std::fill(std::begin(m_shift), std::end(m_shift), length);
  // The last byte is left out, so every shift is at least 1 and Next keeps moving. For "abcab", a
  // gives 1, b 3, c 2 and other bytes 5.
  for (uint32_t k = 0; k + 1 < length; ++k) m_shift[uint8_t(pattern[k])] = length - 1 - k;
}

uint32_t ByteSearch::Next(const char* text, uint32_t from, uint32_t end) const {
  const uint32_t last = m_iLength - 1;
  // 64 bits keep the position from wrapping near the top of the 32-bit range.
  for (uint64_t at = from; at + m_iLength <= end;) {
    uint32_t p = last;
    while (text[at + p] == m_pPattern[p]) {
      if (p == 0) return uint32_t(at);
      --p;
    }
    // The larger of the shifts for the byte under the pattern's end and the mismatched byte.
    const int64_t underLast = m_shift[uint8_t(text[at + last])];
    const int64_t mismatched = int64_t(m_shift[uint8_t(text[at + p])]) - (last - p);
    at += uint64_t(std::max(underLast, mismatched));
  }
  return kNotFound;
}

uint32_t CountOccurrences(const char* text, uint32_t textBytes, const char* pattern,
                          uint32_t patternBytes) {
  if (patternBytes == 0) return 0;
  const ByteSearch search(pattern, patternBytes);
  uint32_t count = 0;
  // Stepping by the overlap finds "aa" twice in "aaa".
  for (uint32_t at = search.Next(text, 0, textBytes); at != ByteSearch::kNotFound;
       at = search.Next(text, at + search.OverlapStep(), textBytes))
    ++count;
  return count;
}

}  // namespace zyr
