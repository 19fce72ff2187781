// ZYRString appending, prepending, inserting and deleting: what each entry accepts, how it
// counts characters, appending a string to itself, the size limit, and insert/delete round trips.
#include "core/zyrstring.h"
#include "core/zyrstring_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace zyr {
namespace {

using stringtest::Bytes;

// Edits ZYRString objects through small lambdas or table values, then compares the UTF-8 bytes and
// the character count, since the two differ as soon as a character takes more than one byte. Tests
// with a table build a fresh string for each case. The limit test is the exception: it runs its
// cases on a single full string, where a change that got through would carry over to the next
// case.
struct AppendCase {
  const char* name;
  std::function<void(ZYRString&)> append;
  std::string result;  // appended to "x"
  uint32_t chars;
};

TEST(ZYRStringAppend, EachEntryAppendsWhatItAccepts) {
  // Bytes that are not valid UTF-8 are read as Windows-1252: a lone E9 becomes C3 A9. AppendN cuts
  // before it checks, so one byte of C3 A9 is a lone C3, which turns into C3 83. AppendUTF8 does
  // not check and keeps E9 E9, counted as one character. Refused values leave "x" with length 1.
  // The split literals keep a following "b" out of the hex escape.
  const AppendCase cases[] = {
      {"text", [](ZYRString& s) { s.Append("\xC3\xA9" "b"); }, "x\xC3\xA9" "b", 3},
      {"text 1252", [](ZYRString& s) { s.Append("\xE9"); }, "x\xC3\xA9", 2},
      {"null", [](ZYRString& s) { s.Append(static_cast<const char*>(nullptr)); }, "x", 1},
      {"string", [](ZYRString& s) { s.Append(ZYRString("\xE2\x82\xAC")); }, "x\xE2\x82\xAC", 2},
      {"empty string", [](ZYRString& s) { s.Append(ZYRString()); }, "x", 1},
      {"n bytes", [](ZYRString& s) { s.AppendN("abcdef", 3); }, "xabc", 4},
      {"n past the end", [](ZYRString& s) { s.AppendN("ab", 5); }, "xab", 3},
      {"n cuts a character", [](ZYRString& s) { s.AppendN("\xC3\xA9", 1); }, "x\xC3\x83", 2},
      {"n bytes 1252", [](ZYRString& s) { s.AppendN("\xE9xyz", 2); }, "x\xC3\xA9x", 3},
      {"n of 0", [](ZYRString& s) { s.AppendN("abc", 0); }, "x", 1},
      {"utf8 unvalidated", [](ZYRString& s) { s.AppendUTF8("\xE9\xE9"); }, "x\xE9\xE9", 2},
      {"ascii text", [](ZYRString& s) { s.AppendAscii("ab"); }, "xab", 3},
      {"ascii 127", [](ZYRString& s) { s.AppendAscii(127u); }, "x\x7F", 2},
      {"ascii 128", [](ZYRString& s) { s.AppendAscii(128u); }, "x", 1},
      {"ascii 0", [](ZYRString& s) { s.AppendAscii(0u); }, "x", 1},
      {"byte", [](ZYRString& s) { s.AppendByte('a'); }, "xa", 2},
      {"byte negative", [](ZYRString& s) { s.AppendByte('\xE9'); }, "x", 1},
      {"byte 0", [](ZYRString& s) { s.AppendByte(0); }, "x", 1},
      {"unicode", [](ZYRString& s) { s.AppendUnicode(0x10FFFF); }, "x\xF4\x8F\xBF\xBF", 2},
      {"unicode 0", [](ZYRString& s) { s.AppendUnicode(0); }, "x", 1},
      {"unicode too big", [](ZYRString& s) { s.AppendUnicode(0x110000); }, "x", 1},
      {"int", [](ZYRString& s) { s.AppendInt(INT_MIN); }, "x-2147483648", 12},
      {"uint", [](ZYRString& s) { s.AppendUInt(UINT_MAX); }, "x4294967295", 11},
      {"float", [](ZYRString& s) { s.AppendFloat(1.5f); }, "x1.500000", 9},
      {"prepend", [](ZYRString& s) { s.Prepend("\xC3\xA9"); }, "\xC3\xA9x", 2},
      {"prepend 1252", [](ZYRString& s) { s.Prepend("\x80"); }, "\xE2\x82\xACx", 2},
      {"prepend string", [](ZYRString& s) { s.Prepend(ZYRString("ab")); }, "abx", 3},
      {"prepend null", [](ZYRString& s) { s.Prepend(static_cast<const char*>(nullptr)); }, "x", 1},
  };
  for (const AppendCase& c : cases) {
    ZYRString s("x");
    c.append(s);
    EXPECT_EQ(Bytes(s), c.result) << c.name;
    EXPECT_EQ(s.GetLength(), c.chars) << c.name;
  }
}

TEST(ZYRStringAppend, AppendingToAStringWithoutBuffer) {
  ZYRString appended, prepended;
  appended.AppendUnicode(0xE9);
  prepended.Prepend("ab");
  EXPECT_STREQ(appended.GetStr(), "\xC3\xA9");
  EXPECT_STREQ(prepended.GetStr(), "ab");
  EXPECT_EQ(prepended.GetLength(), 2u);
}

TEST(ZYRStringAppend, AppendingAStringToItselfLeavesItUnchanged) {
  // An argument that points at the start of the string's own text counts as the string itself.
  // This holds for AppendN too, though 2 bytes are not the whole 3.
  const std::function<void(ZYRString&)> cases[] = {
      [](ZYRString& s) { s.Append(s); },
      [](ZYRString& s) { s.Append(s.GetStr()); },
      [](ZYRString& s) { s.AppendN(s.GetStr(), 2); },
      [](ZYRString& s) { s.Prepend(s); },
      [](ZYRString& s) { s.Prepend(s.GetStr()); },
  };
  for (const auto& appendToItself : cases) {
    ZYRString s("a\xC3\xA9");
    appendToItself(s);
    EXPECT_STREQ(s.GetStr(), "a\xC3\xA9");
    EXPECT_EQ(s.GetLength(), 2u);
  }
}

// A part of the string's own text stays readable while the buffer grows under it.
TEST(ZYRStringAppend, AppendingAPartOfItselfWorks) {
  ZYRString s("abc");
  // Adds "bc" to give "abcbc". Offset 3 is then "bc" again, giving 7 bytes, and offset 6 is the
  // last "c", which goes to the front for 8. Each pointer is taken anew, because an edit may move
  // the buffer.
  s.Append(s.GetStr() + 1);
  EXPECT_STREQ(s.GetStr(), "abcbc");
  s.AppendUTF8(s.GetStr() + 3);
  EXPECT_STREQ(s.GetStr(), "abcbcbc");
  s.Prepend(s.GetStr() + 6);
  EXPECT_STREQ(s.GetStr(), "cabcbcbc");
  EXPECT_EQ(s.GetLength(), 8u);
}

class ZYRStringAtLimit : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    full = new ZYRString;
    // The text is plain ASCII, so the limit in bytes is also the number of characters, which the
    // test relies on.
    full->SetStr(std::string(ZYRString::kMaxBytes, 'a').c_str());
  }
  static void TearDownTestSuite() { delete full; }
  static ZYRString* full;
};
ZYRString* ZYRStringAtLimit::full = nullptr;

