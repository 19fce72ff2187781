// The QR encoder: how text is cut into mode segments, the version chosen, the mask chosen, and
// symbols that two QR readers (ZXing and zbarimg) decode back to the same bytes at every level
// and version.
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "images/qrencoder.h"
#include "support/temp_folder.h"

namespace {

// Encodes texts into packed bitmaps and checks them in two ways. Encode() returns the symbol's
// side in modules, or -1 on refusal, and leaves a record behind QRLastEncoding() with the
// segments, bit count, mask and mask scores; a test has to read it before encoding again.
// Picture() turns the bitmap into grey pixels, which ReadWithZXing() and ReadWithZbar() decode
// independently. Modes 0 to 3 stand for digits, alphanumeric text, bytes and Kanji.
struct Segment {
  int mode;
  int length;
  bool operator==(const Segment&) const = default;
};

// Copies the segments out of the encoder's record, so a whole list can be compared in one step
// through Segment's operator==.
std::vector<Segment> LastSegments() {
  const zyr::QREncoding& encoding = zyr::QRLastEncoding();
  std::vector<Segment> segments;
  for (int i = 0; i < encoding.segmentCount; ++i)
    segments.push_back({encoding.segments[i].mode, encoding.segments[i].length});
  return segments;
}

// Encodes at the level and version; -1 or the side.
int Encode(const std::string& text, int level, int version, std::vector<uint8_t>& bitmap) {
  // Starting from all ones makes a byte that the encoder neither writes nor clears show up as dark
  // modules.
  bitmap.assign(zyr::kQRBitmapBytes, 0xFF);
  return zyr::QREncodeString(level, version, text.data(), int(text.size()), bitmap.data());
}

// The symbol drawn with 4 pixels per module and a 4-module quiet zone, 0 dark and 255 light.
std::vector<uint8_t> Picture(const std::vector<uint8_t>& bitmap, int side, int& pixels) {
  constexpr int kScale = 4, kQuiet = 4;
  // A side of 21 gives (21 + 8) * 4 = 116 pixels.
  pixels = (side + 2 * kQuiet) * kScale;
  std::vector<uint8_t> image(size_t(pixels * pixels), 255);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      const int row = y / kScale - kQuiet, column = x / kScale - kQuiet;
      // Pixels 0 to 15 map to columns -4 to -1, so they keep the white of the quiet zone.
      if (row < 0 || column < 0 || row >= side || column >= side) continue;
      // Rows follow each other without padding, highest bit first. In a symbol of side 21, row 1,
      // column 2 is bit 23, the lowest bit of byte 2.
      const int bit = row * side + column;
      if (bitmap[size_t(bit / 8)] & (0x80 >> (bit % 8))) image[size_t(y * pixels + x)] = 0;
    }
  }
  return image;
}

ZXing::Result ReadWithZXing(const std::vector<uint8_t>& image, int pixels) {
  // The picture is upright and has just two grey values, so one global threshold is enough and
  // rotated attempts are not needed.
  const auto hints = ZXing::DecodeHints()
                         .setFormats(ZXing::BarcodeFormat::QRCode)
                         .setBinarizer(ZXing::Binarizer::GlobalHistogram)
                         .setTryRotate(false);
  return ZXing::ReadBarcode(ZXing::ImageView(image.data(), pixels, pixels, ZXing::ImageFormat::Lum), hints);
}

// The bytes zbarimg reads from the picture saved as a PGM file.
std::string ReadWithZbar(const std::vector<uint8_t>& image, int pixels) {
  const zyrtest::TempFolder folder;
  // Binary PGM: sizes and the highest grey value as text, a single whitespace, then one byte per
  // pixel.
  const std::string header = "P5 " + std::to_string(pixels) + " " + std::to_string(pixels) + " 255\n";
  const std::filesystem::path file =
      folder.Write("symbol.pgm", header + std::string(image.begin(), image.end()));
  // The raw and binary options keep labels and character conversion out of the output, which is
  // compared byte for byte.
  const std::string command = "zbarimg -q --raw -Sbinary " + file.string() + " 2>/dev/null";
  FILE* reader = popen(command.c_str(), "r");
  if (!reader) return "<zbarimg did not start>";
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, reader)) > 0;) text.append(buffer, got);
  // A nonzero exit status means that nothing was read; the marker text then fails the caller's
  // comparison and names the reason.
  return pclose(reader) == 0 ? text : "<zbarimg found nothing>";
}

