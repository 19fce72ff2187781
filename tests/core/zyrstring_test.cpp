// ZYRString storage and the character-index cache: Windows-1252 conversion on entry, the size
// limit, the buffer and empty-text rules, assignment from its own text, conversion to numbers,
// and reading by character index through the 16-bit cached position.
#include "core/zyrstring.h"
#include "core/zyrstring_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace zyr {

struct ZYRStringPeer {
  static uint32_t BufferSize(const ZYRString& s) { return s.m_iBufferSize; }
  static bool HasBuffer(const ZYRString& s) { return s.m_pData != nullptr; }
  static uint32_t CacheIndex(const ZYRString& s) { return s.m_iCacheIndex; }
  static uint32_t CacheOffset(const ZYRString& s) { return s.m_iCacheOffset; }
};

namespace {

using Peer = ZYRStringPeer;

using stringtest::Bytes;

struct ConversionCase {
  std::string in;
  std::string out;
  uint32_t chars;
};

TEST(ZYRStringStorage, TextThatIsNotUTF8IsReadAsWindows1252) {
  const ConversionCase cases[] = {
      {"caf\xE9", "caf\xC3\xA9", 4},
      {"\x80", "\xE2\x82\xAC", 1},
      {"\x81", "?", 1},
      {"\x8D", "?", 1},
      {"\x8F", "?", 1},
      {"\x90", "?", 1},
      {"\x9D", "?", 1},
      {"\x8A\x99\x9F", "\xC5\xA0\xE2\x84\xA2\xC5\xB8", 3},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF", 2},
      // One bad byte makes the whole text Windows-1252, valid sequences included.
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9", 3},
      {"\xF8", "\xC3\xB8", 1},
      // Validation is structural: overlong forms and surrogates stay as they are.
      {"\xC0\x80", "\xC0\x80", 1},
      {"\xED\xA0\x80", "\xED\xA0\x80", 1},
      {"\xE2\x82\xAC", "\xE2\x82\xAC", 1},
  };
  for (const ConversionCase& c : cases) {
    ZYRString s;
    s.SetStr(c.in.c_str());
    EXPECT_EQ(Bytes(s), c.out) << c.in;
    EXPECT_EQ(s.GetLength(), c.chars) << c.in;
    EXPECT_EQ(s.GetNumBytes(), c.out.size()) << c.in;
  }
}

TEST(ZYRStringStorage, EveryValidatedEntryConverts) {
  const char* latin = "caf\xE9";
  ZYRString constructed(latin);
  ZYRString hinted(latin, 20);
  ZYRString assignedN, appended, appendedN, prepended;
  assignedN.SetStrN(latin, 10);
  appended.Append(latin);
  appendedN.AppendN(latin, 4);
  prepended.Prepend(latin);
  for (const ZYRString* s :
       {&constructed, &hinted, &assignedN, &appended, &appendedN, &prepended}) {
    EXPECT_STREQ(s->GetStr(), "caf\xC3\xA9");
    EXPECT_EQ(s->GetLength(), 4u);
    EXPECT_EQ(s->GetNumBytes(), 5u);
  }
}

TEST(ZYRStringStorage, TextLongerThanTheLimitLeavesAnEmptyString) {
  std::string text(ZYRString::kMaxBytes + 1, 'a');
  ZYRString s("previous");
  s.SetStr(text.c_str());
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(s.GetNumBytes(), 0u);
  EXPECT_STREQ(s.GetStr(), "");

  s.SetStrUTF8(text.c_str());
  EXPECT_EQ(s.GetNumBytes(), 0u);

  text.pop_back();
  s.SetStr(text.c_str());
  EXPECT_EQ(s.GetNumBytes(), ZYRString::kMaxBytes);
  EXPECT_EQ(s.GetLength(), ZYRString::kMaxBytes);
}

// Conversion can triple a text: the limit holds for what is stored, not only for what came in.
TEST(ZYRStringStorage, TextThatConvertsPastTheLimitLeavesAnEmptyString) {
  const std::string text(ZYRString::kMaxBytes / 3 + 1, '\x80');
  ZYRString s;
  s.SetStr(text.c_str());
  EXPECT_EQ(s.GetNumBytes(), 0u);
  s.SetStrN(text.c_str(), uint32_t(text.size()));
  EXPECT_EQ(s.GetNumBytes(), 0u);
}

TEST(ZYRStringStorage, NullFreesTheBufferAndEmptyTextKeepsOne) {
  ZYRString s("text");
  s.SetStr("");
  EXPECT_TRUE(Peer::HasBuffer(s));
  EXPECT_STREQ(s.GetStr(), "");
  s.SetStr(static_cast<const char*>(nullptr));
  EXPECT_FALSE(Peer::HasBuffer(s));
  EXPECT_STREQ(s.GetStr(), "");

  const std::pair<const char*, uint32_t> freeing[] = {{nullptr, 5}, {"", 5}, {"abc", 0}};
  for (const auto& [text, max] : freeing) {
    ZYRString n("text");
    n.SetStrN(text, max);
    EXPECT_FALSE(Peer::HasBuffer(n));
    EXPECT_EQ(n.GetNumBytes(), 0u);
  }
}

TEST(ZYRStringStorage, EmptyTextRuleKeepsASmallBuffer) {
  // {buffer size before, after}; a size hint of h makes a buffer of h + 1 bytes.
  const std::pair<uint32_t, uint32_t> cases[] = {{3, 4}, {4, 4}, {9, 9}, {10, 5}, {151, 75}};
  for (const auto& [before, after] : cases) {
    ZYRString s("ab", before - 1);
    ASSERT_EQ(Peer::BufferSize(s), before);
    s.SetStr("");
    EXPECT_EQ(Peer::BufferSize(s), after) << before;
    EXPECT_EQ(s.GetLength(), 0u);
  }
  ZYRString none;
  none.SetStr("");
  EXPECT_EQ(Peer::BufferSize(none), 4u);
}

TEST(ZYRStringStorage, BufferGrowsByHalfAndShrinksBelowAThird) {
  // {wanted bytes, buffer size after}, applied in order to one string.
  const std::pair<uint32_t, uint32_t> steps[] = {{0, 4},   {10, 15}, {5, 15}, {4, 7},  {4, 7},
                                                 {7, 10},  {100, 150}, {49, 75}, {3, 37}};
  ZYRString s;
  for (const auto& [wanted, size] : steps) {
    s.Reserve(wanted, false);
    EXPECT_EQ(Peer::BufferSize(s), size) << wanted;
  }
}

TEST(ZYRStringStorage, ReserveKeepsTheTextOnlyWhenAsked) {
  ZYRString kept("a\xE2\x82\xAC");
  kept.Reserve(200, true);
  EXPECT_STREQ(kept.GetStr(), "a\xE2\x82\xAC");
  EXPECT_EQ(kept.GetLength(), 2u);

  ZYRString dropped("a\xE2\x82\xAC");
  dropped.Reserve(200, false);
  EXPECT_STREQ(dropped.GetStr(), "");
  EXPECT_EQ(dropped.GetLength(), 0u);
  EXPECT_EQ(dropped.GetNumBytes(), 0u);
}

// Asking to keep the text in fewer bytes than it has must not cut or overrun it.
TEST(ZYRStringStorage, ReserveKeepingTheTextNeverMakesItsBufferTooSmall) {
  const std::string text(100, 'x');
  ZYRString s(text.c_str());
  s.Reserve(1, true);
  EXPECT_EQ(s.GetStr(), text);
  EXPECT_GT(Peer::BufferSize(s), text.size());
}

TEST(ZYRStringStorage, ClearTempKeepsTheBuffer) {
  ZYRString s("some text");
  const uint32_t size = Peer::BufferSize(s);
  s.ClearTemp();
  EXPECT_STREQ(s.GetStr(), "");
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(Peer::BufferSize(s), size);
}

TEST(ZYRStringStorage, SizeHintSetsTheBufferForValidText) {
  ZYRString hinted("abc", 10);
  EXPECT_EQ(Peer::BufferSize(hinted), 11u);
  ZYRString tooSmall("abcdef", 2);
  EXPECT_STREQ(tooSmall.GetStr(), "abcdef");
  EXPECT_EQ(Peer::BufferSize(tooSmall), 9u);
  ZYRString none(nullptr, 10);
  EXPECT_FALSE(Peer::HasBuffer(none));
}

// hint + 1 must not wrap around to a zero-byte buffer.
TEST(ZYRStringStorage, SizeHintAboveTheLimitIsIgnored) {
  ZYRString s("abc", UINT32_MAX);
  EXPECT_STREQ(s.GetStr(), "abc");
  EXPECT_EQ(s.GetNumBytes(), 3u);
}

TEST(ZYRStringStorage, SetStrNCopiesAtMostTheGivenBytes) {
  struct Case {
    const char* text;
    uint32_t max;
    std::string out;
    uint32_t chars;
  };
  const Case cases[] = {
      {"abcdef", 3, "abc", 3},
      {"ab", 10, "ab", 2},
      {"\xC3\xA9x", 2, "\xC3\xA9", 1},
      // A cut inside a sequence makes the whole copy Windows-1252.
      {"a\xC3\xA9", 2, "a\xC3\x83", 2},
      // Only a text that really exceeds the limit is refused.
      {"abc", 200000000, "abc", 3},
  };
  for (const Case& c : cases) {
    ZYRString s;
    s.SetStrN(c.text, c.max);
    EXPECT_EQ(Bytes(s), c.out) << c.text;
    EXPECT_EQ(s.GetLength(), c.chars) << c.text;
  }
}

TEST(ZYRStringStorage, SetStrUTF8TakesTheBytesAsGiven) {
  ZYRString s;
  s.SetStrUTF8("a\xE2\x82\xAC");
  EXPECT_EQ(s.GetLength(), 2u);
  s.SetStrUTF8("a\xE9\xE9");
  EXPECT_EQ(Bytes(s), "a\xE9\xE9");
  EXPECT_EQ(s.GetLength(), 2u);
  EXPECT_EQ(s.CharAt(1), 0xFFFDu);
}

// The argument may be a part of the string's own text, also when the buffer shrinks.
TEST(ZYRStringStorage, AssigningAPartOfItselfWorks) {
  ZYRString path("/folder/file");
  path.SetStr(path.GetStr() + 1);
  EXPECT_STREQ(path.GetStr(), "folder/file");

  const std::string text = std::string(90, 'x') + "0123456789";
  ZYRString shrinking(text.c_str());
  shrinking.Reserve(100, true);
  shrinking.SetStr(shrinking.GetStr() + 90);
  EXPECT_STREQ(shrinking.GetStr(), "0123456789");
  EXPECT_EQ(shrinking.GetLength(), 10u);

  ZYRString cut("abcdef");
  cut.SetStrN(cut.GetStr() + 2, 2);
  EXPECT_STREQ(cut.GetStr(), "cd");
}

TEST(ZYRStringStorage, CopiesAreIndependent) {
  ZYRString original("a\xC3\xB1" "b");
  original.CharAt(1);
  ZYRString copy(original);
  original.SetStr("other");
  EXPECT_STREQ(copy.GetStr(), "a\xC3\xB1" "b");
  EXPECT_EQ(copy.GetLength(), 3u);
  ZYRString empty;
  copy.SetStr(empty);
  EXPECT_FALSE(Peer::HasBuffer(copy));
}

// A borrowed text is read and edited where it stands and never freed; whatever needs more room
// moves it to a buffer of the string's own. Every edit gives the owned string's result.
TEST(ZYRStringStorage, BorrowedTextEditsLikeAnOwnedOne) {
  struct Case {
    const char* name;
    void (*edit)(ZYRString&);
  };
  const Case cases[] = {
      {"none", [](ZYRString&) {}},
      {"Append", [](ZYRString& s) { s.Append(" and more text"); }},
      {"AppendOwnText", [](ZYRString& s) { s.Append(s.GetStr() + 1); }},
      {"Prepend", [](ZYRString& s) { s.Prepend(">"); }},
      {"InsertCharAt", [](ZYRString& s) { s.InsertCharAt(2, 0x20AC); }},
      {"DeleteCharAt", [](ZYRString& s) { s.DeleteCharAt(1); }},
      {"Upper", [](ZYRString& s) { s.Upper(); }},
      {"ReplaceStr", [](ZYRString& s) { s.ReplaceStr("o", "[oo]", -1); }},
      {"Trunc", [](ZYRString& s) { s.Trunc(3); }},
      {"Unescape", [](ZYRString& s) { s.Unescape(); }},
      {"SetStrOwnPart", [](ZYRString& s) { s.SetStr(s.GetStr() + 2); }},
      {"SetStrEmpty", [](ZYRString& s) { s.SetStr(""); }},
      {"SetStrNull", [](ZYRString& s) { s.SetStr(static_cast<const char*>(nullptr)); }},
      {"ClearTemp", [](ZYRString& s) { s.ClearTemp(); }},
      {"Format", [](ZYRString& s) { s.Format("%d-%s", 7, "x"); }},
  };
  const char kText[] = "caf\xC3\xA9 \\n door";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> borrowed(kText, kText + sizeof kText);  // freed twice if the string freed it
    {
      ZYRString s;
      s.BorrowText(borrowed.data(), sizeof kText - 1, sizeof kText - 2);
      ZYRString owned(kText);
      EXPECT_EQ(s.GetLength(), owned.GetLength());
      c.edit(s);
      c.edit(owned);
      EXPECT_EQ(Bytes(s), Bytes(owned));
      EXPECT_EQ(s.GetLength(), owned.GetLength());
      s.Append("!");
      owned.Append("!");
      EXPECT_EQ(Bytes(s), Bytes(owned));
    }
  }
}

