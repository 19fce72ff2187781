// ZYRString editing, each operation as a table of cases that checks the text, both counts and
// reading by index afterwards (a stale cached position would show):
// - SubString, Trunc and TruncAtLast cut by character index;
// - Trim, Strip, StripNonAscii and RemoveChar remove characters, by byte on 7-bit text and by
//   code point otherwise, keeping malformed characters where they cannot match;
// - Replace and ReplaceStr replace in place or in a new buffer;
// - ReplaceStr refuses a result past the size limit.
#include "core/zyrstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace zyr {
namespace {

struct EditCase {
  const char* text;
  std::function<void(ZYRString&)> edit;
  const char* expected;
  uint32_t chars;
};

// The string is read at a middle index first, so that the edit starts from a cached position.
void ExpectEdits(const EditCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const EditCase& c = cases[i];
    SCOPED_TRACE(std::string("case ") + std::to_string(i) + ": " + c.text);
    ZYRString s;
    s.SetStrUTF8(c.text);
    s.CharAt(s.GetLength() / 2);
    c.edit(s);
    EXPECT_STREQ(s.GetStr(), c.expected);
    EXPECT_EQ(s.GetLength(), c.chars);
    EXPECT_EQ(s.GetNumBytes(), std::string(c.expected).size());
    const ZYRString fresh(c.expected);
    for (uint32_t k = 0; k < c.chars; ++k) EXPECT_EQ(s.CharAt(k), fresh.CharAtConst(k)) << k;
  }
}

// Assigns a substring to a string that starts as "unchanged".
std::function<void(ZYRString&)> Sub(int start, int count) {
  return [=](ZYRString& s) {
    ZYRString out("unchanged");
    s.SubString(out, start, count);
    s.SetStr(out);
  };
}