TEST_F(ZYRStringAtLimit, NoAppendGrowsTheStringPastTheLimit) {
  ASSERT_EQ(full->GetNumBytes(), ZYRString::kMaxBytes);
  const ZYRString one("b");
  const std::function<void(ZYRString&)> cases[] = {
      [](ZYRString& s) { s.AppendByte('b'); },
      [](ZYRString& s) { s.AppendAscii(98u); },
      [](ZYRString& s) { s.AppendAscii("b"); },
      [](ZYRString& s) { s.Append("b"); },
      [&one](ZYRString& s) { s.Append(one); },
      [](ZYRString& s) { s.AppendN("b", 1); },
      [](ZYRString& s) { s.AppendUTF8("b"); },
      [](ZYRString& s) { s.AppendUnicode('b'); },
      [](ZYRString& s) { s.AppendInt(1); },
      [](ZYRString& s) { s.AppendUInt(1); },
      [](ZYRString& s) { s.AppendFloat(1); },
      [](ZYRString& s) { s.InsertCharAt(5, 'b'); },
      [](ZYRString& s) { s.Prepend("b"); },
      [&one](ZYRString& s) { s.Prepend(one); },
  };
  for (const auto& grow : cases) {
    grow(*full);
    EXPECT_EQ(full->GetNumBytes(), ZYRString::kMaxBytes);
    EXPECT_EQ(full->GetLength(), ZYRString::kMaxBytes);
  }
  // InsertCharAt at 5 must be refused before it moves or writes a byte.
  EXPECT_EQ(full->ByteAt(5), 'a');
}

