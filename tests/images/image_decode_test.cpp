// File decoding: every PNG colour type and bit depth, with transparency chunks and interlacing,
// equals ImageMagick's decoding; JPEG equals djpeg's; CMYK JPEG arrives as RGB; missing, foreign,
// truncated and damaged files show the missing-image picture with their messages; files asking for
// huge buffers are refused within a memory ceiling; header sizes.
#include <filesystem>
#include <fstream>
#include <sstream>


#include "images/builtinimages.h"
#include "images_fixture.h"
#include "images/imagecodecs.h"
#include "support/memory_ceiling.h"
#include "support/test_inputs.h"

// After the engine's headers: libjpeg's TRUE and FALSE are macros.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace {

using imagetest::Images;
using imagetest::Pixels;
using imagetest::PixelsOf;
using imagetest::Shell;
using zyr::cImage;

// 7 x 5 sources, odd sizes so packed rows end inside a byte.
const char* const kColour = "-size 7x5 gradient:red-blue -depth 8";
const char* const kGrey = "-size 7x5 gradient:white-black -colorspace gray -depth 8";
const char* const kAlpha =
    "-size 7x5 gradient:red-blue '(' -size 7x5 gradient:white-black ')' -compose CopyOpacity -composite -depth 8";

struct PngCase {
  const char* name;
  std::string make;  // convert arguments before the output file
  int colourType;
  int bitDepth;
  bool interlaced;
  bool transparency;  // a tRNS chunk
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

std::string Png(const std::string& source, int type, int depth, const std::string& extra = "") {
  return source + " " + extra + " -define png:color-type=" + std::to_string(type) +
         " -define png:bit-depth=" + std::to_string(depth) + (depth == 16 ? " -depth 16" : "");
}

const PngCase kPngCases[] = {
    {"grey1", Png(kGrey, 0, 1, "-depth 1"), 0, 1, false, false},
    {"grey2", Png(kGrey, 0, 2, "-depth 2"), 0, 2, false, false},
    {"grey4", Png(kGrey, 0, 4, "-depth 4"), 0, 4, false, false},
    {"grey8", Png(kGrey, 0, 8), 0, 8, false, false},
    {"grey16", Png(kGrey, 0, 16), 0, 16, false, false},
    {"grey8_trns", Png(kGrey, 0, 8, "-transparent white"), 0, 8, false, true},
    {"grey16_trns", Png(kGrey, 0, 16, "-transparent white"), 0, 16, false, true},
    {"rgb8", Png(kColour, 2, 8), 2, 8, false, false},
    {"rgb16", Png(kColour, 2, 16), 2, 16, false, false},
    {"rgb8_trns", Png(kColour, 2, 8, "-transparent red"), 2, 8, false, true},
    {"palette1", Png(kColour, 3, 1, "-colors 2"), 3, 1, false, false},
    {"palette2", Png(kColour, 3, 2, "-colors 4"), 3, 2, false, false},
    {"palette4", Png(kColour, 3, 4, "-colors 16"), 3, 4, false, false},
    {"palette8_trns", std::string(kAlpha) + " -colors 200 -define png:format=png8", 3, 8, false, true},
    {"grey_alpha8", Png(std::string(kAlpha) + " -colorspace gray", 4, 8), 4, 8, false, false},
    {"grey_alpha16", Png(std::string(kAlpha) + " -colorspace gray", 4, 16), 4, 16, false, false},
    {"rgba8", Png(kAlpha, 6, 8), 6, 8, false, false},
    {"rgba16", Png(kAlpha, 6, 16), 6, 16, false, false},
    {"rgba8_interlaced", Png(kAlpha, 6, 8, "-interlace PNG"), 6, 8, true, false},
    {"grey4_interlaced", Png(kGrey, 0, 4, "-depth 4 -interlace PNG"), 0, 4, true, false},
    {"palette2_interlaced", Png(kColour, 3, 2, "-colors 4 -interlace PNG"), 3, 2, true, false},
};

class PngDecoding : public Images, public testing::WithParamInterface<PngCase> {};

TEST_P(PngDecoding, EqualsImageMagick) {
  const PngCase& c = GetParam();
  const std::string file = std::string(c.name) + ".png";
  Shell("convert " + c.make + " '" + ReadPath(file) + "'");
  const std::string bytes = Shell("head -c 33 '" + ReadPath(file) + "' | od -An -tu1 -j24 -N5");
  // The file must be what the case says: bit depth, colour type, ..., interlace.
  std::istringstream header(bytes);
  int depth, type, compression, filter, interlace;
  header >> depth >> type >> compression >> filter >> interlace;
  ASSERT_EQ(type, c.colourType);
  ASSERT_EQ(depth, c.bitDepth);
  ASSERT_EQ(interlace, c.interlaced ? 1 : 0);
  const bool hasTrns = Shell("grep -c tRNS '" + ReadPath(file) + "' || true") != "0\n";
  ASSERT_EQ(hasTrns, c.transparency);

  cImage image(file.c_str());
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(image.GetWidth(), 7u);
  EXPECT_EQ(image.GetHeight(), 5u);
  EXPECT_EQ(PixelsOf(image), MagickRGBA(ReadPath(file)));
}

INSTANTIATE_TEST_SUITE_P(Images, PngDecoding, testing::ValuesIn(kPngCases),
                         [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// djpeg's PNM output as RGBA: "P5" (grey) or "P6" (RGB), width, height, maximum, then the bytes.
Pixels DjpegRGBA(const std::string& path) {
  const std::string pnm = Shell("djpeg -pnm '" + path + "'");
  std::istringstream in(pnm);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  const bool grey = magic == "P5";
  Pixels rgba;
  for (int i = 0; i < width * height; ++i) {
    uint8_t rgb[3];
    for (uint8_t& channel : rgb) channel = grey && &channel != rgb ? rgb[0] : uint8_t(in.get());
    rgba.insert(rgba.end(), {rgb[0], rgb[1], rgb[2], 255});
  }
  return rgba;
}

TEST_F(Images, JpegGreyAndColourEqualDjpeg) {
  struct Case {
    const char* file;
    const char* source;
  } cases[] = {{"colour.jpg", "-size 33x17 gradient:red-blue"},
               {"grey.jpg", "-size 33x17 gradient:white-black -colorspace gray"},
               {"progressive.jpeg", "-size 33x17 gradient:yellow-green -interlace JPEG"}};
  for (const Case& c : cases) {
    Shell(std::string("convert ") + c.source + " '" + ReadPath(c.file) + "'");
    cImage image(c.file);
    EXPECT_EQ(TakeReports(), "") << c.file;
    EXPECT_EQ(PixelsOf(image), DjpegRGBA(ReadPath(c.file))) << c.file;
  }
}

TEST_F(Images, CmykJpegArrivesAsRGB) {
  Shell("convert -size 8x8 xc:'rgb(200,40,20)' -colorspace CMYK '" + ReadPath("cmyk.jpg") + "'");
  cImage image("cmyk.jpg");
  EXPECT_EQ(TakeReports(), "");
  const Pixels pixels = PixelsOf(image);
  ASSERT_EQ(pixels.size(), 8u * 8 * 4);
  EXPECT_NEAR(pixels[0], 200, 6);
  EXPECT_NEAR(pixels[1], 40, 6);
  EXPECT_NEAR(pixels[2], 20, 6);
}

// The missing-image picture as it shows.
Pixels MissingPicture() {
  cImage missing("Missing.png");
  return PixelsOf(missing);
}

TEST_F(Images, UnreadableFilesShowTheMissingPictureWithTheirMessages) {
  WriteRead("picture.bmp", Shell("convert -size 4x4 xc:red bmp:-"));
  WriteRead("empty.gif", "");
  WriteRead("text.gif", "GIF89a but not really");
  struct Case {
    const char* file;
    std::string reports;
  } cases[] = {
      {"absent.png", "Could not find image: absent.png\n"},
      {"picture.bmp", "JPEG Error: " + std::to_string(int(JERR_NO_SOI)) + "\nFailed to load image: picture.bmp\n"},
      {"empty.gif", "Failed to load gif image\n"},
      {"text.gif", "Failed to load gif image\n"},
  };
  const Pixels missing = MissingPicture();
  ASSERT_EQ(missing.size(), 64u * 64 * 4);
  for (const Case& c : cases) {
    cImage image;
    EXPECT_TRUE(image.Load(c.file));
    EXPECT_EQ(TakeReports(), c.reports) << c.file;
    EXPECT_STREQ(image.GetName().GetStr(), c.file);
    EXPECT_EQ(PixelsOf(image), missing) << c.file;
    EXPECT_EQ(image.GetFrameCount(), 0u) << c.file;
  }
}

// The offset of a JPEG's frame header precision byte, after the marker and the length.
size_t JpegPrecisionOffset(const std::string& bytes) { return bytes.find("\xFF\xC0") + 4; }

// Valid files of each format cut short, and with a byte of their signature or their header
// flipped: each damaged file shows the missing-image picture after a message.
TEST_F(Images, DamagedFilesShowTheMissingPicture) {
  Shell("convert -size 40x30 plasma:fractal -seed 1 '" + ReadPath("good.png") + "'");
  Shell("convert -size 40x30 plasma:fractal -seed 1 '" + ReadPath("good.jpg") + "'");
  Shell("convert -size 40x30 plasma:fractal -seed 1 '" + ReadPath("good.gif") + "'");
  const Pixels missing = MissingPicture();
  TakeReports();
  struct Format {
    const char* extension;
    size_t headerByte;  // a byte of the header that the decoder needs; 0 to find it
  } formats[] = {{"png", 17}, {"jpg", 0}, {"gif", 10}};
  for (const Format& format : formats) {
    const std::string good = Read(ReadPath(std::string("good.") + format.extension));
    const size_t header = format.headerByte ? format.headerByte : JpegPrecisionOffset(good);
    struct Damage {
      std::string name;
      size_t keep;
      size_t flip;
    } damages[] = {{"cut at a quarter", good.size() / 4, size_t(-1)},
                   {"cut at a half", good.size() / 2, size_t(-1)},
                   {"cut near the end", good.size() * 9 / 10, size_t(-1)},
                   {"signature byte flipped", good.size(), 1},
                   {"header byte flipped", good.size(), header}};
    for (const Damage& d : damages) {
      std::string bytes = good.substr(0, d.keep);
      if (d.flip < bytes.size()) bytes[d.flip] = char(~bytes[d.flip]);
      const std::string file = std::string("damaged.") + format.extension;
      WriteRead(file, bytes);
      cImage image;
      EXPECT_TRUE(image.Load(file.c_str()));
      EXPECT_NE(TakeReports(), "") << file << ", " << d.name;
      EXPECT_EQ(PixelsOf(image), missing) << file << ", " << d.name;
    }
  }
}

// A GIF of a w x h canvas (a two-colour global map) and `frames` frames of one pixel each.
std::string TinyFramesGif(uint16_t width, uint16_t height, int frames) {
  std::string bytes = "GIF89a";
  for (uint16_t side : {width, height}) bytes += {char(side & 0xFF), char(side >> 8)};
  bytes += std::string("\x80\x00\x00" "\x00\x00\x00\xFF\xFF\xFF", 9);
  for (int i = 0; i < frames; ++i) bytes += std::string("\x2C\0\0\0\0\x01\0\x01\0\0" "\x02\x02\x44\x01\0", 15);
  return bytes + ";";
}

constexpr size_t kCeiling = size_t(100) << 20;

// Small files whose headers ask for gigabytes, or for minutes of work, are refused before the
// decoder allocates for them: each is loaded in a child that may take only 100 MB more.
TEST_F(Images, FilesAskingForHugeBuffersAreRefusedWithinAMemoryCeiling) {
  if (!zyrtest::kMemoryCeilingWorks) GTEST_SKIP() << "no address-space ceiling under AddressSanitizer";
  const Pixels missing = MissingPicture();
  struct Case {
    const char* file;  // of tests/inputs
    std::string reports;
  } cases[] = {
      {"text-chunk-1gb.png", "Failed to load image: text-chunk-1gb.png\n"},
      {"oversize-header.jpg", "Failed to load image: oversize-header.jpg\n"},
      {"canvas-8192-3frames.gif", "Failed to load gif image\n"},
      {"canvas-1273x12808.gif", "Failed to load gif image\n"},
  };
  for (const Case& c : cases) {
    WriteRead(c.file, Read(zyrtest::TestInput(c.file)));
    TakeReports();
    EXPECT_TRUE(zyrtest::RunsWithin(kCeiling, [&] {
      cImage image(c.file);
      return TakeReports() == c.reports && PixelsOf(image) == missing && image.GetFrameCount() == 0;
    })) << c.file;
  }
  EXPECT_TRUE(zyrtest::RunsWithin(kCeiling, [] { return cImage::GetImageSizeFromFile("text-chunk-1gb.png") == 0; }));
}

// The fuzzed PNG's text chunk, made to claim 60 MB, which the ceiling would let through: the
// decoder refuses the file without ever clearing a buffer of that size.
TEST_F(Images, APngTextChunkIsNeverAllocated) {
  if (!zyrtest::kMemoryCeilingWorks) GTEST_SKIP() << "no address-space ceiling under AddressSanitizer";
  std::string bytes = Read(zyrtest::TestInput("text-chunk-1gb.png"));
  ASSERT_EQ(bytes.substr(37, 4), "tEXt");
  const uint32_t length = uint32_t(60) << 20;
  for (int i = 0; i < 4; ++i) bytes[33 + i] = char(length >> (24 - 8 * i));
  WriteRead("text-chunk-60mb.png", bytes);
  EXPECT_TRUE(zyrtest::RunsWithin(kCeiling, [&] {
    zyrtest::ResetPeakMemory();
    cImage image("text-chunk-60mb.png");
    return zyrtest::PeakMemoryGrowth() < (size_t(16) << 20) &&
           TakeReports() == "Failed to load image: text-chunk-60mb.png\n";
  }));
}

// Every GIF frame is a whole canvas: the frames of a file together may have as many pixels as
// one image may, and no more.
TEST_F(Images, GifFramesShareOnePixelBudget) {
  if (!zyrtest::kMemoryCeilingWorks) GTEST_SKIP() << "no address-space ceiling under AddressSanitizer";
  const int frames = int(zyr::kMaxDecodePixels >> 20);  // of a 1024 x 1024 canvas
  WriteRead("within.gif", TinyFramesGif(1024, 1024, frames));
  WriteRead("beyond.gif", TinyFramesGif(1024, 1024, frames + 1));
  EXPECT_TRUE(zyrtest::RunsWithin(kCeiling, [&] {
    cImage within("within.gif");
    return TakeReports().empty() && within.GetFrameCount() == uint32_t(frames);
  }));
  EXPECT_TRUE(zyrtest::RunsWithin(kCeiling, [&] {
    cImage beyond("beyond.gif");
    return TakeReports() == "Failed to load gif image\n" && beyond.GetFrameCount() == 0 && beyond.GetWidth() == 64;
  }));
}

TEST_F(Images, SizesFromFileHeaders) {
  Shell("convert -size 640x480 xc:red '" + ReadPath("wide.png") + "'");
  Shell("convert -size 30x20 xc:red '" + ReadPath("photo.jpeg") + "'");
  Shell("convert -size 3x9 xc:red '" + ReadPath("anim.gif") + "'");
  WriteRead("picture.bmp", "BM");
  WriteRead("broken.png", "not a png");
  struct Case {
    const char* file;
    uint32_t size;
    std::string reports;
  } cases[] = {
      {"wide.png", 640 * 65536 + 480, ""},
      {"photo.jpeg", 30 * 65536 + 20, ""},
      {"anim.gif", 3 * 65536 + 9, ""},
      {"absent.png", 0, "Could not find image: absent.png\n"},
      {"picture.bmp", 0, "Unsupported image format, only PNG, JPG, and GIF are allowed\n"},
      {"broken.png", 0, "Failed to load image file: " + ReadPath("broken.png") + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cImage::GetImageSizeFromFile(c.file), c.size) << c.file;
    EXPECT_EQ(TakeReports(), c.reports) << c.file;
  }
}

TEST_F(Images, BuiltInNamesNeverTouchTheDisk) {
  struct Case {
    const char* name;
    uint32_t width, height;
  } cases[] = {{"ascii.png", 160, 96},           {"/ascii.png", 160, 96},         {"asciiExt.png", 160, 128},
               {"JoystickOuter.png", 128, 128},  {"JoystickInner.png", 80, 80},   {"Button.png", 64, 64},
               {"ButtonDown.png", 64, 64},       {"Arial.png", 512, 512},         {"Missing.png", 64, 64},
               {"/Avenir.png", 256, 256},        {"interpreter-backdrop.png", 1024, 1024},
               {"interpreter-power.png", 128, 128}, {"interpreter-logo.png", 512, 512},
               {"interpreter-spinner.png", 512, 512}, {"ZYR-Help.png", 640, 800}, {"ZYR-Help-Icon.png", 128, 128}};
  for (const Case& c : cases) {
    cImage image(c.name);
    EXPECT_EQ(TakeReports(), "") << c.name;
    EXPECT_EQ(image.GetWidth(), c.width) << c.name;
    EXPECT_EQ(image.GetHeight(), c.height) << c.name;
  }
  // Another case is a file name like any other.
  cImage other("ASCII.png");
  EXPECT_EQ(TakeReports(), "Could not find image: ASCII.png\n");
}

TEST_F(Images, ProportionalFontPicturesCarryTheirGlyphDefinitions) {
  for (const char* name : {"Arial.png", "/Avenir.png"}) {
    cImage image(name);
    cImage** glyphs = image.GetFontImages();
    for (uint32_t i = 0; i < 95; ++i) EXPECT_NE(glyphs[i], nullptr) << name << " " << i;
    EXPECT_EQ(glyphs[95], nullptr) << name;  // character 127 has no definition
  }
}

TEST_F(Images, BlackBecomesTransparentOnRequest) {
  Shell("convert -size 2x1 xc:black -fill 'rgb(0,0,1)' -draw 'point 1,0' '" + ReadPath("dark.png") + "'");
  cImage image;
  image.Load("dark.png", true);
  EXPECT_EQ(PixelsOf(image), (Pixels{0, 0, 0, 0, 0, 0, 1, 255}));
}

}  // namespace