TEST(ZYRStringStorage, ConvertsToNumbers) {
  const std::pair<const char*, int> ints[] = {{"42", 42}, {"  -7x", -7}, {"", 0}, {"abc", 0},
                                              {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
  for (const auto& [text, value] : ints) EXPECT_EQ(ZYRString(text).ToInt(), value) << text;
  const std::pair<const char*, float> floats[] = {
      {"2.5", 2.5f}, {"1e3", 1000.0f}, {"", 0.0f}, {"x", 0.0f}};
  for (const auto& [text, value] : floats) EXPECT_EQ(ZYRString(text).ToFloat(), value) << text;
  ZYRString none;
  EXPECT_EQ(none.ToInt(), 0);
  EXPECT_EQ(none.ToFloat(), 0.0f);
}

// --- Reading by character index -------------------------------------------------------------

TEST(ZYRStringIndex, CharAtReadsCodePoints) {
  ZYRString s("a\xC3\xB1" "b");
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 'a'}, {1, 0xF1}, {2, 'b'}, {3, 0}, {UINT32_MAX, 0}};
  for (const auto& [index, code] : cases) {
    EXPECT_EQ(s.CharAt(index), code) << index;
    EXPECT_EQ(s.CharAtConst(index), code) << index;
  }
  ZYRString none;
  EXPECT_EQ(none.CharAt(0), 0u);
}

