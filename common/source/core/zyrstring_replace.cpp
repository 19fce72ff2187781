// ZYRString replacement of characters and of substrings.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/bytesearch.h"
#include "core/textbuilder.h"

namespace zyr {

void ZYRString::Replace(uint32_t find, uint32_t replacement) {
  if (m_iNumChars == 0 || find == 0 || find > 0x10FFFF || replacement > 0x10FFFF) return;
  uint32_t index = 0;
  uint32_t offset = 0;
  if (!FindChar(find, false, index, offset)) return;
  if (replacement == 0) {
    CutAt(offset, index);
    return;
  }
  char with[4];
  char found[4];
  const uint32_t withBytes = EncodeUTF8Char(replacement, with);
  const bool inPlace = withBytes <= EncodeUTF8Char(find, found);
  std::optional<TextBuilder> grown;
  // Room for the longest character and the terminator.
  if (!inPlace) grown.emplace(uint64_t(m_iNumBytes) * 3 / 2, 5, 2);
  uint32_t write = 0;
  ForEachChar(0, [&](uint32_t at, uint32_t numBytes, uint32_t code) {
    const char* piece = code == find ? with : m_pData + at;
    const uint32_t length = code == find ? withBytes : numBytes;
    if (inPlace) {
      std::memmove(m_pData + write, piece, length);
      write += length;
    } else {
      grown->Add(piece, length);
    }
    return true;
  });
  if (grown) {
    TakeBuffer(*grown, m_iNumChars);
  } else if (write < m_iNumBytes) {
    CutAt(write, m_iNumChars);
  }
}

void ZYRString::ReplaceStr(const char* find, const char* replacement, int maximum) {
  if (m_iNumChars == 0 || !find || !find[0] || !replacement || maximum == 0) return;
  const ValidText pattern(find, BoundedLength(find, kUnlimited));
  const ValidText with(replacement, BoundedLength(replacement, kUnlimited));
  if (pattern.bytes > m_iNumBytes) return;
  const ByteSearch search(pattern.text, pattern.bytes);
  const uint32_t limit = maximum < 0 ? UINT32_MAX : uint32_t(maximum);
  std::optional<TextBuilder> grown;
  if (with.bytes > pattern.bytes) {
    // A longer result is measured first: one past the size limit is refused before anything is
    // allocated, as its 32-bit byte length would soon overflow.
    uint64_t matches = 0;
    for (uint32_t at = search.Next(m_pData, 0, m_iNumBytes);
         at != ByteSearch::kNotFound && matches < limit;
         at = search.Next(m_pData, at + pattern.bytes, m_iNumBytes))
      ++matches;
    const uint64_t length = m_iNumBytes + matches * (with.bytes - pattern.bytes);
    if (matches == 0 || length > kMaxBytes) return;
    grown.emplace(length + 1, 1, 2);
  }
  // In place, writing never overtakes the text still to be read, nor an argument that is a
  // tail of this very text.
  uint32_t write = 0;
  const auto emit = [&](const char* piece, uint32_t length) {
    if (grown) {
      grown->Add(piece, length);
    } else {
      std::memmove(m_pData + write, piece, length);
      write += length;
    }
  };
  uint32_t read = 0;
  uint32_t replaced = 0;
  for (; replaced < limit; ++replaced) {
    const uint32_t match = search.Next(m_pData, read, m_iNumBytes);
    if (match == ByteSearch::kNotFound) break;
    emit(m_pData + read, match - read);
    emit(with.text, with.bytes);
    read = match + pattern.bytes;
  }
  emit(m_pData + read, m_iNumBytes - read);
  const uint32_t chars =
      uint32_t(int64_t(m_iNumChars) + int64_t(replaced) * (int64_t(with.chars) - pattern.chars));
  if (grown) {
    TakeBuffer(*grown, chars);
  } else {
    CutAt(write, chars);
  }
}

}  // namespace zyr
