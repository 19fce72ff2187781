// ZYRString encodings: structural UTF-8 validation with byte and character limits, strict
// decoding, encoding, Windows-1252 conversion, packed sequences and lead-byte counting.
#include "core/zyrstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zyr {
namespace {

// The code value DecodeUTF8Char returns for a sequence it refuses; the length it reports alongside
// still differs by kind of error.
constexpr uint32_t kBad = ZYRString::kMalformed;
// Passed as a limit, this leaves the terminator or a bad sequence as the only things that end the
// scan.
constexpr uint32_t kAll = ZYRString::kUnlimited;

TEST(ZYRStringUTF8, ValidationIsStructuralAndHonoursItsLimits) {
  struct Case {
    const char* text;
    uint32_t maxBytes, maxChars;
    bool valid;
    // Characters accepted before the scan ended, also when the text is invalid: "a\xC3" fails but
    // still reports 1 for the 'a'.
    uint32_t chars;
  };
  const Case cases[] = {
      {"", kAll, kAll, true, 0},
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", kAll, kAll, true, 4},
      {"\xC0\x80", kAll, kAll, true, 1},          // overlong
      {"\xED\xA0\x80", kAll, kAll, true, 1},      // surrogate
      {"\xF7\xBF\xBF\xBF", kAll, kAll, true, 1},  // above U+10FFFF
      {"\x80", kAll, kAll, false, 0},
      {"a\xC3", kAll, kAll, false, 1},
      {"\xE2\x82" "a", kAll, kAll, false, 0},
      {"\xF8\x88\x80\x80\x80", kAll, kAll, false, 0},
      {"\xFF", kAll, kAll, false, 0},
      {"a\xC3\xA9", 1, kAll, true, 1},   // the byte limit reached exactly
      {"a\xC3\xA9", 2, kAll, false, 1},  // a character crossing it
      {"a\xC3\xA9", 3, kAll, true, 2},
      {"a\xFF", kAll, 1, true, 1},       // the character limit stops before the bad byte
      {nullptr, kAll, kAll, true, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the cases with 0 prove that the count is written even
    // for null text and for a bad first byte.
    uint32_t chars = 99;
    EXPECT_EQ(ZYRString::IsUTF8(c.text, &chars, c.maxBytes, c.maxChars), c.valid) << c.text;
    EXPECT_EQ(chars, c.chars) << c.text;
  }
}

// Unlike IsUTF8, the decoder checks the value as well as the shape. A lead byte that can begin no
// valid character is refused alone with length 1, while a complete sequence with a forbidden value
// reports its full length, as \xED\xA0\x80 does with 3. The length is at least 1 in every case,
// the terminator included.
TEST(ZYRStringUTF8, DecodingRefusesWhatValidationLetsThrough) {
  struct Case {
    const char* text;
    uint32_t code, bytes;
  };
  const Case cases[] = {
      {"A", 'A', 1},
      {"", 0, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", kBad, 1},
      {"\xC0\x80", kBad, 1},
      {"\xC1\xBF", kBad, 1},
      {"\xF5\x80\x80\x80", kBad, 1},
      {"\xFF", kBad, 1},
      {"\xE0\x9F\xBF", kBad, 3},      // below U+0800
      {"\xED\xA0\x80", kBad, 3},      // surrogate
      {"\xF0\x8F\xBF\xBF", kBad, 4},  // below U+10000
      {"\xF4\x90\x80\x80", kBad, 4},  // above U+10FFFF
      // A missing continuation byte: the length counts what came before the gap.
      {"\xE2\x82", kBad, 2},
      {"\xE2" "A", kBad, 1},
      {"\xF0\x9F\x98" "x", kBad, 3},
  };
  for (const Case& c : cases) {
    uint32_t bytes = 0;
    EXPECT_EQ(ZYRString::DecodeUTF8Char(c.text, bytes), c.code) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(ZYRStringUTF8, EncodingWritesOneToFourBytes) {
  // The values sit on the edges between lengths: 0x7FF is the last to fit two bytes and 0x800 the
  // first to need three. Past 0x10FFFF nothing is written and the returned length is 0.
  const std::pair<uint32_t, std::string> cases[] = {
      {0x41, "A"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD800, "\xED\xA0\x80"},  // surrogates are not refused
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, ""},
  };
  for (const auto& [code, bytes] : cases) {
    // Four bytes hold the longest sequence but no terminator, so the string below is built from
    // the returned length.
    char out[4];
    const uint32_t n = ZYRString::EncodeUTF8Char(code, out);
    EXPECT_EQ(std::string(out, n), bytes) << code;
  }
}

struct Converted {
  std::string text;
  uint32_t chars;
};

// The converted buffer belongs to the caller and is released with std::free, so the text is copied
// into the result first.
Converted Convert(const char* text, uint32_t maxBytes) {
  uint32_t bytes = 0, chars = 0;
  char* converted = ZYRString::ConvertToUTF8(text, maxBytes, bytes, chars);
  Converted result{std::string(converted, bytes), chars};
  std::free(converted);
  return result;
}

TEST(ZYRStringUTF8, Windows1252ConversionTakesEveryByteAsOneCharacter) {
  const std::pair<const char*, std::string> cases[] = {
      {"A\xE9", "A\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},
      {"\x81\x8D\x8F\x90\x9D", "?????"},
      {"\x82\x8C\x99\x9F", "\xE2\x80\x9A\xC5\x92\xE2\x84\xA2\xC5\xB8"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const auto& [text, utf8] : cases) {
    const Converted c = Convert(text, kAll);
    EXPECT_EQ(c.text, utf8) << text;
    // The character count equals the input's byte count, however wide the output: "\x80" is one
    // character stored in three bytes.
    EXPECT_EQ(c.chars, std::string(text).size()) << text;
  }
  // The limit counts input bytes, not output: two of the three \xE9 are read, and they become four
  // bytes.
  EXPECT_EQ(Convert("\xE9\xE9\xE9", 2).text, "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(Convert("\xE9\xE9\xE9", 2).chars, 2u);

  std::string everyByte;
  // Starts at 1 because a zero byte would end the text, which leaves 255 characters to count
  // below.
  for (int b = 1; b < 256; ++b) everyByte += char(b);
  const Converted all = Convert(everyByte.c_str(), kAll);
  uint32_t chars = 0;
  EXPECT_TRUE(ZYRString::IsUTF8(all.text.c_str(), &chars));
  EXPECT_EQ(chars, 255u);
}

TEST(ZYRStringUTF8, PackedSequencesDecodeOrGiveTheReplacementCharacter) {
  // A packed value holds the sequence's bytes with the lead byte highest, so 0xC3A9 stands for C3
  // A9 and gives 0xE9. The bytes must form exactly one character: 0x4141 is two letters and is
  // replaced.
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0x41, 0x41},       {0xC3A9, 0xE9},     {0xE282AC, 0x20AC}, {0xF09F9880, 0x1F600},
      {0xE9, 0xFFFD},     {0x80, 0xFFFD},     {0xC328, 0xFFFD},   {0x4141, 0xFFFD},
      {0xEDA080, 0xFFFD}, {0xC0AF, 0xFFFD},
  };
  for (const auto& [packed, code] : cases)
    EXPECT_EQ(ZYRString::DecodePackedUTF8(packed), code) << packed;
}

TEST(ZYRStringUTF8, LeadByteCountingNeverStepsPastTheTerminator) {
  // Bytes after the terminator must not be counted, whatever the last lead byte announces.
  const char truncated[] = {'a', '\xE0', 0, 'x', 'y', 0};
  // Each entry is {text, characters, bytes}. Continuation bytes are not checked here: \xF8 takes
  // the byte after it, so "\xF8" "ab" counts as two characters in three bytes. In truncated, \xE0
  // announces three bytes, but the count ends at the terminator with two.
  const std::tuple<const char*, uint32_t, uint32_t> counts[] = {
      {"a\xE2\x82\xAC" "b", 3, 5}, {"\xF8" "ab", 2, 3}, {truncated, 2, 2}, {nullptr, 0, 0}};
  for (const auto& [text, chars, bytes] : counts) {
    uint32_t n = 99;
    EXPECT_EQ(ZYRString::CountUTF8Chars(text, n), chars);
    EXPECT_EQ(n, bytes);
  }
  // Each entry is {text, characters asked for, bytes they span}. Asking for more than the text has
  // gives its whole length, as 10 of 3 characters gives 5.
  const std::tuple<const char*, uint32_t, uint32_t> widths[] = {
      {"a\xE2\x82\xAC" "b", 2, 4}, {"a\xE2\x82\xAC" "b", 10, 5},
      {truncated, 2, 2}, {"\xF8" "a", 1, 2}};
  for (const auto& [text, chars, bytes] : widths)
    EXPECT_EQ(ZYRString::CharsToBytes(text, chars), bytes);
}

}  // namespace
}  // namespace zyr