TEST(ZYRStringIndex, ByteAtGivesSignedBytes) {
  ZYRString s("a\xC3\xB1");
  EXPECT_EQ(s.ByteAt(0), 'a');
  EXPECT_EQ(s.ByteAt(1), -61);
  EXPECT_EQ(s.ByteAt(3), 0);
  EXPECT_EQ(ZYRString().ByteAt(0), 0);
}

TEST(ZYRStringIndex, OnlyTheCachingLookupStores) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\xC3\xA9";
  ZYRString s(text.c_str());
  EXPECT_EQ(s.FindByteOffset(50), 100u);
  EXPECT_EQ(Peer::CacheIndex(s), 0u);
  // {index, offset, cached afterwards}: only indexes 6 .. count - 6 are kept.
  const std::tuple<uint32_t, uint32_t, bool> cases[] = {
      {50, 100, true}, {5, 10, false},  {6, 12, true},
      {94, 188, true}, {95, 190, false}, {500, 198, false}};
  for (const auto& [index, offset, cached] : cases) {
    s.GetByteOffset(0);
    const uint32_t before = Peer::CacheIndex(s);
    EXPECT_EQ(s.GetByteOffset(index), offset) << index;
    EXPECT_EQ(Peer::CacheIndex(s), cached ? index : before) << index;
  }
}