// The length of a segment counts bytes, so two Kanji have length 4. The bits cover mode, count and
// data: "HELLO WORLD" takes 4 + 9 + 61 = 74.
struct SegmentCase {
  const char* name;
  std::string text;
  std::vector<Segment> segments;
  int bits;
};

class Segments : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, TakeTheFewestBits) {
  std::vector<uint8_t> bitmap;
  // Version 0 leaves the choice of version to the encoder.
  ASSERT_GT(Encode(GetParam().text, 1, 0, bitmap), 0);
  EXPECT_EQ(LastSegments(), GetParam().segments);
  EXPECT_EQ(zyr::QRLastEncoding().bitCount, GetParam().bits);
}

// Splitting pays when the shorter data outweighs a second header. For "abc12345678", bytes plus
// digits take 36 + 41 = 77 bits against 100 as bytes alone. For "abc12" the split would take 36 +
// 21 = 57, so 52 bits as bytes win.
INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    testing::Values(SegmentCase{"HelloWorld", "HELLO WORLD", {{1, 11}}, 74},
                    SegmentCase{"DigitAfterLetterJoinsIt", "A1", {{1, 2}}, 24},
                    SegmentCase{"FewDigitsJoinTheBytes", "abc12", {{2, 5}}, 52},
                    SegmentCase{"ManyDigitsStandAlone", "abc12345678", {{2, 3}, {0, 8}}, 77},
                    SegmentCase{"LowerCaseIsBytes", "hello", {{2, 5}}, 52},
                    SegmentCase{"KanjiPairs", "\x88\x9F\x93\xF1", {{3, 4}}, 38},
                    SegmentCase{"LoneUtf8CharacterBecomesBytes", "\xE3\x81\x82", {{2, 3}}, 36},
                    SegmentCase{"DigitsBetweenLetters", "ABC123456789012DEF", {{1, 3}, {0, 12}, {1, 3}}, 114}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

TEST(Versions, SmallestThatHoldsTheText) {
  std::vector<uint8_t> bitmap;
  // The side is 4 * version + 17, so 21 means version 1 and 177 means version 40, the largest.
  EXPECT_EQ(Encode("HELLO WORLD", 1, 0, bitmap), 21);
  EXPECT_EQ(Encode(std::string(2953, 'a'), 0, 0, bitmap), 177);
  // Mode, the 16-bit count that byte segments use from version 10 on, and 2,953 * 8 data bits. One
  // more byte needs 23,652 bits, above the 23,648 that version 40 holds at level L.
  EXPECT_EQ(zyr::QRLastEncoding().bitCount, 4 + 16 + 23624);
  EXPECT_EQ(Encode(std::string(2954, 'a'), 0, 0, bitmap), -1);
  EXPECT_EQ(Encode(std::string(2953, 'a'), 1, 0, bitmap), -1);
  // Three digits take 10 bits, so 7,089 digits need 4 + 14 + 23,630 = 23,648 bits and fill the
  // symbol exactly.
  EXPECT_EQ(Encode(std::string(7089, '7'), 0, 0, bitmap), 177);
  EXPECT_EQ(Encode(std::string(7090, '7'), 0, 0, bitmap), -1);
}

// A version asked for is used as asked when it holds the text, with its own group's count widths.
TEST(Versions, AskedForIsUsedWhenLargeEnough) {
  std::vector<uint8_t> bitmap;
  struct Case {
    int version;
    int side;
    int bits;
  };
  // The alphanumeric count field has 9 bits up to version 9, 11 from version 10 and 13 from
  // version 27, which explains 74, 76 and 78.
  for (const Case& c : {Case{1, 21, 74}, Case{9, 53, 74}, Case{10, 57, 76}, Case{27, 125, 78}, Case{40, 177, 78}}) {
    EXPECT_EQ(Encode("HELLO WORLD", 1, c.version, bitmap), c.side) << c.version;
    EXPECT_EQ(zyr::QRLastEncoding().bitCount, c.bits) << c.version;
  }
  // A version that is too small is refused, not raised: 100 bytes need 812 bits, and version 4
  // holds 512 at level M.
  EXPECT_EQ(Encode(std::string(100, 'a'), 1, 4, bitmap), -1);
  EXPECT_EQ(Encode(std::string(300, 'a'), 1, 9, bitmap), -1);  // needs version 11, of the next group
  EXPECT_EQ(Encode("x", 1, 41, bitmap), -1);
}

// Ties keep the lower mask number: here masks 4 and 7 score the same lowest penalty.
TEST(Masks, LowestPenaltyWinsAndTiesKeepTheLowerNumber) {
  std::vector<uint8_t> bitmap;
  ASSERT_EQ(Encode("T233", 0, 0, bitmap), 21);
  const zyr::QREncoding& encoding = zyr::QRLastEncoding();
  EXPECT_EQ(encoding.scores[4], encoding.scores[7]);
  // Mask 4 scores no worse than any other, so the tie with mask 7 is settled by number alone.
  for (int mask = 0; mask < 8; ++mask) EXPECT_GE(encoding.scores[mask], encoding.scores[4]) << mask;
  EXPECT_EQ(encoding.mask, 4);
}

TEST(Refusals, EmptyOrTooFragmentedTextClearsTheBitmap) {
  std::vector<uint8_t> bitmap;
  std::string fragmented;
  for (int i = 0; i < 1500; ++i) fragmented += "a1";  // 3,000 segments before any merging
  for (const std::string& text : {std::string(), fragmented}) {
    // Encode() filled the bitmap with ones beforehand, so the zeros below must come from the
    // refusal itself.
    EXPECT_EQ(Encode(text, 0, 0, bitmap), -1);
    EXPECT_EQ(bitmap, std::vector<uint8_t>(zyr::kQRBitmapBytes, 0));
  }
  bitmap.assign(zyr::kQRBitmapBytes, 0xFF);
  EXPECT_EQ(zyr::QREncodeString(0, 0, "\0abc", 0, bitmap.data()), -1);  // a length below 1 stops at the 0
  EXPECT_EQ(bitmap, std::vector<uint8_t>(zyr::kQRBitmapBytes, 0));
  // With a negative length the text ends at its zero byte, leaving the 10 bytes of "zero-ended".
  EXPECT_EQ(zyr::QREncodeString(0, 0, "zero-ended\0more", -3, bitmap.data()), 21);
  EXPECT_EQ(zyr::QRLastEncoding().bitCount, 4 + 8 + 8 * 10);
}

// Everything past the symbol's last module stays clear.
TEST(Bitmap, HoldsOnlyTheSymbol) {
  std::vector<uint8_t> bitmap;
  const int side = Encode("HELLO WORLD", 1, 0, bitmap);
  // For side 21 the symbol ends after 441 bits, so checking begins at the second bit of byte 55.
  for (int bit = side * side; bit < zyr::kQRBitmapBytes * 8; ++bit)
    ASSERT_FALSE(bitmap[size_t(bit / 8)] & (0x80 >> (bit % 8))) << bit;
  // Finder patterns are 7 modules wide with a dark outer ring, so their outer corners lie at 0 and
  // side - 1 and their inner ones at 6 and side - 7.
  const int finderCorners[][2] = {{0, 0}, {0, side - 1}, {side - 1, 0}, {6, 6}, {6, side - 7}, {side - 7, 6}};
  for (const auto& [row, column] : finderCorners) {
    const int bit = row * side + column;
    EXPECT_TRUE(bitmap[size_t(bit / 8)] & (0x80 >> (bit % 8))) << row << "," << column;
  }
}

// UTF-8 byte pairs look like Kanji pairs; read as Kanji they would come back as other characters.
// zbarimg's own text conversion guesses the character set of 8-bit segments, so its raw bytes
// are compared.
TEST(Utf8, TextReadsBackAsTheSameCharacters) {
  const char* texts[] = {"こんにちは", "漢字と仮名のテキスト", "café crème brûlée", "🚀 Nebulox ✨👾",
                         "こんにちは、世界 2026 ÄÖÜ"};
  for (const std::string text : texts) {
    for (int level : {0, 1, 3}) {
      std::vector<uint8_t> bitmap;
      const int side = Encode(text, level, 0, bitmap);
      ASSERT_GT(side, 0) << text;
      for (const Segment& segment : LastSegments()) EXPECT_NE(segment.mode, 3) << text;
      int pixels;
      const std::vector<uint8_t> image = Picture(bitmap, side, pixels);
      EXPECT_EQ(ReadWithZXing(image, pixels).text(), text) << level;
      EXPECT_EQ(ReadWithZbar(image, pixels), text) << level;
    }
  }
}

// Levels 0 to 3 mean L, M, Q and H. Version 0 lets the encoder choose, and the side is then not
// checked against a version.
struct RoundTripCase {
  std::string name;
  std::string text;
  int level;
  int version;
};

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// struct's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

std::vector<RoundTripCase> Corpus() {
  // The fixed seed gives the same texts on every run, so a failing case can be repeated by name.
  std::mt19937 random(20261216);
  auto ascii = [&](int length) {
    std::string text;
    // Gives codes 32 to 126, the printable ASCII characters.
    for (int i = 0; i < length; ++i) text += char(32 + random() % 95);
    return text;
  };
  // Characters of two, three and four bytes, mixed with a lower-case letter, a digit and a capital
  // that invite changes of mode.
  const std::string utf8[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x9A\x80", "a", "7", "Q"};
  std::vector<RoundTripCase> cases;
  const char* levels = "LMQH";
  for (int level = 0; level < 4; ++level) {
    for (int length : {1, 17, 150, 700}) {
      // Whole characters are appended, so the text may pass the wanted length by up to three
      // bytes.
      std::string text;
      while (int(text.size()) < length) text += utf8[random() % 6];
      cases.push_back({"Utf8Length" + std::to_string(length) + levels[level], text, level, 0});
      cases.push_back({"AsciiLength" + std::to_string(length) + levels[level], ascii(length), level, 0});
    }
    // Three bytes per version fit even at level H, where version 1 holds 7 bytes, so no case is
    // refused.
    for (int version = 1; version <= 40; ++version)
      cases.push_back({"Version" + std::to_string(version) + levels[level], ascii(version * 3), level, version});
  }
  cases.push_back({"DigitsAndLetters", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:0123", 1, 0});
  // Five Shift JIS pairs; the first two are the ones that the Segments cases expect in Kanji mode.
  cases.push_back({"Kanji", "\x88\x9F\x93\xF1\x83\x65\x83\x58\x83\x67", 1, 0});
  cases.push_back({"LongDigits", std::string(3000, '9'), 0, 0});
  return cases;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ReaderGetsTheBytesBack) {
  const RoundTripCase& c = GetParam();
  std::vector<uint8_t> bitmap;
  const int side = Encode(c.text, c.level, c.version, bitmap);
  ASSERT_GT(side, 0);
  if (c.version) {
    EXPECT_EQ(side, 4 * c.version + 17);
  }
  int pixels;
  const std::vector<uint8_t> image = Picture(bitmap, side, pixels);
  const ZXing::Result result = ReadWithZXing(image, pixels);
  ASSERT_TRUE(result.isValid()) << ZXing::ToString(result.error());
  // Raw bytes are compared because a conversion to text would turn the Shift JIS case into UTF-8.
  EXPECT_EQ(std::string(result.bytes().begin(), result.bytes().end()), c.text);
  EXPECT_EQ(result.ecLevel(), std::string(1, "LMQH"[c.level]));
  EXPECT_EQ(ReadWithZbar(image, pixels), c.text);
}

// GoogleTest wants unique names made of letters, digits and underscores, which Corpus() builds
// from kind, size and level.
INSTANTIATE_TEST_SUITE_P(Corpus, RoundTrip, testing::ValuesIn(Corpus()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

}  // namespace