TEST(ZYRStringEdit, SubStringAssignsCharactersByIndex) {
  const EditCase cases[] = {
      {"héllo", Sub(1, -1), "éllo", 4},
      {"héllo", Sub(1, 3), "éll", 3},
      {"héllo", Sub(-3, 2), "hé", 2},
      {"héllo", Sub(2, INT_MAX), "llo", 3},
      {"héllo", Sub(5, 2), "unchanged", 9},
      {"héllo", Sub(1, 0), "unchanged", 9},
      {"", Sub(0, 1), "unchanged", 9},
      {"h€llo wörld", Sub(7, 3), "örl", 3},
      {"héllo", [](ZYRString& s) { s.SubString(s, 1, 2); }, "él", 2},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, TruncCutsAtTheEnd) {
  const EditCase cases[] = {
      {"héllo", [](ZYRString& s) { s.Trunc(2); }, "hél", 3},
      {"héllo", [](ZYRString& s) { s.Trunc(10); }, "", 0},
      {"héllo", [](ZYRString& s) { s.Trunc(5); }, "", 0},
      {"héllo", [](ZYRString& s) { s.Trunc(0); }, "héllo", 5},
      {"héllo", [](ZYRString& s) { s.Trunc(-1); }, "héllo", 5},
      {"a/b/c", [](ZYRString& s) { s.TruncAtLast('/'); }, "a/b", 3},
      {"x€y€z", [](ZYRString& s) { s.TruncAtLast(0x20AC); }, "x€y", 3},
      {"a/b/c", [](ZYRString& s) { s.TruncAtLast('-'); }, "a/b/c", 5},
      {"a/b/c", [](ZYRString& s) { s.TruncAtLast(0); }, "a/b/c", 5},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, TrimRemovesSetCharactersAtBothEnds) {
  const EditCase cases[] = {
      {"  xa bx ", [](ZYRString& s) { s.Trim(" x"); }, "a b", 3},
      {"éaé", [](ZYRString& s) { s.Trim("é"); }, "a", 1},
      {"éaé", [](ZYRString& s) { s.Trim("\xE9"); }, "a", 1},  // a Windows-1252 set
      {"€a€b€", [](ZYRString& s) { s.Trim("€"); }, "a€b", 3},
      {"aaa", [](ZYRString& s) { s.Trim("a"); }, "", 0},
      {" a ", [](ZYRString& s) { s.Trim(nullptr); }, " a ", 3},
      {" a ", [](ZYRString& s) { s.Trim(""); }, " a ", 3},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, StripAndRemoveCharRemoveCharactersEverywhere) {
  const EditCase cases[] = {
      {"a-b-c", [](ZYRString& s) { s.Strip("-"); }, "abc", 3},
      {"é-€-x", [](ZYRString& s) { s.Strip("-€"); }, "éx", 2},
      {"a-b", [](ZYRString& s) { s.Strip(nullptr); }, "a-b", 3},
      {"a\xC0\x80" "b", [](ZYRString& s) { s.Strip("ab"); }, "\xC0\x80", 1},
      {"aéb€c", [](ZYRString& s) { s.StripNonAscii(); }, "abc", 3},
      {"banana", [](ZYRString& s) { s.RemoveChar('a'); }, "bnn", 3},
      {"é-é", [](ZYRString& s) { s.RemoveChar(0xE9); }, "-", 1},
      {"abc", [](ZYRString& s) { s.RemoveChar(0x141); }, "abc", 3},
      {"abc", [](ZYRString& s) { s.RemoveChar(0); }, "abc", 3},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, ReplaceSwapsOneCharacterForAnother) {
  const EditCase cases[] = {
      {"hello", [](ZYRString& s) { s.Replace('l', 0); }, "he", 2},
      {"h€llo", [](ZYRString& s) { s.Replace('l', 0); }, "h€", 2},
      {"hello", [](ZYRString& s) { s.Replace('l', 'L'); }, "heLLo", 5},
      {"a", [](ZYRString& s) { s.Replace('a', 0xE9); }, "é", 1},
      {"abcb", [](ZYRString& s) { s.Replace('b', 0x20AC); }, "a€c€", 4},
      {"aéaé", [](ZYRString& s) { s.Replace(0xE9, 'e'); }, "aeae", 4},
      {"x€x", [](ZYRString& s) { s.Replace(0x20AC, 0xA3); }, "x£x", 3},
      {"x€x", [](ZYRString& s) { s.Replace(0x20AC, 0x10400); }, "x𐐀x", 3},
      {"abc", [](ZYRString& s) { s.Replace('b', 0x110000); }, "abc", 3},
      {"abc", [](ZYRString& s) { s.Replace(0, 'x'); }, "abc", 3},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, ReplaceStrReplacesLeftToRight) {
  const EditCase cases[] = {
      {"aaa", [](ZYRString& s) { s.ReplaceStr("a", "bb", -1); }, "bbbbbb", 6},
      {"aaa", [](ZYRString& s) { s.ReplaceStr("a", "bb", 2); }, "bbbba", 5},
      {"aaa", [](ZYRString& s) { s.ReplaceStr("a", "bb", 0); }, "aaa", 3},
      {"abab", [](ZYRString& s) { s.ReplaceStr("ab", "x", -1); }, "xx", 2},
      {"aaaa", [](ZYRString& s) { s.ReplaceStr("aa", "b", -1); }, "bb", 2},  // not overlapping
      {"a-b-c", [](ZYRString& s) { s.ReplaceStr("-", "", -1); }, "abc", 3},
      {"aéa", [](ZYRString& s) { s.ReplaceStr("é", "€€", -1); }, "a€€a", 4},
      {"x€yz€", [](ZYRString& s) { s.ReplaceStr("€", "ab", -1); }, "xabyzab", 7},
      {"café", [](ZYRString& s) { s.ReplaceStr("\xE9", "e", -1); }, "cafe", 4},
      {"abc", [](ZYRString& s) { s.ReplaceStr("abcd", "x", -1); }, "abc", 3},
      {"abc", [](ZYRString& s) { s.ReplaceStr("", "x", -1); }, "abc", 3},
      {"abc", [](ZYRString& s) { s.ReplaceStr(nullptr, "x", -1); }, "abc", 3},
      {"abc", [](ZYRString& s) { s.ReplaceStr("b", nullptr, -1); }, "abc", 3},
      // Arguments that are tails of the string's own text.
      {"aaaab", [](ZYRString& s) { s.ReplaceStr("aa", s.GetStr() + 3, -1); }, "ababb", 5},
      {"xab", [](ZYRString& s) { s.ReplaceStr("x", s.GetStr() + 1, -1); }, "abab", 4},
  };
  ExpectEdits(cases, std::size(cases));
}

TEST(ZYRStringEdit, ReplaceStrRefusesAResultPastTheSizeLimit) {
  // 1,000 replacements of 200,000 bytes would make 200,000,000 bytes.
  const std::string text(1000, 'a');
  const std::string replacement(200000, 'b');
  ZYRString s(text.c_str());
  s.ReplaceStr("a", replacement.c_str(), -1);
  EXPECT_EQ(s.GetStr(), text);
  EXPECT_EQ(s.GetLength(), 1000u);
  // A maximum that keeps the result within the limit still replaces.
  s.ReplaceStr("a", replacement.c_str(), 2);
  EXPECT_EQ(s.GetNumBytes(), 2u * 200000u + 998u);
}

}  // namespace
}  // namespace zyr
