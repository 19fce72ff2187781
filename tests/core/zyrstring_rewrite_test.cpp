// ZYRString whole-text rewrites: printf-style formatting, backslash escapes and the XOR scramble.
#include "core/zyrstring.h"
#include "core/zyrstring_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zyr {
namespace {

using stringtest::Bytes;

TEST(ZYRStringFormat, ReplacesTheTextWithTheFormattedResult) {
  ZYRString s("previous text");
  // Every call here reuses one string, so a leftover tail or an old count would show.
  s.Format("n=%d", 5);
  EXPECT_STREQ(s.GetStr(), "n=5");
  EXPECT_EQ(s.GetLength(), 3u);
  EXPECT_EQ(s.GetNumBytes(), 3u);

  // 2.25 is exact in binary and the tie rounds to 2.2, zero-padded to width five. The result has
  // ten characters but eleven bytes.
  s.Format("%s-%05.1f-%X", "\xC3\xA9", 2.25, 255u);
  EXPECT_STREQ(s.GetStr(), "\xC3\xA9-002.2-FF");
  EXPECT_EQ(s.GetLength(), 10u);

  // 499 zeros and the 7 at index 499 show that a long result isn't cut.
  s.Format("%0500d", 7);
  EXPECT_EQ(s.GetNumBytes(), 500u);
  EXPECT_EQ(s.ByteAt(499), '7');
}

TEST(ZYRStringFormat, ConvertsTheFormatButNotTheArguments) {
  ZYRString s;
  s.Format("caf\xE9 %d", 1);
  EXPECT_STREQ(s.GetStr(), "caf\xC3\xA9 1");
  // An argument goes in byte by byte, so a lone 0xE9 stays malformed and CharAt reads it as
  // U+FFFD.
  s.Format("x%s", "\xE9\xE9");
  EXPECT_EQ(Bytes(s), "x\xE9\xE9");
  EXPECT_EQ(s.CharAt(1), 0xFFFDu);
}

TEST(ZYRStringFormat, NullFormatChangesNothingAndAFailureEmpties) {
  ZYRString s("kept");
  s.Format(nullptr);
  EXPECT_STREQ(s.GetStr(), "kept");
  // In the C locale a wide character outside ASCII cannot be written.
  s.Format("%ls", L"\u00E9");
  // A null format keeps the text, but a failed conversion leaves an empty string with both counts
  // at zero.
  EXPECT_STREQ(s.GetStr(), "");
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(s.GetNumBytes(), 0u);
}

TEST(ZYRStringUnescape, ResolvesBackslashEscapes) {
  struct Case {
    const char* text;
    std::string result;
    uint32_t chars;
  };
  const Case cases[] = {
      {"a\\nb", "a\nb", 3},
      {"\\\"\\/\\\\\\b\\f\\n\\r\\t", "\"/\\\b\f\n\r\t", 8},
      {"\\u0041", "u0041", 5},
      {"ab\\", "ab", 2},
      {"\\\\n", "\\n", 2},
      {"\xC3\xA9\\\xC3\xA9\\x", "\xC3\xA9\xC3\xA9x", 3},
      {"plain", "plain", 5},
      {"\\", "", 0},
  };
  for (const Case& c : cases) {
    ZYRString s(c.text);
    s.Unescape();
    EXPECT_EQ(Bytes(s), c.result) << c.text;
    EXPECT_EQ(s.GetLength(), c.chars) << c.text;
  }
  ZYRString none;
  none.Unescape();
  EXPECT_EQ(none.GetNumBytes(), 0u);
}

TEST(ZYRStringXOR, AppliedTwiceRestoresTheText) {
  const char* texts[] = {"hello", "a\u00F1b\u20AC\U0001F600", "\x01\x7F", ""};
  // Key 'h' would turn the first byte of "hello" into 0 under a plain XOR, and keys from 0x80 up
  // would break ASCII as UTF-8. The checks below require that neither happens.
  const char keys[] = {0, 1, 'h', 0x55, 0x7F, char(0x80), char(0xFF)};
  for (const char* text : texts) {
    for (char key : keys) {
      ZYRString s(text);
      s.XOR(key);
      uint32_t chars = 0;
      EXPECT_EQ(s.GetNumBytes(), std::string(text).size());
      EXPECT_EQ(std::string(s.GetStr()).size(), s.GetNumBytes()) << "no 0 byte";
      EXPECT_TRUE(ZYRString::IsUTF8(s.GetStr(), &chars));
      EXPECT_EQ(chars, s.GetLength());
      s.XOR(key);
      EXPECT_STREQ(s.GetStr(), text) << int(key);
    }
  }
}

}  // namespace
}  // namespace zyr
