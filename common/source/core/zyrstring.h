// ZYRString: the engine's UTF-8 string. It knows its byte length and its character count, takes
// text that is not valid UTF-8 as Windows-1252 and converts it, and caches one character-to-byte
// position so that walking a long non-ASCII string by index does not rescan it from the start.
// Buffers are malloc'd; texts returned by the static helpers are freed with std::free.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#if defined(__GNUC__)
#define ZYR_PRINTF_FORMAT(formatArg, firstArg) __attribute__((format(printf, formatArg, firstArg)))
#else
#define ZYR_PRINTF_FORMAT(formatArg, firstArg)
#endif

namespace zyr {

class CharacterSet;
class TextBuilder;

class ZYRString {
 public:
  static constexpr uint32_t kMaxBytes = 100000000;
  // The byte and character limit that IsUTF8 takes as "no limit".
  static constexpr uint32_t kUnlimited = 0x7FFFFFFF;
  // What DecodeUTF8Char returns for a malformed character.
  static constexpr uint32_t kMalformed = 0xFFFFFFFF;

  ZYRString() = default;
  // A size hint not below the byte length of a valid UTF-8 text sizes the buffer: hint + 1 bytes.
  explicit ZYRString(const char* text, uint32_t sizeHint = 0);
  ZYRString(const ZYRString& other);
  // Assignment is SetStr; a member-wise copy would share the buffer.
  ZYRString& operator=(const ZYRString&) = delete;
  ~ZYRString() { DropBuffer(); }

  // Assignment and storage.
  void SetStr(const ZYRString& other);
  void SetStr(const char* text);
  void SetStrN(const char* text, uint32_t maxBytes);
  void SetStrUTF8(const char* text);
  // Uses text that the string does not own: valid UTF-8 of numBytes bytes and numChars
  // characters followed by a 0 byte, which must stay in place, and be used by nothing else, for
  // the string's life. The string edits it in place and never frees it; a change that sizes
  // the buffer anew moves the text to a buffer of the string's own.
  void BorrowText(char* text, uint32_t numBytes, uint32_t numChars) {
    DropBuffer();
    m_pData = text;
    m_iNumChars = numChars;
    m_iNumBytes = numBytes;
    m_iBufferSize = 0;
    ResetCache();
  }
  void ClearTemp();
  void Reserve(uint32_t numBytes, bool keep);
  const char* GetStr() const;
  uint32_t GetLength() const { return m_iNumChars; }
  uint32_t GetNumBytes() const { return m_iNumBytes; }
  int ToInt() const;
  float ToFloat() const;

  // Appending and inserting; none of these lets the text grow past kMaxBytes.
  void Append(const ZYRString& other);
  void Append(const char* text);
  void AppendN(const char* text, uint32_t numBytes);
  void AppendUTF8(const char* text);
  void AppendAscii(const char* text);
  void AppendAscii(uint32_t code);
  void AppendByte(char byte);
  void AppendUnicode(uint32_t codePoint);
  void AppendInt(int value);
  void AppendUInt(uint32_t value);
  void AppendFloat(float value);
  void Prepend(const char* text);
  void Prepend(const ZYRString& other);
  // An index at or past the end (a negative one converted to u32 included) appends.
  void InsertCharAt(uint32_t index, uint32_t codePoint);
  void DeleteCharAt(uint32_t index);

  // Reading and comparing.
  int ByteAt(uint32_t byteIndex) const;
  uint32_t CharAt(uint32_t index);
  uint32_t CharAtConst(uint32_t index) const;
  int CompareTo(const ZYRString& other) const;
  int CompareTo(const char* text) const;
  int CompareToN(const char* text, uint32_t numChars) const;
  int CompareToN(const ZYRString& other, uint32_t numChars) const;

  // Case-insensitive comparison by full Unicode case folding: -1, 0 or 1. The N forms stop as
  // equal once either side has used numChars characters; 0 or less compares nothing.
  int CompareCaseTo(const char* text) const;
  int CompareCaseTo(const ZYRString& other) const;
  int CompareCaseToN(const char* text, int numChars) const;
  int CompareCaseToN(const ZYRString& other, int numChars) const;

