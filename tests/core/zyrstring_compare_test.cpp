// ZYRString exact comparison: unsigned byte order, strings without buffer, Windows-1252 texts,
// and comparison over the first n characters.
#include "core/zyrstring.h"
#include "core/zyrstring_fixture.h"

#include <gtest/gtest.h>

namespace zyr {
namespace {

// A null text makes a string without buffer; "" one with an empty buffer.
using stringtest::Make;

struct CompareCase {
  const char* a;
  const char* b;
  int order;
};

TEST(ZYRStringCompare, StringsCompareByUnsignedBytes) {
  const CompareCase cases[] = {
      {nullptr, nullptr, 0},
      {nullptr, "", -1},
      {"", nullptr, 1},
      {"", "", 0},
      {"abc", "abc", 0},
      {"abc", "abd", -1},
      {"abd", "abc", 1},
      {"ab", "abc", -1},
      {"Stra\xC3\x9F" "e", "STRASSE", 1},
      {"\xC3\xA9", "z", 1},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(Make(c.a).CompareTo(Make(c.b)), c.order) << c.a << " " << c.b;
    EXPECT_EQ(Make(c.a).CompareTo(c.b), c.order) << c.a << " " << c.b;
  }
}

TEST(ZYRStringCompare, TextIsConvertedWhenTheStringIsNot7Bit) {
  EXPECT_EQ(Make("caf\xC3\xA9").CompareTo("caf\xE9"), 0);
  // A 7-bit string compares the raw bytes.
  EXPECT_EQ(Make("caf?").CompareTo("caf\x81"), -1);
}

struct CompareNCase {
  const char* a;
  const char* b;
  uint32_t n;
  int order;
};

TEST(ZYRStringCompare, CompareToNComparesTheFirstNCharacters) {
  const CompareNCase cases[] = {
      {"abcX", "abcY", 3, 0},
      {"abcX", "abcY", 4, -1},
      {"abc", "abcd", 3, 0},
      {"abc", "abcd", 5, -1},  // past the end the terminators are compared too
      {"abc", "abc", 10, 0},
      {"abc", "abd", 0, 0},
      {"\xC3\xA9" "a", "\xC3\xA9" "b", 1, 0},
      {"\xC3\xA9" "a", "\xC3\xA9" "b", 2, -1},
      {"\xC3\xA9" "a", "\xC3\xA9", 2, 1},
      {nullptr, nullptr, 3, 0},
      {nullptr, "a", 3, -1},
      {"a", nullptr, 3, 1},
  };
  for (const CompareNCase& c : cases) {
    EXPECT_EQ(Make(c.a).CompareToN(c.b, c.n), c.order) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(Make(c.a).CompareToN(Make(c.b), c.n), c.order) << c.a << " " << c.b << " " << c.n;
  }
}

TEST(ZYRStringCompare, CompareToNConvertsTheFirstNBytesOfAWindows1252Text) {
  const CompareNCase cases[] = {
      {"\xC3\xA9x", "\xE9y", 1, 0},
      {"\xC3\xA9x", "\xE9y", 2, -1},
      {"\xC3\xA9x\xC3\xA9", "\xE9x\xE9", 3, 0},
      // Valid in its first n characters: compared as it is.
      {"\xC3\xA9x", "\xC3\xA9\xFF", 1, 0},
  };
  for (const CompareNCase& c : cases)
    EXPECT_EQ(Make(c.a).CompareToN(c.b, c.n), c.order) << c.a << " " << c.b << " " << c.n;
}

TEST(ZYRStringCompare, CompareToNWorksFromEitherCachedPosition) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "\xE2\x82\xAC";
  ZYRString a(text.c_str());
  ZYRString b((text + "x").c_str());
  a.CharAt(10);
  b.CharAt(40);
  for (uint32_t n : {0u, 10u, 39u, 45u, 50u}) {
    EXPECT_EQ(a.CompareToN(b, n), 0) << n;
    EXPECT_EQ(b.CompareToN(a, n), 0) << n;
  }
  EXPECT_EQ(a.CompareToN(b, 51), -1);
  EXPECT_EQ(b.CompareToN(a, 51), 1);
}

}  // namespace
}  // namespace zyr
