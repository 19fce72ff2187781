// Text commands:
// - numbers and character codes: formats, digit limits, the raw decoding of Asc;
// - lengths, comparison, search and tokens with 1-based positions;
// - substrings and edits, Mid's error report with its exact text;
// - null and out-of-range arguments give neutral results (Spaces of a negative count, start
//   positions at the ends of the int range);
// - the Sha1 form that writes into a string.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/message_sink.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

// Runs a command that returns a heap text and frees it.
std::string Take(char* text) {
  // EXPECT_NE records the failure but lets the test go on, so the check below still has to keep a
  // null away from the std::string constructor. The placeholder returned there then fails the
  // caller's comparison too.
  EXPECT_NE(text, nullptr);
  if (!text) return "<null>";
  // Copied before the heap text is freed; the returned string owns its own bytes.
  std::string copy = text;
  DeleteString(text);
  return copy;
}

// Both sides are plain strings, so each command in a table has run, and its heap text is freed,
// before the first comparison.
struct TextCase {
  std::string got;
  std::string expected;
};

void ExpectTexts(const std::vector<TextCase>& cases) {
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(StringCommands, NumbersAndCharacterCodes) {
  // Decimals stop at 30: asking for 40 or for the largest unsigned count gives "1.5" plus 29
  // zeros. Bin shows the two's complement bits without leading zeros, so -1 is 32 ones. Chr
  // encodes the lone surrogate 0xD800 as three bytes, but gives an empty text for 0 and for values
  // above 0x10FFFF.
  ExpectTexts({
      {Take(Str(-7)), "-7"},
      {Take(Str(0.5f)), "0.500000"},
      {Take(Str(1.5f, 2)), "1.50"},
      {Take(Str(1.5f, 0)), "2"},  // "%.0f" rounds half to even
      {Take(Str(1.5f, 40)), "1.5" + std::string(29, '0')},
      {Take(Str(1.5f, uint32_t(-1))), "1.5" + std::string(29, '0')},
      {Take(Hex(255)), "FF"},
      {Take(Hex(0)), "0"},
      {Take(Hex(0xFFFFFFFF)), "FFFFFFFF"},
      {Take(Bin(5)), "101"},
      {Take(Bin(0)), "0"},
      {Take(Bin(-1)), std::string(32, '1')},
      {Take(Bin(INT_MIN)), "1" + std::string(31, '0')},
      {Take(Chr('A')), "A"},
      {Take(Chr(0x20AC)), "\xE2\x82\xAC"},
      {Take(Chr(0x10400)), "\xF0\x90\x90\x80"},
      {Take(Chr(0xD800)), "\xED\xA0\x80"},
      {Take(Chr(0)), ""},
      {Take(Chr(0x110000)), ""},
      {Take(Spaces(3)), "   "},
      {Take(Spaces(0)), ""},
  });
  // The three bytes carry 2, 2 and 0x2C: 2 * 4096 + 2 * 64 + 44 = 8364.
  EXPECT_EQ(Asc("\xE2\x82\xAC"), 8364);
  EXPECT_EQ(Asc("A"), 65);
  // A lead byte without its continuation bytes, and below an overlong form of zero, both give -1.
  // An empty or null text gives 0, so the two outcomes stay distinct.
  EXPECT_EQ(Asc("\xE9"), -1);
  EXPECT_EQ(Asc("\xC0\x80"), -1);
  EXPECT_EQ(Asc(""), 0);
  EXPECT_EQ(Asc(nullptr), 0);
}

TEST(StringCommands, TextToNumbers) {
  struct Case {
    int got;
    int expected;
  };
  // Parsing stops at the first character that is no digit of the base, and no digits at all give
  // 0. Base 0 reads the prefix: "0x1A" is 16 + 10 = 26, "017" is octal, 8 + 7 = 15. A value too
  // large for int is held at INT_MAX.
  const Case cases[] = {
      {Val("12abc"), 12},         {Val("-3"), -3},          {Val(""), 0},
      {Val(nullptr), 0},          {Val("ff", 16), 255},     {Val("0x1A", 0), 26},
      {Val("017", 0), 15},        {Val("  -12", 10), -12},  {Val("g", 16), 0},
      {Val(nullptr, 10), 0},      {Val("99999999999", 10), INT_MAX},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
  EXPECT_FLOAT_EQ(ValFloat("2.5x"), 2.5f);
  EXPECT_FLOAT_EQ(ValFloat(nullptr), 0.0f);
}

TEST(StringCommands, ANegativeCountOfSpacesGivesAnEmptyText) {
  // Read unsigned, -1 would ask for a 4 GB text.
  EXPECT_EQ(Take(Spaces(uint32_t(-1))), "");
  // The smallest count over the limit gives an empty text, not one cut to the limit.
  EXPECT_EQ(Take(Spaces(ZYRString::kMaxBytes + 1)), "");
}

TEST(StringCommands, LengthsAndHeapTexts) {
  EXPECT_EQ(Len("añb"), 3u);
  EXPECT_EQ(ByteLen("añb"), 4u);
  EXPECT_EQ(Len(nullptr), 0u);
  EXPECT_EQ(ByteLen(nullptr), 0u);
  EXPECT_EQ(Len("caf\xE9"), 4u);  // raw: counted by lead bytes, not converted
  // Compared directly because Take would report the null as a failure.
  EXPECT_EQ(CreateString(0), nullptr);
  DeleteString(nullptr);
}

TEST(StringCommands, CompareString) {
  struct Case {
    int got;
    int expected;
  };
  // The result is 1 for equal and 0 for different, unlike strcmp. The third argument ignores case
  // when 1, which is also the default; ß then matches SS although the lengths differ. The fourth
  // limits how many characters count: 3 leaves out the X and y, 0 compares nothing and so gives
  // equal, -1 takes the whole text.
  const Case cases[] = {
      {CompareString("Straße", "STRASSE"), 1},
      {CompareString("Straße", "STRASSE", 0, -1), 0},
      {CompareString("Straße", "STRASSE", 1, -1), 1},
      {CompareString("abcX", "ABCy", 1, 3), 1},
      {CompareString("abcX", "ABCy", 1, 4), 0},
      {CompareString("abcX", "abcY", 0, 3), 1},
      {CompareString("abcX", "abcY", 0, 4), 0},
      {CompareString("caf\xE9", "CAFÉ"), 1},
      {CompareString("a", "b", 1, 0), 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
}

TEST(StringCommands, SearchUsesOneBasedPositions) {
  struct Case {
    int got;
    int expected;
  };
  // 0 means not found. A start of 0 or below searches from the first character; from 3, the next b
  // in "abcabc" is at 5. The reverse search takes the last match starting at or before the start,
  // so 4 gives 2. Counted matches may overlap: "aa" lies in "aaaa" at 1, 2 and 3.
  const Case cases[] = {
      {FindString("abcabc", "B"), 2},
      {FindString("abcabc", "B", 0, 1), 0},
      {FindString("abcabc", "B", 1, 3), 5},
      {FindString("abcabc", "b", 0, 0), 2},
      {FindString("abcabc", "b", 0, INT_MIN), 2},
      {FindString("abcabc", "b", 0, INT_MAX), 0},
      {FindString("abc", "abcd"), 0},
      {FindString("abc", "abcd", 0, 1), 0},
      {FindString(nullptr, "a"), 0},
      {FindString("abc", nullptr), 0},
      {FindStringReverse("abcabc", "b"), 5},
      {FindStringReverse("abcabc", "b", 0, 4), 2},
      {FindStringReverse("abcabc", "b", 0, 0), 5},
      {FindStringReverse("abcabc", "b", 0, 7), 5},  // one past the end
      {FindStringReverse("abcabc", "b", 0, INT_MIN), 5},
      {FindStringCount("aaaa", "aa"), 3},
      {FindStringCount("aAaA", "aa", 0, 1), 0},
      {FindStringCount("aAaA", "aa", 1, 2), 2},
      {FindStringCount("aaaa", "a", 1, INT_MIN), 4},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
}

TEST(StringCommands, Tokens) {
  // The first form skips empty tokens, the second counts them: a, an empty one and b.
  EXPECT_EQ(CountStringTokens("a,,b", ","), 2);
  EXPECT_EQ(CountStringTokens2("a,,b", ","), 3);
  EXPECT_EQ(CountStringTokens2("a,b", nullptr), 0);
  EXPECT_EQ(CountStringTokens2("a,b", ""), 1);
  EXPECT_EQ(CountStringTokens2("a,b", "\xFF"), 1);
  EXPECT_EQ(CountStringTokens2("", ","), 0);
  // The separators are a set of whole characters, not one string: "€z" splits "x€y" at the €
  // alone. An index past the last token gives an empty text.
  ExpectTexts({
      {Take(GetStringToken("a,,b", ",", 2)), "b"},
      {Take(GetStringToken("a,,b", ",", 3)), ""},
      {Take(GetStringToken("a,,b", ",", 0)), "a"},
      {Take(GetStringToken2("a,,b", ",", 2)), ""},
      {Take(GetStringToken2("a,,b", ",", 3)), "b"},
      {Take(GetStringToken2("a,,b", ",", 4)), ""},
      {Take(GetStringToken2("a,b", "", 2)), "a,b"},
      {Take(GetStringToken2("a,b", "\xFF", 1)), "a,b"},
      {Take(GetStringToken2("a,b", nullptr, 1)), ""},
      {Take(GetStringToken2("x€y", "€z", 2)), "y"},
  });
}

TEST(StringCommands, SubstringsAndEdits) {
  // Counts are in characters, so Left of 2 keeps the three bytes of "hé". Mid with INT_MAX must
  // clip to the text without overflowing start plus count. Replaced text is not searched again,
  // and TruncateString cuts at the last match. The split literals keep the b out of the hex
  // escape.
  ExpectTexts({
      {Take(Left("héllo", 2)), "hé"},
      {Take(Left("héllo", uint32_t(-1))), "héllo"},
      {Take(Left("héllo", 0)), ""},
      {Take(Left(nullptr, 3)), ""},
      {Take(Right("héllo", 3)), "llo"},
      {Take(Right("héllo", 4)), "éllo"},
      {Take(Right("héllo", uint32_t(-1))), "héllo"},
      {Take(Right("héllo", 0)), ""},
      {Take(Mid("hello", 2, 3)), "ell"},
      {Take(Mid("hello", 2, -1)), "ello"},
      {Take(Mid("hello", 2, 0)), ""},
      {Take(Mid("hello", 6, 1)), ""},
      {Take(Mid("hello", 4, INT_MAX)), "lo"},
      {Take(Lower("ÀB")), "àb"},
      {Take(Upper("straße")), "STRASSE"},
      {Take(Upper("caf\xE9")), "CAFÉ"},  // converted from Windows-1252
      {Take(Upper(nullptr)), ""},
      {Take(ReplaceString("aaa", "a", "bb", -1)), "bbbbbb"},
      {Take(ReplaceString("aaa", "a", "bb", 2)), "bbbba"},
      {Take(ReplaceString("aaa", nullptr, "bb", -1)), "aaa"},
      {Take(StripString("a-b-", "-")), "ab"},
      {Take(TrimString("  x y  ", " ")), "x y"},
      {Take(TruncateString("a/b/c", "/")), "a/b"},
      {Take(TruncateString("x€y€z", "€")), "x€y"},
      {Take(TruncateString("a/b", nullptr)), "a/b"},
      {Take(TruncateString("a/b", "")), "a/b"},
      {Take(TruncateString("a\xE9" "b", "\xE9")), "a\xC3\xA9" "b"},  // malformed: no match
  });
}

// At namespace scope because the callback's lambda captures nothing. It outlives each test, so the
// fixture empties it first.
std::vector<std::string> errorsSeen;

class MidErrors : public testing::Test {
 protected:
  MidErrors() {
    errorsSeen.clear();
    SetErrorMode(1);
    SetErrorCallback([](const char* message) { errorsSeen.push_back(message); });
  }
  // Stops later tests in the same process from adding to the list.
  ~MidErrors() override { SetErrorCallback(nullptr); }

  zyrtest::MessageSink sink;
};

TEST_F(MidErrors, APositionBelowOneIsReported) {
  const char* kMessage = "Invalid position passed to Mid(), must be greater then 0.";
  EXPECT_EQ(Take(Mid("hello", 0, 1)), "");
  EXPECT_EQ(Take(Mid("hello", -1, 1)), "");
  EXPECT_EQ(Take(Mid("hello", INT_MIN, 1)), "");
  // One report per call, in the same words each time; INT_MIN must not wrap round to a valid
  // position.
  EXPECT_EQ(errorsSeen, std::vector<std::string>(3, kMessage));
  EXPECT_EQ(Take(GetLastError()), kMessage);

  errorsSeen.clear();
  // Position 6 is just past the five characters: also an empty text, but no error.
  EXPECT_EQ(Take(Mid("hello", 6, 1)), "");
  EXPECT_TRUE(errorsSeen.empty());
}

TEST(StringCommands, Sha1IntoAString) {
  // Starts with a text so that appending instead of replacing would show.
  ZYRString digest("old");
  Sha1("abc", digest);
  EXPECT_STREQ(digest.GetStr(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(digest.GetLength(), 40u);
  // A null text empties the previous digest; it is not hashed as an empty text, which would give
  // 40 digits.
  Sha1(nullptr, digest);
  EXPECT_STREQ(digest.GetStr(), "");
}

}  // namespace
}  // namespace zyr
