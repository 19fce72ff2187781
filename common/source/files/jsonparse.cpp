// The JSON reader: one pass of recursive descent over zero-terminated text. It is lenient
// between values: whatever stands between a value and the next separator is skipped.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "files/json.h"
#include "files/jsonarena.h"
#include "zyr.h"

namespace zyr {
namespace {

// Arrays and objects nested deeper than this, root included, fail like any other error.
constexpr int kMaxDepth = 512;

constexpr const char* kNotRoot = "Failed to parse JSON file, must begin with an object or array";
constexpr const char* kEndOfObject = "Invalid JSON, unexpected end of object";
constexpr const char* kBadObject = "Invalid JSON, unexpected character in object";
constexpr const char* kEndOfArray = "Invalid JSON, unexpected end of array";
constexpr const char* kBadArrayElement = "Invalid JSON, unexpected character in array element";
constexpr const char* kEndOfArrayElement = "Invalid JSON, unexpected end of array element";
constexpr const char* kEndOfPair = "Invalid JSON, unexpected end of object key pair";
constexpr const char* kBadPair = "Invalid JSON, unexpected character in object key pair";
constexpr const char* kEndOfString = "Invalid JSON, unexpected end of string";
constexpr const char* kBadNumber = "Invalid JSON, unexpected character in number";

// What a value reports when it cannot be read, by where it stands.
struct ValueErrors {
  const char* end;  // the text ends where the value should start
  const char* bad;  // nothing starts here, a word is misspelt, or the nesting is too deep
};
constexpr ValueErrors kArrayValue = {kEndOfArray, kBadArrayElement};
constexpr ValueErrors kPairValue = {kEndOfPair, kBadPair};

std::nullptr_t Fail(const char* message) {
  Error(message);
  return nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

enum class NumberChar : uint8_t { kPart, kMark, kEnd, kTextEnd, kOther };

// A number's text runs over parts and marks up to an end; a mark makes it a float.
NumberChar ClassifyNumberChar(char c) {
  static constexpr auto kKinds = [] {
    std::array<NumberChar, 256> kinds{};
    kinds.fill(NumberChar::kOther);
    for (const char mark : {'.', 'e', 'E'}) kinds[uint8_t(mark)] = NumberChar::kMark;
    for (const char end : {'\n', '\r', ',', ']', '}'}) kinds[uint8_t(end)] = NumberChar::kEnd;
    for (const char part : {'+', '-', ' ', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) {
      kinds[uint8_t(part)] = NumberChar::kPart;
    }
    kinds[0] = NumberChar::kTextEnd;
    return kinds;
  }();
  return kKinds[static_cast<unsigned char>(c)];
}

// atof of a number's text. from_chars reads the same forms, bounded and without the locale;
// for the values that overflow or underflow a double, strtod gives atof's infinity or zero.
double TextToDouble(const char* first, const char* last) {
  double value = 0;
  if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
    value = std::strtod(std::string(first, last).c_str(), nullptr);
  }
  return value;
}

// atoi of a number's text, which leaves values outside the int range undefined; they
// saturate here, as in ZYRString::ToInt.
int TextToInt(const char* first, const char* last) {
  int value = 0;
  if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
    value = *first == '-' ? INT_MIN : INT_MAX;
  }
  return value;
}

// The float of digits / 10^places, for digits below 2^53 and places up to 14: both are exact in
// a double, so a division rounds once to atof's value, and the float is that narrowed. A product
// with the rounded reciprocal is within 6 units of the last place of that double, and narrows
// to the same float unless a point halfway between two floats lies that close; only then does
// this divide, which costs several times the multiplication.
float DecimalToFloat(uint64_t digits, int places) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
  static constexpr double kReciprocals[] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6, 1e-7,
                                            1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14};
  const double whole = double(int64_t(digits));
  const double product = whole * kReciprocals[places];
  // The 29 bits of a double below a float's last place; the halfway point has the top one set.
  constexpr uint64_t kHalfway = uint64_t(1) << 28;
  const uint64_t below = std::bit_cast<uint64_t>(product) & (2 * kHalfway - 1);
  if (below - (kHalfway - 8) > 16) return float(product);
  return float(whole / kPowers[places]);
}

// Appends the decimal digits at p to digits, two a step; returns the first other character.
const char* ReadDigits(const char* p, uint64_t& digits) {
  for (;; p += 2) {
    const unsigned first = unsigned(uint8_t(p[0])) - '0';
    if (first > 9) return p;
    // p[0] is a digit, not the text's end, so p[1] is still in the text.
    const unsigned second = unsigned(uint8_t(p[1])) - '0';
    if (second > 9) {
      digits = digits * 10 + first;
      return p + 1;
    }
    digits = digits * 100 + first * 10 + second;
  }
}