TEST(ZYRStringInsert, InsertAndDeleteAreRoundTrips) {
  struct Case {
    const char* text;
    uint32_t index, code;
    std::string inserted;
    uint32_t chars, deleteAt;
  };
  // Indexes count characters. In the third row index 2 lies after the two-byte character, at byte
  // 3, and U+1F600 adds four bytes there. deleteAt is where the new character ended up, which for
  // an append is chars - 1, whatever index was passed.
  const Case cases[] = {
      {"ab", 1, 0xE9, "a\xC3\xA9" "b", 3, 1},
      {"ab", 0, 0x20AC, "\xE2\x82\xAC" "ab", 3, 0},
      {"a\xC3\xB1" "b", 2, 0x1F600, "a\xC3\xB1\xF0\x9F\x98\x80" "b", 4, 2},
      {"a\xC3\xB1" "b", 1, 'Z', "aZ\xC3\xB1" "b", 4, 1},
      // At or past the end, a negative index included, the character is appended.
      {"ab", 2, 'c', "abc", 3, 2},
      {"ab", uint32_t(-1), 0xE9, "ab\xC3\xA9", 3, 2},
      {"", 0, 0xE9, "\xC3\xA9", 1, 0},
  };
  for (const Case& c : cases) {
    ZYRString s(c.text);
    s.InsertCharAt(c.index, c.code);
    EXPECT_EQ(Bytes(s), c.inserted) << c.text << " " << c.index;
    EXPECT_EQ(s.GetLength(), c.chars);
    EXPECT_EQ(s.CharAt(c.deleteAt), c.code);
    s.DeleteCharAt(c.deleteAt);
    EXPECT_EQ(Bytes(s), c.text) << c.text << " " << c.index;
    EXPECT_EQ(s.GetLength(), c.chars - 1);
  }
}

TEST(ZYRStringInsert, RefusedInsertsAndDeletesChangeNothing) {
  // Code 0 and codes above 0x10FFFF are refused as characters. Index 3 is one past the last of
  // three characters, though the text has 4 bytes, so a check against the byte count would let it
  // through.
  const std::function<void(ZYRString&)> cases[] = {
      [](ZYRString& s) { s.InsertCharAt(1, 0); },
      [](ZYRString& s) { s.InsertCharAt(1, 0x110000); },
      [](ZYRString& s) { s.DeleteCharAt(3); },
      [](ZYRString& s) { s.DeleteCharAt(uint32_t(-1)); },
  };
  for (const auto& change : cases) {
    ZYRString s("a\xC3\xB1" "b");
    change(s);
    EXPECT_STREQ(s.GetStr(), "a\xC3\xB1" "b");
    EXPECT_EQ(s.GetLength(), 3u);
  }
  ZYRString none;
  none.DeleteCharAt(0);
  EXPECT_EQ(none.GetLength(), 0u);
}

// An edit before the cached position moves it: reading afterwards must not use the old one.
TEST(ZYRStringInsert, ReadingByIndexStaysRightAfterAnEditBeforeTheCachedPosition) {
  struct Case {
    uint32_t index;
    int insertCode;  // 0: delete at index instead
  };
  const Case cases[] = {{0, 'a'}, {3, 0x1F600}, {5, 0xE9}, {0, 0}, {2, 0}, {5, 0}};
  for (const Case& c : cases) {
    // Holds one element per character, so it serves as a plain model to compare each index with.
    std::u32string expected;
    ZYRString s;
    for (uint32_t i = 0; i < 20; ++i) {
      const char32_t code = i % 3 ? U'\u00E9' : U'\u20AC';
      s.AppendUnicode(code);
      expected += code;
    }
    // Caches the position of character 10, at byte 24: four characters of 3 bytes and six of 2
    // come before it. After 'a' goes in at index 0, character 10 is the old character 9 and starts
    // at byte 22, so the cached 24 would be wrong.
    s.CharAt(10);
    if (c.insertCode) {
      s.InsertCharAt(c.index, uint32_t(c.insertCode));
      expected.insert(expected.begin() + c.index, char32_t(c.insertCode));
    } else {
      s.DeleteCharAt(c.index);
      expected.erase(c.index, 1);
    }
    ASSERT_EQ(s.GetLength(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(s.CharAt(i), uint32_t(expected[i])) << c.index << " " << i;
  }
}

}  // namespace
}  // namespace zyr