  // Searching and counting. Results are character indexes, -1 when not found; a negative start
  // counts as 0 (RevFindStr: as the last character). Malformed characters match nothing.
  int Find(uint32_t codePoint) const;
  int RevFind(uint32_t codePoint) const;
  int FindStr(const char* text, int ignoreCase, int start);
  int RevFindStr(const char* text, int ignoreCase, int start);
  uint32_t CountChars(uint32_t codePoint) const;
  // Overlapping occurrences count: "aaaa" holds "aa" three times.
  uint32_t CountStr(const char* text, int ignoreCase, int start);

  // Tokens, numbered from 1 (a number below 1 means 1). The delimiter-set forms skip empty
  // tokens; the ByChar forms split at one character and count empty tokens.
  uint32_t CountTokens(const char* delimiters) const;
  uint32_t CountTokensByChar(int delimiter) const;
  // Both return the byte length of the token assigned to out.
  uint32_t GetToken(const char* delimiters, int token, ZYRString& out) const;
  uint32_t GetTokenByChar(int delimiter, int token, ZYRString& out) const;
  // A new heap text that the caller frees with std::free.
  char* GetTokenCopy(const char* delimiters, int token) const;
  // Allocates tokens with new[]; the caller releases them with delete[]. Returns the count.
  uint32_t SplitTokensByChar(int delimiter, ZYRString*& tokens) const;

  // Editing.
  void SubString(ZYRString& out, int start, int count);
  void Trunc(int numChars);
  void TruncAtLast(uint32_t codePoint);
  void Trim(const char* characters);
  void Strip(const char* characters);
  void StripNonAscii();
  void RemoveChar(uint32_t codePoint);
  void Replace(uint32_t find, uint32_t replacement);
  void ReplaceStr(const char* find, const char* replacement, int maximum);
  void Lower();
  void Upper();

  // Whole-text operations. The format arguments must not point into this string's buffer.
  void Unescape();
  // What a backslash before c stands for: b f n r t their control characters, any other c itself.
  static char EscapedChar(char c);
  void XOR(char key);
  void Format(const char* format, ...) ZYR_PRINTF_FORMAT(2, 3);
  void FormatV(const char* format, va_list args);

  // Character index to byte offset: GetByteOffset may store the position in the cache,
  // FindByteOffset never does.
  uint32_t GetByteOffset(uint32_t index);
  uint32_t FindByteOffset(uint32_t index) const;

  // Encodings.
  static bool IsUTF8(const char* text, uint32_t* numChars = nullptr, uint32_t maxBytes = kUnlimited,
                     uint32_t maxChars = kUnlimited);
  static uint32_t DecodeUTF8Char(const char* text, uint32_t& numBytes);
  static uint32_t EncodeUTF8Char(uint32_t codePoint, char* out);
  // The Windows-1252 byte of a code point from 0x80 up, 0 when the code page lacks it.
  static uint8_t CodePointToWindows1252(uint32_t codePoint);
  static char* ConvertToUTF8(const char* text, uint32_t maxBytes, uint32_t& numBytes,
                             uint32_t& numChars);
  static uint32_t DecodePackedUTF8(uint32_t packed);
  static uint32_t CountUTF8Chars(const char* text, uint32_t& numBytes);
  static uint32_t CharsToBytes(const char* text, uint32_t numChars);

  // Case mapping of one code point: full case folding and full uppercase write 1 to 3 code
  // points and return their count; lowercase is the simple mapping.
  static int FoldCase(uint32_t codePoint, uint32_t out[3]);
  static uint32_t LowerChar(uint32_t codePoint);
  static int UpperChar(uint32_t codePoint, uint32_t out[3]);

 private:
  friend struct ZYRStringPeer;  // the tests read the cache and the buffer size

  // An argument text as an operation takes it in: the text itself when it is valid UTF-8,
  // else its Windows-1252 conversion, freed with this object.
  class ValidText {
   public:
    ValidText(const char* source, uint32_t sourceBytes);
    ~ValidText();
    ValidText(const ValidText&) = delete;
    ValidText& operator=(const ValidText&) = delete;
    const char* text;
    uint32_t bytes;
    uint32_t chars = 0;

