// ZYRString case mapping and case-insensitive comparison by full Unicode case folding.
#include "core/zyrstring.h"

#include <algorithm>
#include <cstdlib>

#include "core/textbuilder.h"
#include "core/unicodecase.h"

namespace zyr {

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFE;

uint32_t AsciiFold(uint8_t byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32u : byte; }

// A text read as the sequence of code points of its full case folding.
class FoldedText {
 public:
  // Reading starts after a 7-bit stretch of `start` bytes that has already been compared.
  FoldedText(const char* text, uint32_t numBytes, uint32_t start)
      : m_pText(text), m_iBytes(numBytes), m_iOffset(start), m_iChars(start) {}

  // The next folded code point, kEnd after the last, kMalformed for a malformed character.
  uint32_t Next() {
    if (m_iPending < m_iFolded) return m_folded[m_iPending++];
    if (m_iOffset >= m_iBytes) return kEnd;
    ++m_iChars;
    const uint8_t byte = uint8_t(m_pText[m_iOffset]);
    if (byte < 0x80) {
      ++m_iOffset;
      return AsciiFold(byte);
    }
    uint32_t used = 0;
    const uint32_t code = ZYRString::DecodeUTF8Char(m_pText + m_iOffset, used);
    m_iOffset += used;
    if (code == ZYRString::kMalformed) return code;
    m_iFolded = uint32_t(UnicodeFoldCase(code, m_folded));
    m_iPending = 1;
    return m_folded[0];
  }

  // True once numChars characters have been read and their foldings handed out.
  bool Used(uint32_t numChars) const { return m_iChars >= numChars && m_iPending >= m_iFolded; }

 private:
  const char* m_pText;
  uint32_t m_iBytes;
  uint32_t m_iOffset;
  uint32_t m_iChars;
  uint32_t m_folded[3] = {};
  uint32_t m_iFolded = 0;
  uint32_t m_iPending = 0;
};

}  // namespace

int ZYRString::FoldCase(uint32_t codePoint, uint32_t out[3]) {
  return UnicodeFoldCase(codePoint, out);
}

uint32_t ZYRString::LowerChar(uint32_t codePoint) { return UnicodeLowerChar(codePoint); }

int ZYRString::UpperChar(uint32_t codePoint, uint32_t out[3]) {
  return UnicodeUpperChar(codePoint, out);
}

int ZYRString::CompareFolded(const char* a, uint32_t aBytes, uint32_t aChars, const char* b,
                             uint32_t bBytes, uint32_t bChars) {
  if (aBytes == 0 || bBytes == 0) return (aBytes > 0) - (bBytes > 0);
  // 7-bit path while both sides are 7-bit, where a byte is a character.
  const uint32_t stretch = std::min({aBytes, bBytes, aChars, bChars});
  uint32_t i = 0;
  for (; i < stretch && ((uint8_t(a[i]) | uint8_t(b[i])) & 0x80) == 0; ++i) {
    const uint32_t x = AsciiFold(uint8_t(a[i]));
    const uint32_t y = AsciiFold(uint8_t(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  FoldedText left(a, aBytes, i);
  FoldedText right(b, bBytes, i);
  while (!left.Used(aChars) && !right.Used(bChars)) {
    const uint32_t x = left.Next();
    const uint32_t y = right.Next();
    if (x == kMalformed) return -1;
    if (y == kMalformed) return 1;
    if (x == y) {
      if (x == kEnd) return 0;
      continue;
    }
    // The sequence that ends first is the smaller.
    if (x == kEnd || y == kEnd) return x == kEnd ? -1 : 1;
    return x < y ? -1 : 1;
  }
  return 0;
}

int ZYRString::CompareCaseTo(const char* text) const {
  if (!m_pData || !text) return int(bool(m_pData)) - int(bool(text));
  const ValidText valid(text, BoundedLength(text, kUnlimited));
  return CompareFolded(m_pData, m_iNumBytes, UINT32_MAX, valid.text, valid.bytes, UINT32_MAX);
}

int ZYRString::CompareCaseTo(const ZYRString& other) const {
  if (!m_pData || !other.m_pData) return int(bool(m_pData)) - int(bool(other.m_pData));
  return CompareFolded(m_pData, m_iNumBytes, UINT32_MAX, other.m_pData, other.m_iNumBytes,
                       UINT32_MAX);
}

int ZYRString::CompareCaseToN(const char* text, int numChars) const {
  if (numChars <= 0) return 0;
  if (!m_pData || !text) return int(bool(m_pData)) - int(bool(text));
  const uint32_t n = uint32_t(numChars);
  if (IsUTF8(text, nullptr, kUnlimited, n))
    return CompareFolded(m_pData, m_iNumBytes, n, text, CharsToBytes(text, n), n);
  // Text that is not UTF-8 holds one character per byte.
  uint32_t convertedBytes = 0;
  uint32_t convertedChars = 0;
  char* converted = ConvertToUTF8(text, n, convertedBytes, convertedChars);
  const int order = CompareFolded(m_pData, m_iNumBytes, n, converted, convertedBytes, n);
  std::free(converted);
  return order;
}

int ZYRString::CompareCaseToN(const ZYRString& other, int numChars) const {
  if (numChars <= 0) return 0;
  if (!m_pData || !other.m_pData) return int(bool(m_pData)) - int(bool(other.m_pData));
  return CompareFolded(m_pData, m_iNumBytes, uint32_t(numChars), other.m_pData, other.m_iNumBytes,
                       uint32_t(numChars));
}

void ZYRString::Lower() { MapCase(false); }

void ZYRString::Upper() { MapCase(true); }

void ZYRString::MapCase(bool upper) {
  if (IsAscii()) {
    // Byte offsets stay, and so does the cached position.
    const uint8_t first = upper ? 'a' : 'A';
    for (uint32_t i = 0; i < m_iNumBytes; ++i)
      if (uint8_t(Byte(i) - first) < 26) m_pData[i] ^= 0x20;
    return;
  }
  // Room for the longest mapping of one character and the terminator.
  const uint32_t room = upper ? 7 : 5;
  TextBuilder mapped(uint64_t(m_iNumBytes) + std::max(room, m_iNumBytes / 4), room, 4);
  uint32_t chars = 0;
  ForEachChar(0, [&](uint32_t, uint32_t, uint32_t code) {
    if (code == kMalformed) return true;
    uint32_t out[3];
    int count = 1;
    if (upper) {
      count = UpperChar(code, out);
    } else {
      out[0] = LowerChar(code);
    }
    for (int k = 0; k < count; ++k) mapped.AddCodePoint(out[k]);
    chars += uint32_t(count);
    return true;
  });
  TakeBuffer(mapped, chars);
}

void ZYRString::TakeBuffer(TextBuilder& built, uint32_t numChars) {
  DropBuffer();
  m_iBufferSize = built.Size();
  m_iNumBytes = built.Length();
  m_pData = built.Release();
  m_iNumChars = numChars;
  ResetCache();
}

}  // namespace zyr
