// Search, count, replace and tokens against a naive reference that works on decoded code
// points, on seeded random texts of one- to four-byte characters (letters of both cases, and
// characters whose case folding expands), exact and ignoring case:
// - the members on one string object, so that cached positions carry over between calls;
// - the text commands with their 1-based positions and 0 for not found;
// - replacing keeps the counts and reading by index true.
// The fixed cases of the same operations follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/take_text.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {
namespace {

using zyrtest::Take;
using Text = std::u32string;

// Encodes by hand, so that the expected bytes don't depend on the class under test. For 'é', 0xE9
// >> 6 is 3 and the low six bits are 0x29, which gives C3 A9. Surrogates aren't checked for; the
// callers pass only characters from kAlphabet and '€'.
std::string Utf8(const Text& text) {
  std::string bytes;
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes += char(c);
    } else if (c < 0x800) {
      bytes += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      bytes += {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      bytes += {char(0xF0 | c >> 18), char(0x80 | ((c >> 12) & 0x3F)),
                char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
  }
  return bytes;
}

// The foldings come from ZYRString::FoldCase itself, so the reference checks searching and not the
// folding table. One character gives up to three code points: 'ß' becomes "ss", so positions in
// the folded text no longer fit those in the original.
Text Folded(const Text& text) {
  Text folded;
  for (char32_t c : text) {
    uint32_t out[3];
    const int count = ZYRString::FoldCase(c, out);
    folded.append(out, out + count);
  }
  return folded;
}

// Does the pattern occur at position at? Ignoring case, the folded pattern must begin the
// folded rest of the text.
bool MatchesAt(const Text& text, size_t at, const Text& pattern, bool ignoreCase) {
  // compare clips the range at the end of the text, so a pattern longer than the rest is simply
  // unequal. The position must not lie past the end, or compare and substr throw.
  if (!ignoreCase) return text.compare(at, pattern.size(), pattern) == 0;
  // Folding starts at a whole character, so a match can't begin inside an expansion: 's' matches
  // "xßx" at index 1 only, although the folded text holds it twice.
  const Text rest = Folded(text.substr(at));
  const Text find = Folded(pattern);
  return rest.compare(0, find.size(), find) == 0;
}

int RefFind(const Text& text, const Text& pattern, bool ignoreCase, int start) {
  // A negative start means the beginning. A start at or past the end skips the loop and gives -1.
  for (size_t at = size_t(std::max(start, 0)); at < text.size(); ++at)
    if (MatchesAt(text, at, pattern, ignoreCase)) return int(at);
  return -1;
}

int RefRevFind(const Text& text, const Text& pattern, bool ignoreCase, int start) {
  const int last = int(text.size()) - 1;
  // Here a start past the end means the last character, unlike the forward search, which finds
  // nothing. For an empty text last is -1, so the loop never runs.
  for (int at = start < 0 || start > last ? last : start; at >= 0; --at)
    if (MatchesAt(text, size_t(at), pattern, ignoreCase)) return at;
  return -1;
}

// Overlapping occurrences; ignoring case, those in the folded text.
uint32_t RefCount(const Text& text, const Text& pattern, bool ignoreCase, int start) {
  const size_t from = size_t(std::max(start, 0));
  // This return must come before substr, which throws for a position past the end.
  if (from >= text.size()) return 0;
  const Text rest = ignoreCase ? Folded(text.substr(from)) : text.substr(from);
  const Text find = ignoreCase ? Folded(pattern) : pattern;
  uint32_t count = 0;
  // The position moves on by one and not by the length of the match, so "aa" counts three times in
  // "aaaa". The sum in the condition keeps a pattern longer than the rest from being compared at
  // all.
  for (size_t at = 0; at + find.size() <= rest.size(); ++at)
    count += rest.compare(at, find.size(), find) == 0;
  return count;
}

Text RefReplace(const Text& text, const Text& find, const Text& with, int maximum) {
  Text result;
  size_t at = 0;
  // A negative maximum means no limit and 0 copies the text unchanged. The search goes on behind
  // the match in the original text, so inserted text is never searched. The pattern must not be
  // empty: it would match at the same place again and again.
  for (int done = 0; maximum < 0 || done < maximum; ++done) {
    const size_t match = text.find(find, at);
    if (match == Text::npos) break;
    result += text.substr(at, match - at) + with;
    at = match + find.size();
  }
  return result + text.substr(at);
}

std::vector<Text> RefTokens(const Text& text, const Text& delimiters, bool keepEmpty) {
  // Starting with one token makes a text without delimiters a single token, and makes "a,,b" give
  // "a", "" and "b". An empty text also gives one empty token here, while ZYRString counts none,
  // so the token test handles that case apart.
  std::vector<Text> tokens(1);
  for (char32_t c : text) {
    if (delimiters.find(c) == Text::npos) {
      tokens.back() += c;
    } else {
      tokens.emplace_back();
    }
  }
  if (!keepEmpty) std::erase_if(tokens, [](const Text& t) { return t.empty(); });
  return tokens;
}

// One- to four-byte characters: letters in both cases, a comma, and characters that fold to
// several code points or to ASCII.
constexpr char32_t kAlphabet[] = {
    U'a', U'A', U'b', U'B', U's', U',', U'é', U'É', U'ß', U'ẞ', U'ſ', U'€', U'\u212A' /* Kelvin */,
    U'k', U'\uFB00' /* ff */, U'f', U'\U00010400', U'\U00010428'};

// googletest builds a new fixture for each test, so each test starts from the same fixed seed and
// a failure can be repeated by running that test alone. Adding or moving a draw changes all later
// texts of the test.
class ReferenceSearch : public testing::Test {
 protected:
  Text RandomText(size_t maxLength) {
    // The length includes both bounds, so empty texts occur as well.
    Text text(std::uniform_int_distribution<size_t>(0, maxLength)(random), U' ');
    for (char32_t& c : text) c = kAlphabet[Pick(std::size(kAlphabet))];
    return text;
  }

  // Mostly a piece of the text, so that exact matches occur, else random characters.
  Text RandomPattern(const Text& text) {
    // Two of three patterns are cut from the text. The check for an empty text must come first,
    // because Pick(0) has no valid range.
    if (!text.empty() && Pick(3)) {
      const size_t at = Pick(text.size());
      // The piece has one to four characters and stops at the end of the text. As at is below the
      // size, Pick gets at least 1 here.
      return text.substr(at, 1 + Pick(std::min<size_t>(4, text.size() - at)));
    }
    // The added character keeps the pattern from being empty, which RefReplace and the uses of
    // pattern[0] rely on.
    return RandomText(3) + kAlphabet[Pick(std::size(kAlphabet))];
  }

  // Gives -2 up to size + 1, so that starts before the text, at its end and past it all occur. For
  // five characters that is -2 to 6.
  int RandomStart(const Text& text) { return int(Pick(text.size() + 4)) - 2; }

  // The count must be at least 1: for 0, count - 1 wraps to the largest size_t and the result
  // would be useless as an index.
  size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }

  std::mt19937 random{20240611};
};

TEST_F(ReferenceSearch, MembersFindAndCountLikeTheReference) {
  for (int round = 0; round < 400; ++round) {
    const Text text = RandomText(120);
    const std::string bytes = Utf8(text);
    // One string serves all twelve queries of a round, so a position cached by one search is the
    // starting point of the next. A new string for each query would hide a stale one.
    ZYRString s(bytes.c_str());
    for (int query = 0; query < 12; ++query) {
      const Text pattern = RandomPattern(text);
      const std::string find = Utf8(pattern);
      const int start = RandomStart(text);
      SCOPED_TRACE(bytes + " | " + find + " | start " + std::to_string(start));
      for (bool ignoreCase : {false, true}) {
        SCOPED_TRACE(ignoreCase ? "ignoring case" : "exact");
        EXPECT_EQ(s.FindStr(find.c_str(), ignoreCase, start),
                  RefFind(text, pattern, ignoreCase, start));
        EXPECT_EQ(s.RevFindStr(find.c_str(), ignoreCase, start),
                  RefRevFind(text, pattern, ignoreCase, start));
        EXPECT_EQ(s.CountStr(find.c_str(), ignoreCase, start),
                  RefCount(text, pattern, ignoreCase, start));
      }
      // The single-character members take no start or case flag. They are held against exact
      // searches over the whole text, forward from 0 and backward from the end.
      const char32_t c = pattern[0];
      EXPECT_EQ(s.Find(c), RefFind(text, Text(1, c), false, 0));
      EXPECT_EQ(s.RevFind(c), RefRevFind(text, Text(1, c), false, -1));
      EXPECT_EQ(s.CountChars(c), RefCount(text, Text(1, c), false, 0));
    }
  }
}

TEST_F(ReferenceSearch, CommandsUseOneBasedPositions) {
  for (int round = 0; round < 300; ++round) {
    const Text text = RandomText(60);
    const std::string bytes = Utf8(text);
    const Text pattern = RandomPattern(text);
    const std::string find = Utf8(pattern);
    // The reference gets start - 1, so 1 means the first character, and 0 or less the whole text
    // in either direction. Adding 1 to its result turns -1 for not found into 0.
    const int start = RandomStart(text);  // 1-based here
    SCOPED_TRACE(bytes + " | " + find + " | start " + std::to_string(start));
    const char* t = bytes.c_str();
    const char* f = find.c_str();
    // Without the last two arguments the commands ignore case and search the whole text, as the
    // reference calls with true show.
    EXPECT_EQ(FindString(t, f), RefFind(text, pattern, true, 0) + 1);
    EXPECT_EQ(FindStringReverse(t, f), RefRevFind(text, pattern, true, -1) + 1);
    EXPECT_EQ(FindStringCount(t, f), int(RefCount(text, pattern, true, 0)));
    for (int ignoreCase : {0, 1}) {
      EXPECT_EQ(FindString(t, f, ignoreCase, start),
                RefFind(text, pattern, ignoreCase, start - 1) + 1);
      EXPECT_EQ(FindStringReverse(t, f, ignoreCase, start),
                RefRevFind(text, pattern, ignoreCase, start - 1) + 1);
      EXPECT_EQ(FindStringCount(t, f, ignoreCase, start),
                int(RefCount(text, pattern, ignoreCase, start - 1)));
    }
  }
}

TEST_F(ReferenceSearch, ReplacingMatchesTheReference) {
  for (int round = 0; round < 400; ++round) {
    const Text text = RandomText(80);
    const Text find = RandomPattern(text);
    const Text with = RandomText(4);
    // Gives -1 to 3: replace all, none, or only the first few.
    const int maximum = int(Pick(5)) - 1;
    const std::string bytes = Utf8(text);
    SCOPED_TRACE(bytes + " | " + Utf8(find) + " | " + Utf8(with) + " | " + std::to_string(maximum));
    const Text expected = RefReplace(text, find, with, maximum);

    ZYRString s(bytes.c_str());
    s.CharAt(uint32_t(text.size() / 2));  // a cached position that the replacement moves
    s.ReplaceStr(Utf8(find).c_str(), Utf8(with).c_str(), maximum);
    EXPECT_EQ(s.GetStr(), Utf8(expected));
    EXPECT_EQ(s.GetLength(), expected.size());
    // Reading every index in order finds a cached position that still belongs to the old text,
    // which the comparison of the whole text can't show.
    for (uint32_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s.CharAt(i), uint32_t(expected[i]));
    EXPECT_EQ(Take(ReplaceString(bytes.c_str(), Utf8(find).c_str(), Utf8(with).c_str(), maximum)),
              Utf8(expected));

    // One character by another.
    const char32_t from = find[0];
    // The replacement text may be empty, so '€' takes its place. The two characters often differ
    // in byte length: 'a' to '€' adds two bytes at each place, which moves all later characters.
    const char32_t to = with.empty() ? U'€' : with[0];
    Text replaced = text;
    std::replace(replaced.begin(), replaced.end(), from, to);
    ZYRString t(bytes.c_str());
    t.CharAt(uint32_t(text.size() / 2));
    t.Replace(from, to);
    EXPECT_EQ(t.GetStr(), Utf8(replaced));
    for (uint32_t i = 0; i < replaced.size(); ++i) EXPECT_EQ(t.CharAt(i), uint32_t(replaced[i]));
  }
}

TEST_F(ReferenceSearch, TokensMatchTheReference) {
  for (int round = 0; round < 400; ++round) {
    const Text text = RandomText(40);
    // The set holds one to three characters, perhaps with repeats, and is never empty, since no
    // delimiters at all would mean the whole string as one token.
    const Text delimiters = RandomText(2) + kAlphabet[Pick(std::size(kAlphabet))];
    const std::string bytes = Utf8(text);
    const std::string set = Utf8(delimiters);
    SCOPED_TRACE(bytes + " | " + set);
    const ZYRString s(bytes.c_str());
    const std::vector<Text> tokens = RefTokens(text, delimiters, false);
    // The single-delimiter functions keep empty tokens, so they get their own reference list,
    // split at the first character of the set alone.
    const std::vector<Text> pieces = RefTokens(text, delimiters.substr(0, 1), true);
    const bool empty = text.empty();  // an empty string holds no tokens at all, not even one

    EXPECT_EQ(s.CountTokens(set.c_str()), empty ? 0 : tokens.size());
    EXPECT_EQ(s.CountTokensByChar(int(delimiters[0])), empty ? 0 : pieces.size());
    EXPECT_EQ(CountStringTokens(bytes.c_str(), set.c_str()), int(s.CountTokens(set.c_str())));
    // This command is given the whole set, but only its first character counts as the delimiter.
    EXPECT_EQ(CountStringTokens2(bytes.c_str(), set.c_str()),
              int(s.CountTokensByChar(int(delimiters[0]))));
    // The loop runs one step past the last token, where the command must give an empty text. Token
    // numbers start at 1, hence k + 1.
    for (size_t k = 0; k <= tokens.size() && !empty; ++k) {
      const std::string expected = k < tokens.size() ? Utf8(tokens[k]) : "";
      EXPECT_EQ(Take(GetStringToken(bytes.c_str(), set.c_str(), int(k) + 1)), expected);
    }
    for (size_t k = 0; k <= pieces.size() && !empty; ++k) {
      const std::string expected = k < pieces.size() ? Utf8(pieces[k]) : "";
      EXPECT_EQ(Take(GetStringToken2(bytes.c_str(), set.c_str(), int(k) + 1)), expected);
    }

    // The call hands over an array that the caller releases with delete[]. For an empty text the
    // pointer is null, which delete[] accepts.
    ZYRString* split = nullptr;
    const uint32_t count = s.SplitTokensByChar(int(delimiters[0]), split);
    ASSERT_EQ(count, empty ? 0 : pieces.size());
    for (uint32_t k = 0; k < count; ++k) {
      EXPECT_EQ(split[k].GetStr(), Utf8(pieces[k]));
      EXPECT_EQ(split[k].GetLength(), pieces[k].size());
    }
    delete[] split;
  }
}

// Fixed cases, 0-based.
struct FindCase {
  const char* text;
  const char* find;
  int ignoreCase;
  // One start serves three calls: FindStr and CountStr begin there and go forward, RevFindStr goes
  // backward from it. In "abcabc" with 'B' and start 2 they give index 4, one occurrence and index
  // 1.
  int start;
  int first;
  int last;
  uint32_t count;
};

TEST(ZYRStringSearch, FindStrRevFindStrAndCountStr) {
  const FindCase cases[] = {
      {"abc", "abc", 0, 0, 0, 0, 1},
      {"ab", "abc", 0, 0, -1, -1, 0},
      {"aaaa", "aa", 0, -1, 0, 2, 3},
      {"abcabc", "b", 0, -1, 1, 4, 2},
      {"abcabc", "B", 1, 2, 4, 1, 1},
      {"abcabc", "B", 0, 0, -1, -1, 0},
      {"abcabc", "c", 0, 6, -1, 5, 0},  // start past the end: not found, counted or reversed
      {"", "a", 0, 0, -1, -1, 0},
      {"abc", "", 0, 0, -1, -1, 0},
      {"abc", nullptr, 0, 0, -1, -1, 0},
      {"€a€a", "a", 0, 2, 3, 1, 1},
      {"Straße", "SS", 1, -1, 4, 4, 1},
      {"Straße", "ss", 0, 0, -1, -1, 0},
      {"xßx", "s", 1, -1, 1, 1, 2},  // the folding 'ss' holds two
      {"caf\xE9 caf\xE9", "\xE9", 0, -1, 3, 8, 2},  // both converted from Windows-1252
  };
  for (const FindCase& c : cases) {
    // A null pattern must be replaced in the trace, because std::string can't be built from a null
    // pointer.
    SCOPED_TRACE(std::string(c.text) + " | " + (c.find ? c.find : "null"));
    ZYRString s(c.text);
    EXPECT_EQ(s.FindStr(c.find, c.ignoreCase, c.start), c.first);
    EXPECT_EQ(s.RevFindStr(c.find, c.ignoreCase, c.start), c.last);
    EXPECT_EQ(s.CountStr(c.find, c.ignoreCase, c.start), c.count);
  }
}

TEST(ZYRStringSearch, CharactersOutsideAStringsRangeAreNeverFound) {
  const ZYRString ascii("ABC");
  const ZYRString latin("ABCé");
  // 0x141 cut to one byte would be 0x41, the 'A' that both strings hold. 0 would match the
  // terminator, and the last two lie above U+10FFFF.
  for (uint32_t code : {0x141u, 0u, 0x110000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(ascii.Find(code), -1) << code;
    EXPECT_EQ(ascii.RevFind(code), -1) << code;
    EXPECT_EQ(latin.Find(code), -1) << code;
    EXPECT_EQ(latin.CountChars(code), 0u) << code;
  }
  // An empty string has no last character to start from, and the next line has no buffer either.
  EXPECT_EQ(ZYRString("").RevFind('a'), -1);
  EXPECT_EQ(ZYRString().CountChars('a'), 0u);
}

TEST(ZYRStringSearch, MalformedCharactersMatchNothing) {
  ZYRString s;
  // SetStrUTF8 keeps the malformed bytes: an encoded surrogate U+D800 and an overlong 0.
  s.SetStrUTF8("a\xED\xA0\x80" "b\xC0\x80");
  EXPECT_EQ(s.Find(0xD800), -1);
  // The three surrogate bytes count as one character, so 'b' has index 2.
  EXPECT_EQ(s.Find('b'), 2);
  // Reading a malformed character gives U+FFFD, but searching for U+FFFD must not find one.
  EXPECT_EQ(s.CountChars(0xFFFD), 0u);
  EXPECT_EQ(s.CountTokensByChar(0xD800), 1u);
  EXPECT_EQ(s.CountStr("ab", 1, 0), 1u);  // the folded copy drops the surrogate
}

TEST(ZYRStringSearch, IgnoringCaseTheWholePatternMustMatch) {
  // 'ß' folds to 'ss' and 'ﬃ' to 'ffi': one character of the text is not enough.
  EXPECT_EQ(ZYRString("sx").FindStr("ß", 1, 0), -1);
  // The match works the other way round too: two characters of the text can meet one of the
  // pattern.
  EXPECT_EQ(ZYRString("ssx").FindStr("ß", 1, 0), 0);
  EXPECT_EQ(ZYRString("of").FindStr("ﬃ", 1, 0), -1);
  EXPECT_EQ(ZYRString("of").RevFindStr("ﬃ", 1, -1), -1);
  EXPECT_EQ(ZYRString("OFFICE").FindStr("ﬃ", 1, 0), 1);
}

struct TokenCase {
  const char* text;
  const char* delimiters;
  uint32_t count;
  // Token numbers start at 1, and lower ones such as -4 give the first token.
  int token;
  const char* got;  // null: the out string stays unchanged
};

TEST(ZYRStringTokens, DelimiterSetsSkipEmptyTokens) {
  const TokenCase cases[] = {
      {"a,,b", ",", 2, 2, "b"},
      {",a;b,", ",;", 2, 1, "a"},
      {"a,,b", ",", 2, 3, nullptr},
      {"a,b", nullptr, 1, 5, "a,b"},  // no delimiters: the whole string, whatever the number
      {"a,b", "", 1, 2, "a,b"},
      {"a,b", ",", 2, -4, "a"},
      {"", ",", 0, 1, nullptr},
      {",,", ",", 0, 1, nullptr},
      {"x€y€€z", "€", 3, 3, "z"},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " | " + (c.delimiters ? c.delimiters : "null"));
    const ZYRString s(c.text);
    EXPECT_EQ(s.CountTokens(c.delimiters), c.count);
    ZYRString out("unchanged");
    // The result is the size of the token, and 0 when there is none. The start text "unchanged"
    // tells a string left alone from one that was set to empty.
    EXPECT_EQ(s.GetToken(c.delimiters, c.token, out), c.got ? std::string(c.got).size() : 0u);
    EXPECT_STREQ(out.GetStr(), c.got ? c.got : "unchanged");
  }
}

struct TokenByCharCase {
  const char* text;
  int delimiter;
  uint32_t count;
  int token;
  // Never null here, unlike in TokenCase: a number past the last token sets the out string to
  // empty, and only an empty source text leaves it unchanged.
  const char* got;
};

TEST(ZYRStringTokens, OneDelimiterCountsEmptyTokens) {
  const TokenByCharCase cases[] = {
      {"a,,b", ',', 3, 2, ""},
      {"a,,b", ',', 3, 3, "b"},
      {"a,,b", ',', 3, 4, ""},  // past the last token: empty
      {"a,", ',', 2, 2, ""},
      {"a,b", 0, 1, 2, "a,b"},  // no delimiter: the whole string
      {"a,b", -1, 1, 1, "a,b"},
      {"", ',', 0, 1, "unchanged"},
  };
  for (const TokenByCharCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " | " + std::to_string(c.delimiter));
    const ZYRString s(c.text);
    EXPECT_EQ(s.CountTokensByChar(c.delimiter), c.count);
    ZYRString out("unchanged");
    s.GetTokenByChar(c.delimiter, c.token, out);
    EXPECT_STREQ(out.GetStr(), c.got);
  }
}

