// ZYRString case mapping and case-insensitive comparison:
// - Upper and Lower map whole strings by the Unicode tables, Upper by full mappings ('ß' to
//   'SS'), and keep both counts and reading by index true;
// - malformed characters are dropped by the mapping;
// - CompareCaseTo compares full case foldings ('Straße' equals 'STRASSE'), with the null, empty
//   and malformed rules;
// - CompareCaseToN stops as equal once either side has used n characters.
#include "core/zyrstring.h"
#include "core/zyrstring_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace zyr {
namespace {

// A null text makes a string without buffer; "" one with an empty buffer.
using stringtest::Make;

// Bytes taken as they are, so that malformed characters reach the operations.
ZYRString Unvalidated(const char* bytes) {
  ZYRString s;
  s.SetStrUTF8(bytes);
  return s;
}

// Reading by index must agree with a fresh copy of the text, so that a stale cached position
// shows.
void ExpectReadsLikeItsText(const ZYRString& s) {
  ZYRString cached(s);
  ZYRString fresh(s.GetStr());
  ASSERT_EQ(cached.GetLength(), fresh.GetLength()) << s.GetStr();
  for (uint32_t i = 0; i < fresh.GetLength(); ++i)
    EXPECT_EQ(cached.CharAt(i), fresh.CharAtConst(i)) << s.GetStr() << " at " << i;
}

struct MappingCase {
  const char* in;
  const char* out;
  uint32_t chars;
};

TEST(ZYRStringCase, UpperUsesFullMappings) {
  const MappingCase cases[] = {
      {"ß", "SS", 2},
      {"Straße", "STRASSE", 7},
      {"\u0149", "\u02BCN", 2},
      {"\u1F80", "\u1F08\u0399", 2},
      {"\u0390", "\u0399\u0308\u0301", 3},
      {"ﬃx", "FFIX", 4},
      {"ǅ", "Ǆ", 1},           // title case to upper case
      {"𐐨a€", "𐐀A€", 3},     // four-byte letters
      {"ÿ", "Ÿ", 1},           // U+00FF to U+0178, outside Latin-1
      {"abc-xyz", "ABC-XYZ", 7},
  };
  for (const MappingCase& c : cases) {
    ZYRString s = Make(c.in);
    s.Upper();
    EXPECT_STREQ(s.GetStr(), c.out) << c.in;
    EXPECT_EQ(s.GetLength(), c.chars) << c.in;
    EXPECT_EQ(s.GetNumBytes(), std::string(c.out).size()) << c.in;
    ExpectReadsLikeItsText(s);
  }
}

TEST(ZYRStringCase, LowerUsesSimpleMappings) {
  const MappingCase cases[] = {
      {"İ", "i", 1},             // U+0130: the simple mapping, without the combining dot
      {"ẞ", "ß", 1},             // U+1E9E
      {"ÀÉÎ", "àéî", 3},
      {"Ⱥ", "ⱥ", 1},             // two bytes become three
      {"ǅ", "ǆ", 1},
      {"𐐀Z€", "𐐨z€", 3},
      {"ABC-XYZ", "abc-xyz", 7},
  };
  for (const MappingCase& c : cases) {
    ZYRString s = Make(c.in);
    s.Lower();
    EXPECT_STREQ(s.GetStr(), c.out) << c.in;
    EXPECT_EQ(s.GetLength(), c.chars) << c.in;
    EXPECT_EQ(s.GetNumBytes(), std::string(c.out).size()) << c.in;
    ExpectReadsLikeItsText(s);
  }
}

TEST(ZYRStringCase, MappingALongTextKeepsIndexReadingTrue) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += i % 3 ? "aß€" : "Ⱥ";
  ZYRString s = Make(text.c_str());
  s.CharAt(200);  // stores a cached position that the mapping moves
  s.Upper();
  ExpectReadsLikeItsText(s);
  s.CharAt(200);
  s.Lower();
  ExpectReadsLikeItsText(s);
}