// A long text of mixed 1- to 4-byte characters and its code points and character offsets.
struct LongText {
  std::string bytes;
  std::vector<uint32_t> codes;
  std::vector<uint32_t> offsets;
};

LongText MakeLongText(uint32_t chars, std::vector<uint32_t> pattern) {
  LongText t;
  for (uint32_t i = 0; i < chars; ++i) {
    const uint32_t code = pattern[i % pattern.size()];
    char encoded[4];
    t.offsets.push_back(uint32_t(t.bytes.size()));
    t.codes.push_back(code);
    t.bytes.append(encoded, ZYRString::EncodeUTF8Char(code, encoded));
  }
  return t;
}

void ExpectCacheTrue(const ZYRString& s, const LongText& t) {
  ASSERT_LE(Peer::CacheIndex(s), 65534u);
  EXPECT_EQ(Peer::CacheOffset(s), t.offsets[Peer::CacheIndex(s)]);
}

struct LongTextParam {
  const char* name;
  uint32_t chars;
  std::vector<uint32_t> pattern;  // repeated to the character count
};

void PrintTo(const LongTextParam& param, std::ostream* out) { *out << param.name; }

class ZYRStringLongIndex : public testing::TestWithParam<LongTextParam> {};

TEST_P(ZYRStringLongIndex, EveryCharacterReadsRightAndTheCacheStaysIn16Bits) {
  const uint32_t chars = GetParam().chars;
  const LongText t = MakeLongText(chars, GetParam().pattern);
  ASSERT_GT(t.bytes.size(), 65535u);
  ZYRString s(t.bytes.c_str());
  ASSERT_EQ(s.GetLength(), chars);
  for (uint32_t i = 0; i < chars; ++i) {
    ASSERT_EQ(s.CharAt(i), t.codes[i]) << i;
    ExpectCacheTrue(s, t);
  }
  // Jumps in both directions around the cached position.
  uint32_t index = 1;
  for (int n = 0; n < 2000; ++n) {
    index = (index * 7919 + 13) % chars;
    ASSERT_EQ(s.CharAt(index), t.codes[index]) << index;
    ASSERT_EQ(s.CharAtConst(chars - 1 - index), t.codes[chars - 1 - index]) << index;
    ExpectCacheTrue(s, t);
  }
}

