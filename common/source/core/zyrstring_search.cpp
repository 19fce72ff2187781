// ZYRString searching and counting of characters and substrings, exact or ignoring case.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstring>

#include "core/bytesearch.h"
#include "core/textbuilder.h"
#include "core/unicodecase.h"

namespace zyr {

namespace {

// The full case folding of a text; malformed characters are dropped.
void AddFolded(TextBuilder& out, const char* text, uint32_t numBytes) {
  uint32_t used = 0;
  for (uint32_t offset = 0; offset < numBytes; offset += used) {
    const uint32_t code = ZYRString::DecodeUTF8Char(text + offset, used);
    // The continue still runs the loop's offset += used, so a malformed character is stepped over
    // and adds nothing.
    if (code == ZYRString::kMalformed) continue;
    // One character can fold to as many as three code points; ß, for one, becomes "ss".
    uint32_t folded[3];
    const int count = UnicodeFoldCase(code, folded);
    for (int k = 0; k < count; ++k) out.AddCodePoint(folded[k]);
  }
}

uint32_t CountFolded(const char* text, uint32_t textBytes, const char* pattern,
                     uint32_t patternBytes) {
  // Room for the longest folding of one character and the terminator.
  constexpr uint32_t kRoom = 7;
  // The product is 64-bit because five times a length above 858,993,459 no longer fits in 32 bits.
  TextBuilder foldedText(uint64_t(textBytes) * 5 / 4, kRoom, 4);
  TextBuilder foldedPattern(uint64_t(patternBytes) * 5 / 4, kRoom, 4);
  AddFolded(foldedText, text, textBytes);
  AddFolded(foldedPattern, pattern, patternBytes);
  // With both sides folded, a plain byte count ignores case, so "STRASSE" is found in "straße".
  return CountOccurrences(foldedText.Data(), foldedText.Length(), foldedPattern.Data(),
                          foldedPattern.Length());
}

}  // namespace

uint32_t ZYRString::NextCharStart(uint32_t offset) const {
  // The offset moves by at least one byte before any test, so a loop built on this, as in FindStr,
  // always advances.
  do ++offset;
  while (offset < m_iNumBytes && IsContinuation(Byte(offset)));
  return offset;
}

uint32_t ZYRString::PrevCharStart(uint32_t offset, uint32_t floor) const {
  // The offset must be greater than floor on entry, since it is lowered before the first test and
  // 0 would wrap round. Trim and RevFindStr both check this before they call.
  do --offset;
  while (offset > floor && IsContinuation(Byte(offset)));
  return offset;
}

// Characters that begin in the bytes from..to.
uint32_t ZYRString::CharStarts(uint32_t from, uint32_t to) const {
  if (IsAscii()) return to - from;
  uint32_t count = 0;
  // Only continuation bytes are left out, so the 4 bytes of "aéb" count as 3 characters.
  for (uint32_t i = from; i < to; ++i) count += !IsContinuation(Byte(i));
  return count;
}

bool ZYRString::FindChar(uint32_t codePoint, bool last, uint32_t& index, uint32_t& offset) const {
  if (codePoint == 0 || codePoint > 0x10FFFF) return false;
  bool found = false;
  uint32_t at = 0;
  ForEachChar(0, [&](uint32_t start, uint32_t, uint32_t code) {
    if (code == codePoint) {
      found = true;
      index = at;
      offset = start;
      // Returning false ends the walk at the first match. With last set, the walk runs to the end
      // and each match overwrites the one before, so the final one remains. Without a match, index
      // and offset keep the caller's values.
      if (!last) return false;
    }
    ++at;
    return true;
  });
  return found;
}

int ZYRString::Find(uint32_t codePoint) const {
  uint32_t index = 0;
  uint32_t offset = 0;
  return FindChar(codePoint, false, index, offset) ? int(index) : -1;
}

int ZYRString::RevFind(uint32_t codePoint) const {
  uint32_t index = 0;
  uint32_t offset = 0;
  return FindChar(codePoint, true, index, offset) ? int(index) : -1;
}

uint32_t ZYRString::CountChars(uint32_t codePoint) const {
  if (codePoint == 0 || codePoint > 0x10FFFF) return 0;
  uint32_t count = 0;
  ForEachChar(0, [&](uint32_t, uint32_t, uint32_t code) {
    // The comparison adds 1 for a match and 0 otherwise.
    count += code == codePoint;
    return true;
  });
  return count;
}

bool ZYRString::MatchesAt(uint32_t offset, const ValidText& pattern, bool ignoreCase) const {
  // The folded pattern must be used up; the rest of this text may go on.
  if (ignoreCase)
    return CompareFolded(m_pData + offset, m_iNumBytes - offset, UINT32_MAX, pattern.text,
                         pattern.bytes, pattern.chars) == 0;
  // The length test comes first so that memcmp never reads past the text: with 2 bytes left, a
  // 3-byte pattern fails at once.
  return m_iNumBytes - offset >= pattern.bytes &&
         std::memcmp(m_pData + offset, pattern.text, pattern.bytes) == 0;
}

int ZYRString::FindStr(const char* text, int ignoreCase, int start) {
  const uint32_t first = uint32_t(std::max(start, 0));
  if (m_iNumChars == 0 || !text || !text[0] || first >= m_iNumChars) return -1;
  const ValidText pattern(text, BoundedLength(text, kUnlimited));
  // This call may move the cached position, which is why the method is not const.
  const uint32_t from = GetByteOffset(first);
  if (ignoreCase) {
    uint32_t index = first;
    // Offset and index step together, one character at a time, so index is already the answer when
    // a match is found.
    for (uint32_t offset = from; offset < m_iNumBytes; offset = NextCharStart(offset), ++index)
      if (MatchesAt(offset, pattern, true)) return int(index);
    return -1;
  }
  const uint32_t found = ByteSearch(pattern.text, pattern.bytes).Next(m_pData, from, m_iNumBytes);
  // The search gives a byte offset, which is turned into a character index by counting from the
  // start position. For "b" in "éaéb" from index 1, from is 2 and found is 5; two characters begin
  // between them, so the result is 3.
  return found == ByteSearch::kNotFound ? -1 : int(first + CharStarts(from, found));
}

int ZYRString::RevFindStr(const char* text, int ignoreCase, int start) {
  if (m_iNumChars == 0 || !text || !text[0]) return -1;
  const uint32_t last = m_iNumChars - 1;
  // A negative start, or one past the end, means the last character. Start limits where a match
  // may begin; the match itself may run beyond it.
  uint32_t index = start < 0 || uint32_t(start) > last ? last : uint32_t(start);
  const ValidText pattern(text, BoundedLength(text, kUnlimited));
  for (uint32_t offset = GetByteOffset(index);; offset = PrevCharStart(offset, 0), --index) {
    if (MatchesAt(offset, pattern, ignoreCase)) return int(index);
    // This test runs before the loop's step, so neither index nor offset is ever lowered below 0.
    if (index == 0 || offset == 0) return -1;
  }
}

uint32_t ZYRString::CountStr(const char* text, int ignoreCase, int start) {
  const uint32_t first = uint32_t(std::max(start, 0));
  if (m_iNumChars == 0 || !text || !text[0] || first >= m_iNumChars) return 0;
  const ValidText pattern(text, BoundedLength(text, kUnlimited));
  // Characters before start are left out of the count, as both branches look only at the bytes
  // from here to the end.
  const uint32_t from = GetByteOffset(first);
  if (ignoreCase)
    return CountFolded(m_pData + from, m_iNumBytes - from, pattern.text, pattern.bytes);
  return CountOccurrences(m_pData + from, m_iNumBytes - from, pattern.text, pattern.bytes);
}

}  // namespace zyr