TEST(ZYRStringCase, MappingDropsMalformedCharacters) {
  const MappingCase cases[] = {
      {"a\xC0\x80" "b", "AB", 2},        // overlong
      {"a\xED\xA0\x80" "b", "AB", 2},    // surrogate
      {"\xF4\x90\x80\x80" "é", "É", 1},  // above U+10FFFF
  };
  for (const MappingCase& c : cases) {
    ZYRString upper = Unvalidated(c.in);
    upper.Upper();
    EXPECT_STREQ(upper.GetStr(), c.out);
    EXPECT_EQ(upper.GetLength(), c.chars);
    ZYRString lower = Unvalidated(c.in);
    lower.Lower();
    EXPECT_EQ(lower.GetLength(), c.chars);
  }
}

struct FoldedCompareCase {
  const char* a;
  const char* b;
  int order;
};

TEST(ZYRStringCase, CompareCaseToComparesFullFoldings) {
  const FoldedCompareCase cases[] = {
      {"Straße", "STRASSE", 0},
      {"STRASSE", "straße", 0},
      {"a", "B", -1},
      {"B", "a", 1},
      {"abc", "ABCD", -1},
      {"ABCD", "abc", 1},
      {"ﬃ", "FFI", 0},
      {"K", "k", 0},  // Kelvin sign
      {"ǅ", "ǆ", 0},
      {"𐐀", "𐐨", 0},
      {"é", "F", 1},
      {nullptr, nullptr, 0},
      {nullptr, "", -1},
      {"a", nullptr, 1},
      {"", "", 0},
      {"", "a", -1},
      {"a", "", 1},
  };
  for (const FoldedCompareCase& c : cases) {
    EXPECT_EQ(Make(c.a).CompareCaseTo(c.b), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(Make(c.a).CompareCaseTo(Make(c.b)), c.order) << c.a << " / " << c.b;
  }
}

TEST(ZYRStringCase, CompareCaseToConvertsTheText) {
  EXPECT_EQ(Make("CAFÉ").CompareCaseTo("caf\xE9"), 0);
  EXPECT_EQ(Make("CAFÉ").CompareCaseToN("caf\xE9s", 4), 0);
}

TEST(ZYRStringCase, MalformedCharactersEndTheComparison) {
  // In this string -1, in the other text 1, even where the rest would decide otherwise.
  EXPECT_EQ(Unvalidated("a\xC0\x80").CompareCaseTo("a"), -1);
  EXPECT_EQ(Unvalidated("z\xC0\x80").CompareCaseTo("Za"), -1);
  EXPECT_EQ(Make("a").CompareCaseTo("a\xC0\x80"), 1);
  EXPECT_EQ(Make("a").CompareCaseTo(Unvalidated("A\xED\xA0\x80")), 1);
}

struct FoldedCompareNCase {
  const char* a;
  const char* b;
  int n;
  int order;
};

TEST(ZYRStringCase, CompareCaseToNStopsAfterNCharactersOfEitherSide) {
  const FoldedCompareNCase cases[] = {
      {"abcX", "ABCy", 3, 0},
      {"abcX", "ABCy", 4, -1},
      {"ab", "ABC", 5, -1},
      {"ß", "ss", 1, 0},
      {"ss", "ß", 1, 0},
      {"ßa", "ssb", 2, 0},  // 'ß' and 's' are used before 'a' meets the second 's'
      {"ßa", "ssb", 3, -1},
      {"x", "y", 0, 0},
      {"x", "y", INT_MIN, 0},
      {nullptr, "y", 1, -1},
      {"", "y", 1, -1},
  };
  for (const FoldedCompareNCase& c : cases) {
    EXPECT_EQ(Make(c.a).CompareCaseToN(c.b, c.n), c.order) << c.a << " / " << c.b << " " << c.n;
    EXPECT_EQ(Make(c.a).CompareCaseToN(Make(c.b), c.n), c.order) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace zyr