// The common form of a number: an optional minus, 1 to 15 digits with at most one point between
// them (at most 9 digits without one, which fit an int), and then the number's end. Sets the
// number's values as atof and atoi give them and returns the end, or null for any other form,
// leaving the number as it was.
const char* ReadShortDecimal(const char* p, JSONNumber& number) {
  const bool negative = *p == '-';
  p += negative;
  uint64_t digits = 0;
  const char* start = p;
  p = ReadDigits(p, digits);
  const char* point = nullptr;
  if (*p == '.' && p != start) {
    point = p;
    p = ReadDigits(p + 1, digits);
  }
  const int count = int(p - start) - (point != nullptr);
  const bool digitAfterPoint = !point || point + 1 != p;
  if (count == 0 || count > (point ? 15 : 9) || !digitAfterPoint) return nullptr;
  if (ClassifyNumberChar(*p) != NumberChar::kEnd) return nullptr;
  if (point) {
    number.m_fValue = DecimalToFloat(digits, int(p - point - 1));
  } else {
    const int whole = int(digits);
    number.m_iValue = negative ? -whole : whole;
    number.m_iIsInt = 1;
    number.m_fValue = float(whole);
  }
  if (negative) number.m_fValue = -number.m_fValue;
  return p;
}

// Elements or pairs linked through their next pointers in reading order. Whatever is still
// linked when the chain goes is deleted, so a failed read leaves nothing behind, also when the
// error function throws.
template <class T>
class Chain {
 public:
  Chain() = default;
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain() {
    while (m_pHead) delete std::exchange(m_pHead, m_pHead->m_pNext);
  }

  void Add(T* item) {
    (m_pTail ? m_pTail->m_pNext : m_pHead) = item;
    m_pTail = item;
    ++m_iCount;
  }

  // Moves the items into a new array of exactly their count, unlinked.
  void MoveTo(T**& items, uint32_t& count) {
    items = m_iCount ? static_cast<T**>(TakeJSONMemory(m_iCount * sizeof(T*))) : nullptr;
    count = m_iCount;
    for (uint32_t i = 0; i < count; ++i) {
      items[i] = m_pHead;
      m_pHead = m_pHead->m_pNext;
      items[i]->m_pNext = nullptr;
    }
    m_pTail = nullptr;
    m_iCount = 0;
  }

 private:
  T* m_pHead = nullptr;
  T* m_pTail = nullptr;
  uint32_t m_iCount = 0;
};

// Each read starts at m_p and leaves it after what it read. A failed read reports its error
// and returns null or false; the reader is not used after that.
class Reader {
 public:
  explicit Reader(const char* text) : m_p(text ? text : "") {}
  std::unique_ptr<JSONElement> ReadRoot();

 private:
  // Both start after the opening bracket; depth counts the containers, root included. Each
  // makes its container before its contents, so that a tree's memory runs mostly forward in the
  // order in which deleting it visits the pieces.
  std::unique_ptr<JSONElement> ReadArray(int depth);
  std::unique_ptr<JSONElement> ReadObject(int depth);
  std::unique_ptr<JSONKeyPair> ReadPair(int depth);
  std::unique_ptr<JSONElement> ReadValue(int depth, const ValueErrors& errors);
  std::unique_ptr<JSONElement> ReadWord(const char* misspelt);
  std::unique_ptr<JSONElement> ReadNumber();
  bool ReadText(ZYRString& out);
  bool SkipToSeparator(char close, const char* endMessage);
  bool Spells(const char* word);
  void SkipSpace() {
    while (IsSpace(*m_p)) ++m_p;
  }

  const char* m_p;
};

std::unique_ptr<JSONElement> Reader::ReadRoot() {
  SkipSpace();
  if (*m_p != '[' && *m_p != '{') return Fail(kNotRoot);
  return *m_p++ == '[' ? ReadArray(1) : ReadObject(1);
}

std::unique_ptr<JSONElement> Reader::ReadArray(int depth) {
  auto array = std::make_unique<JSONArray>();
  Chain<JSONElement> elements;
  for (SkipSpace(); *m_p != ']'; SkipSpace()) {
    std::unique_ptr<JSONElement> value = ReadValue(depth, kArrayValue);
    if (!value) return nullptr;
    elements.Add(value.release());
    if (!SkipToSeparator(']', kEndOfArrayElement)) return nullptr;
  }
  ++m_p;
  elements.MoveTo(array->m_pElements, array->m_iNumElements);
  return array;
}