   private:
    char* m_pConverted = nullptr;
  };

  // Byte length of a lead byte by its top nibble, as the index walks step.
  static uint32_t LeadStep(uint8_t lead) {
    static constexpr uint8_t kSteps[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 4};
    return kSteps[lead >> 4];
  }
  static bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
  // Characters of unvalidated text, counted by lead bytes (0xE0-0xEF step 3, 0xF0-0xF7 4,
  // other bytes of 0x80 or above 2).
  static uint32_t CountLeadChars(const char* text, uint32_t numBytes);
  static uint32_t BoundedLength(const char* text, uint32_t maxBytes);

  bool IsAscii() const { return m_iNumChars == m_iNumBytes; }
  uint8_t Byte(uint32_t offset) const { return static_cast<uint8_t>(m_pData[offset]); }
  bool PointsInto(const char* text) const;
  void FreeBuffer();
  // A borrowed text is the only one without a buffer size, and is not the string's to free.
  void DropBuffer() const {
    if (m_iBufferSize) std::free(m_pData);
  }
  void MakeEmpty();
  void Assign(const char* text, uint32_t numBytes, uint32_t numChars);
  void AssignConverted(const char* text, uint32_t numBytes);
  void AppendBytes(const char* bytes, uint32_t numBytes, uint32_t numChars);
  void PrependBytes(const char* bytes, uint32_t numBytes, uint32_t numChars);
  uint32_t BytesOfChars(uint32_t numChars) const;
  uint32_t WalkForward(uint32_t offset, uint32_t numChars) const;
  uint32_t WalkBackward(uint32_t offset, uint32_t numChars) const;
  void ResetCache() { m_iCacheOffset = m_iCacheIndex = 0; }
  void SetCache(uint32_t index, uint32_t offset);

  // Calls visit(offset, numBytes, codePoint) for each character from the byte offset on until
  // it returns false. Malformed characters come as kMalformed; 7-bit text is not decoded.
  template <typename Visit>
  void ForEachChar(uint32_t offset, Visit visit) const {
    const bool ascii = IsAscii();
    while (offset < m_iNumBytes) {
      uint32_t numBytes = 1;
      const uint32_t code = ascii ? Byte(offset) : DecodeUTF8Char(m_pData + offset, numBytes);
      if (!visit(offset, numBytes, code)) return;
      offset += numBytes;
    }
  }
  uint32_t NextCharStart(uint32_t offset) const;
  uint32_t PrevCharStart(uint32_t offset, uint32_t floor) const;
  uint32_t CharStarts(uint32_t from, uint32_t to) const;
  bool FindChar(uint32_t codePoint, bool last, uint32_t& index, uint32_t& offset) const;
  // Compares the case foldings of two texts; each side stops as equal once it has used its
  // character limit.
  static int CompareFolded(const char* a, uint32_t aBytes, uint32_t aChars, const char* b,
                           uint32_t bBytes, uint32_t bChars);
  bool MatchesAt(uint32_t offset, const ValidText& pattern, bool ignoreCase) const;
  bool NextToken(const CharacterSet& delimiters, bool keepEmpty, uint32_t& position,
                 uint32_t& offset, uint32_t& numBytes) const;
  bool FindToken(const CharacterSet& delimiters, bool keepEmpty, int token, uint32_t& offset,
                 uint32_t& numBytes) const;
  void CopyTo(ZYRString& out, uint32_t offset, uint32_t numBytes) const;
  void CutAt(uint32_t offset, uint32_t numChars);
  void RemoveWhere(const CharacterSet& characters);
  void MapCase(bool upper);
  void TakeBuffer(TextBuilder& built, uint32_t numChars);

  char* m_pData = nullptr;
  uint32_t m_iNumChars = 0;
  uint32_t m_iNumBytes = 0;
  uint32_t m_iBufferSize = 0;
  uint16_t m_iCacheOffset = 0;
  uint16_t m_iCacheIndex = 0;
};

}  // namespace zyr