// One accent in front of ASCII keeps offsets small, so the index limit 65,534 binds first.
std::vector<uint32_t> AccentThenAscii() {
  std::vector<uint32_t> codes(70000, 'x');
  codes[0] = 0xE9;
  return codes;
}

INSTANTIATE_TEST_SUITE_P(Texts, ZYRStringLongIndex,
                         testing::Values(
                             LongTextParam{"euros", 70000, {0x20AC}},
                             LongTextParam{"mixed", 30000, {'a', 0xE9, 0x20AC, 0x1F600}},
                             LongTextParam{"accent", 70000, AccentThenAscii()}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ZYRStringIndex, InsertAndDeleteStoreTheirPositionOnlyIn16Bits) {
  LongText t = MakeLongText(70000, {0x20AC});
  ZYRString s(t.bytes.c_str());
  // {index, cache index afterwards}: the pair is kept only when both values fit in 16 bits.
  const std::pair<uint32_t, uint32_t> cases[] = {
      {100, 100}, {30000, 0}, {21845, 21845}, {21846, 0}};
  for (const auto& [index, cached] : cases) {
    s.DeleteCharAt(index);
    EXPECT_EQ(Peer::CacheIndex(s), cached) << index;
    s.InsertCharAt(index, 0x20AC);
    EXPECT_EQ(Peer::CacheIndex(s), cached) << index;
    EXPECT_EQ(Peer::CacheOffset(s), cached * 3) << index;
  }
  EXPECT_EQ(s.GetStr(), t.bytes);
  for (uint32_t i = 0; i < 70000; i += 97) ASSERT_EQ(s.CharAt(i), 0x20ACu) << i;
}

}  // namespace
}  // namespace zyr
