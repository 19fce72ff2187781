// ZYRString replacement of characters and of substrings.
#include "zyrstring.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "bytesearch.h"
#include "textbuilder.h"

namespace zyr {

// Both methods rewrite the text front to back. When the new piece takes no more bytes than the
// old, the bytes are compacted inside the string's own buffer, which is then cut to the new
// length. Otherwise the result is built in a TextBuilder and handed to TakeBuffer at the end. The
// character count goes along with either ending, as it can differ from the byte count.
void ZYRString::Replace(uint32_t find, uint32_t replacement) {
  if (m_iNumChars == 0 || find == 0 || find > 0x10FFFF || replacement > 0x10FFFF) return;
  uint32_t index = 0;
  uint32_t offset = 0;
  if (!FindChar(find, false, index, offset)) return;
  if (replacement == 0) {
    // A zero would end the text, so everything from the first match on is dropped.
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
      // Source and target may overlap: with "é" replaced by "e" in "éa", the "a" moves from offset
      // 2 to 1.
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
  std::optional<TextBuilder> grown;
  if (with.bytes > pattern.bytes)
    grown.emplace(std::max<uint64_t>(uint64_t(m_iNumBytes) * 3 / 2, uint64_t(m_iNumBytes) + with.bytes + 1),
                  1, 2);
  uint32_t write = 0;
  // In place, writing never overtakes the text still to be read, nor an argument that is a
  // tail of this very text.
  const auto emit = [&](const char* piece, uint32_t length) {
    if (!grown) {
      std::memmove(m_pData + write, piece, length);
      write += length;
      return true;
    }
    // Past the size limit the text would soon overflow its 32-bit byte length.
    if (uint64_t(grown->Length()) + length > kMaxBytes) return false;
    grown->Add(piece, length);
    return true;
  };
  const ByteSearch search(pattern.text, pattern.bytes);
  const uint32_t limit = maximum < 0 ? UINT32_MAX : uint32_t(maximum);
  uint32_t read = 0;
  uint32_t replaced = 0;
  for (; replaced < limit; ++replaced) {
    const uint32_t match = search.Next(m_pData, read, m_iNumBytes);
    if (match == ByteSearch::kNotFound) break;
    // Giving up here leaves the text unchanged: only the growing path can fail, and it writes to
    // the builder alone.
    if (!emit(m_pData + read, match - read) || !emit(with.text, with.bytes)) return;
    // Reading resumes behind the match, so inserted text is not searched again: "aa" to "b" turns
    // "aaa" into "ba".
    read = match + pattern.bytes;
  }
  if (!emit(m_pData + read, m_iNumBytes - read)) return;
  // Signed, because a replacement with fewer characters lowers the count: in that example 3 + 1 *
  // (1 - 2) = 2.
  const uint32_t chars =
      uint32_t(int64_t(m_iNumChars) + int64_t(replaced) * (int64_t(with.chars) - pattern.chars));
  if (grown) {
    TakeBuffer(*grown, chars);
  } else {
    CutAt(write, chars);
  }
}

}  // namespace zyr