std::unique_ptr<JSONElement> Reader::ReadObject(int depth) {
  auto object = std::make_unique<JSONObject>();
  Chain<JSONKeyPair> pairs;
  for (SkipSpace(); *m_p != '}'; SkipSpace()) {
    if (*m_p != '"') return Fail(*m_p ? kBadObject : kEndOfObject);
    ++m_p;
    std::unique_ptr<JSONKeyPair> pair = ReadPair(depth);
    if (!pair) return nullptr;
    pairs.Add(pair.release());
  }
  ++m_p;
  pairs.MoveTo(object->m_pPairs, object->m_iNumPairs);
  return object;
}

// Starts after the key's opening quote. Anything between the key and the colon is skipped.
std::unique_ptr<JSONKeyPair> Reader::ReadPair(int depth) {
  auto pair = std::make_unique<JSONKeyPair>();
  if (!ReadText(pair->m_sName)) return nullptr;
  for (; *m_p != ':'; ++m_p) {
    if (!*m_p) return Fail(kEndOfPair);
  }
  ++m_p;
  SkipSpace();
  pair->m_pElement = ReadValue(depth, kPairValue).release();
  if (!pair->m_pElement || !SkipToSeparator('}', kEndOfPair)) return nullptr;
  return pair;
}

std::unique_ptr<JSONElement> Reader::ReadValue(int depth, const ValueErrors& errors) {
  switch (*m_p) {
    case '"': {
      ++m_p;
      auto string = std::make_unique<JSONString>();
      if (!ReadText(string->m_sValue)) return nullptr;
      return string;
    }
    case '-':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return ReadNumber();
    case 't': case 'f': case 'n':
      return ReadWord(errors.bad);
    case '[': case '{':
      if (depth >= kMaxDepth) return Fail(errors.bad);
      return *m_p++ == '[' ? ReadArray(depth + 1) : ReadObject(depth + 1);
    case 0:
      return Fail(errors.end);
    default:
      return Fail(errors.bad);
  }
}

std::unique_ptr<JSONElement> Reader::ReadWord(const char* misspelt) {
  if (Spells("null")) return std::make_unique<JSONNull>();
  const bool isTrue = Spells("true");
  if (!isTrue && !Spells("false")) return Fail(misspelt);
  auto value = std::make_unique<JSONBool>();
  value->m_bValue = isTrue;
  return value;
}

std::unique_ptr<JSONElement> Reader::ReadNumber() {
  auto number = std::make_unique<JSONNumber>();
  if (const char* end = ReadShortDecimal(m_p, *number)) {
    m_p = end;
    return number;
  }
  const char* start = m_p;
  bool integer = true;
  for (;; ++m_p) {
    const NumberChar kind = ClassifyNumberChar(*m_p);
    if (kind == NumberChar::kEnd) break;
    if (kind == NumberChar::kTextEnd) return Fail(kEndOfString);
    if (kind == NumberChar::kOther) return Fail(kBadNumber);
    if (kind == NumberChar::kMark) integer = false;
  }
  if (integer) {
    number->m_iValue = TextToInt(start, m_p);
    number->m_iIsInt = 1;
  }
  // An int of the int range is exact in a double, so its float is atof's; zero may be "-0",
  // and a saturated value is not the text's.
  const bool exactInt = integer && number->m_iValue != 0 && number->m_iValue != INT_MIN && number->m_iValue != INT_MAX;
  number->m_fValue = exactInt ? float(number->m_iValue) : float(TextToDouble(start, m_p));
  return number;
}

// Copies a text's bytes, at least one. Most texts are short keys: up to 16 bytes are copied by two
// overlapping moves of 8 or 4 bytes, or three single ones, without a call.
void CopyText(char* to, const char* from, size_t bytes) {
  if (bytes >= 8 && bytes <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + bytes - 8, from + bytes - 8, 8);
  } else if (bytes >= 4 && bytes < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + bytes - 4, from + bytes - 4, 4);
  } else if (bytes < 4) {
    to[0] = from[0];
    to[bytes / 2] = from[bytes / 2];
    to[bytes - 1] = from[bytes - 1];
  } else {
    std::memcpy(to, from, bytes);
  }
}

// The value of the four hexadecimal digits at p, or -1 when four do not stand before end.
int32_t ReadHex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  int32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = p[i], lower = char(c | 0x20);
    int32_t digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (lower >= 'a' && lower <= 'f') digit = lower - 'a' + 10;
    else return -1;
    value = value * 16 + digit;
  }
  return value;
}

constexpr uint32_t kReplacementChar = 0xFFFD;

