// ZYRString editing: substrings, truncation, trimming and removing characters.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstring>

#include "core/characterset.h"

namespace zyr {

void ZYRString::SubString(ZYRString& out, int start, int count) {
  const uint32_t first = uint32_t(std::max(start, 0));
  // On these early returns out keeps its previous content; it is not emptied.
  if (m_iNumChars == 0 || first >= m_iNumChars || count == 0) return;
  const uint64_t end = count < 0 ? m_iNumChars : uint64_t(first) + uint32_t(count);
  const uint32_t from = GetByteOffset(first);
  // An end at or past the last character must use m_iNumBytes, because FindByteOffset limits its
  // index to the last character of non-ASCII text and would leave that character out.
  const uint32_t to = end >= m_iNumChars ? m_iNumBytes : FindByteOffset(uint32_t(end));
  out.SetStrN(m_pData + from, to - from);
}

// The caller must pass an offset on a character boundary and the matching character count; neither
// is checked. The cache is reset because it may point past the cut.
void ZYRString::CutAt(uint32_t offset, uint32_t numChars) {
  m_pData[offset] = 0;
  m_iNumBytes = offset;
  m_iNumChars = numChars;
  ResetCache();
}

void ZYRString::Trunc(int numChars) {
  // numChars is how many characters to take off the end, not how many to keep: 2 turns "hello"
  // into "hel".
  if (numChars <= 0) return;
  if (uint32_t(numChars) >= m_iNumChars) {
    ClearTemp();
    return;
  }
  const uint32_t keep = m_iNumChars - uint32_t(numChars);
  CutAt(FindByteOffset(keep), keep);
}

void ZYRString::TruncAtLast(uint32_t codePoint) {
  uint32_t index = 0;
  uint32_t offset = 0;
  // The character found goes too: cutting "a/b/c" at the last slash uses offset 3 and leaves
  // "a/b".
  if (FindChar(codePoint, true, index, offset)) CutAt(offset, index);
}

void ZYRString::Trim(const char* characters) {
  if (!characters || m_iNumBytes == 0) return;
  const CharacterSet set(characters);
  uint32_t removed = 0;
  // If every character is in the set, the walk never assigns begin. It then equals end, the
  // backward loop does not run, and the text becomes empty.
  uint32_t begin = m_iNumBytes;
  ForEachChar(0, [&](uint32_t offset, uint32_t, uint32_t code) {
    if (!set.Contains(code)) {
      begin = offset;
      return false;
    }
    ++removed;
    return true;
  });
  uint32_t end = m_iNumBytes;
  while (end > begin) {
    // Using begin as the floor keeps the backward walk out of the part already trimmed from the
    // front.
    const uint32_t last = PrevCharStart(end, begin);
    uint32_t used = 1;
    const uint32_t code = IsAscii() ? Byte(last) : DecodeUTF8Char(m_pData + last, used);
    if (!set.Contains(code)) break;
    end = last;
    ++removed;
  }
  std::memmove(m_pData, m_pData + begin, end - begin);
  m_pData[end - begin] = 0;
  m_iNumBytes = end - begin;
  m_iNumChars -= removed;
  ResetCache();
}

void ZYRString::RemoveWhere(const CharacterSet& characters) {
  if (!m_pData) return;
  uint32_t write = 0;
  uint32_t removed = 0;
  // Writing never overtakes reading, so the walk reads only bytes not yet moved.
  ForEachChar(0, [&](uint32_t offset, uint32_t numBytes, uint32_t code) {
    if (characters.Contains(code)) {
      ++removed;
    } else {
      std::memmove(m_pData + write, m_pData + offset, numBytes);
      write += numBytes;
    }
    return true;
  });
  m_pData[write] = 0;
  m_iNumBytes = write;
  m_iNumChars -= removed;
  ResetCache();
  Reserve(write, true);
}

void ZYRString::Strip(const char* characters) {
  if (characters) RemoveWhere(CharacterSet(characters));
}

void ZYRString::RemoveChar(uint32_t codePoint) {
  // A text of only 7-bit characters cannot hold a code of 128 or more, so the walk is skipped.
  if (codePoint == 0 || (IsAscii() && codePoint >= 128)) return;
  RemoveWhere(CharacterSet(codePoint));
}

void ZYRString::StripNonAscii() {
  if (!m_pData) return;
  uint32_t write = 0;
  // Lead and continuation bytes are both 0x80 or above, so a multi-byte character disappears
  // completely. What remains has one byte per character, which is why both counts take the same
  // value.
  for (uint32_t read = 0; read < m_iNumBytes; ++read)
    if (Byte(read) < 0x80) m_pData[write++] = m_pData[read];
  m_pData[write] = 0;
  m_iNumBytes = m_iNumChars = write;
  ResetCache();
  Reserve(write, true);
}

}  // namespace zyr