TEST(ZYRStringTokens, SplitGivesEveryTokenOrOneCopy) {
  struct Case {
    const char* text;
    int delimiter;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a,,b", ',', {"a", "", "b"}},
      {"abc", ',', {"abc"}},
      {"abc", 0, {"abc"}},
      {",", ',', {"", ""}},
      {"", ',', {}},
  };
  for (const Case& c : cases) {
    ZYRString unchanged;
    // The pointer starts at a real string, so the null check for a count of 0 passes only if the
    // call itself clears it.
    ZYRString* tokens = &unchanged;
    const uint32_t count = ZYRString(c.text).SplitTokensByChar(c.delimiter, tokens);
    ASSERT_EQ(count, c.tokens.size()) << c.text;
    if (count == 0) {
      EXPECT_EQ(tokens, nullptr);
      continue;
    }
    // The split string was a temporary and is already gone, so the tokens must hold their own
    // text.
    for (uint32_t k = 0; k < count; ++k) EXPECT_EQ(tokens[k].GetStr(), c.tokens[k]) << c.text;
    delete[] tokens;
  }
}

TEST(ZYRStringTokens, GetTokenCopyIsAHeapText) {
  const ZYRString s("a b  c");
  // The two spaces before 'c' make no empty token, so 'c' is number 3.
  EXPECT_EQ(Take(s.GetTokenCopy(" ", 3)), "c");
  EXPECT_EQ(Take(s.GetTokenCopy(" ", 4)), "");
}

}  // namespace
}  // namespace zyr