// The character of a \u escape whose digits start at p, which moves past the escape: a
// surrogate pair written as two escapes is one character; a lone surrogate, and U+0000, which a
// string cannot hold, are U+FFFD. 0, with p left alone, when four hex digits do not follow.
uint32_t ReadUnicodeEscape(const char*& p, const char* end) {
  const int32_t unit = ReadHex4(p, end);
  if (unit < 0) return 0;
  p += 4;
  if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return kReplacementChar;
  if (unit < 0xD800 || unit > 0xDBFF) return uint32_t(unit);
  if (end - p >= 2 && p[0] == '\\' && p[1] == 'u') {
    const int32_t low = ReadHex4(p + 2, end);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      p += 6;
      return 0x10000 + (uint32_t(unit - 0xD800) << 10) + uint32_t(low - 0xDC00);
    }
  }
  return kReplacementChar;
}

// Writes the valid UTF-8 text with its escapes resolved, and a terminator, to out, which has room
// for the text's bytes and one more: \u as the character it names (a \u without four hex digits
// stays "u"), the others as ZYRString::Unescape resolves them. Returns the bytes written; chars
// gets the characters.
uint32_t ResolveEscapes(const char* text, uint32_t bytes, char* out, uint32_t& chars) {
  const char* end = text + bytes;
  char* to = out;
  chars = 0;
  for (const char* p = text; p < end;) {
    char c = *p++;
    if (c == '\\' && p < end) {
      c = *p++;
      if (c != 'u') {
        c = ZYRString::EscapedChar(c);
      } else if (const uint32_t code = ReadUnicodeEscape(p, end)) {
        to += ZYRString::EncodeUTF8Char(code, to);
        ++chars;
        continue;
      }
    }
    *to++ = c;
    chars += (uint8_t(c) & 0xC0) != 0x80;
  }
  *to = 0;
  return uint32_t(to - out);
}

// The string borrows a copy of the valid UTF-8 text in the parse's arena, escapes resolved.
void BorrowCopy(const char* text, uint32_t bytes, uint32_t chars, bool escaped, ZYRString& out) {
  char* copy = TakeJSONText(bytes + 1);
  if (escaped) {
    bytes = ResolveEscapes(text, bytes, copy, chars);
  } else {
    // The byte after the text (the closing quote) is copied with it and then ended.
    CopyText(copy, text, bytes + 1);
    copy[bytes] = 0;
  }
  out.BorrowText(copy, bytes, chars);
}

// Starts after the opening quote; a backslash takes the next character into the text. A text
// that is valid UTF-8 is copied once into the parse's arena and borrowed by the string; any other
// is converted from Windows-1252 by the string itself, and its escapes are resolved after that.
bool Reader::ReadText(ZYRString& out) {
  static constexpr auto kStops = [] {
    std::array<bool, 256> stops{};
    stops['"'] = stops['\\'] = stops[0] = true;
    return stops;
  }();
  const char* start = m_p;
  bool escaped = false;
  unsigned char bits = 0;  // the high bit marks text beyond ASCII
  for (;; ++m_p) {
    const auto c = static_cast<unsigned char>(*m_p);
    if (!kStops[c]) {
      bits |= c;
    } else if (c == '"') {
      break;
    } else if (c == '\\' && m_p[1]) {
      escaped = true;
      bits |= static_cast<unsigned char>(*++m_p);  // the escaped character may be beyond ASCII too
    } else {
      Error(kEndOfString);
      return false;
    }
  }
  const size_t length = size_t(m_p++ - start);
  uint32_t chars = uint32_t(length);
  if (length <= ZYRString::kMaxBytes && (bits < 0x80 || ZYRString::IsUTF8(start, &chars, uint32_t(length)))) {
    BorrowCopy(start, uint32_t(length), chars, escaped, out);
    return true;
  }
  // A text too long for a string leaves it empty.
  out.AppendN(start, uint32_t(std::min<size_t>(length, ZYRString::kMaxBytes + 1)));
  if (escaped && out.GetNumBytes()) BorrowCopy(out.GetStr(), out.GetNumBytes(), out.GetLength(), true, out);
  return true;
}

// Skips what follows a value up to the next comma, which it consumes, or the closing bracket.
bool Reader::SkipToSeparator(char close, const char* endMessage) {
  while (*m_p != ',' && *m_p != close) {
    if (!*m_p) {
      Error(endMessage);
      return false;
    }
    ++m_p;
  }
  if (*m_p == ',') ++m_p;
  return true;
}

bool Reader::Spells(const char* word) {
  const size_t length = std::strlen(word);
  if (std::strncmp(m_p, word, length) != 0) return false;
  m_p += length;
  return true;
}

}  // namespace

JSONElement* JSONElement::ParseJSON(const char* text) {
  JSONArenaScope arena;
  return Reader(text).ReadRoot().release();
}

}  // namespace zyr
