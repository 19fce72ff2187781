// Image memblocks: the round trip is byte-identical, a memblock too small for what its header
// promises is refused without reading past it, an existing root image is refilled in place (its
// traced outline discarded), and sub-images are refused both ways.
#include <cstring>

#include "images_fixture.h"

namespace {

using imagetest::ImageCommands;
using imagetest::Pixels;

// width x height pixels that differ from each other in every channel.
Pixels Distinct(uint32_t width, uint32_t height) {
  Pixels pixels;
  // The odd factors keep each channel from repeating within 256 pixels, as uint8_t keeps only the
  // low byte. Pixel 1 is {1, 7, 254, 4}, so a swapped channel or a shifted pixel shows in a
  // comparison.
  for (uint32_t i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), {uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3 + 1)});
  return pixels;
}

// A memblock of exactly these bytes.
uint32_t MemblockOf(const Pixels& bytes) {
  const uint32_t id = zyr::CreateMemblock(uint32_t(bytes.size()));
  // An empty vector may return a null data(), which memcpy must not be given even for a length of
  // 0.
  if (!bytes.empty()) std::memcpy(zyr::GetMemblockPtr(id), bytes.data(), bytes.size());
  return id;
}

// Twelve bytes: width at 0, height at 4, 32 at 8 and the rest zero; pixels follow from byte 12.
// The sizes are signed so that a case can ask for a negative height.
Pixels Header(int32_t width, int32_t height) {
  Pixels bytes(12);
  std::memcpy(&bytes[0], &width, 4);
  std::memcpy(&bytes[4], &height, 4);
  bytes[8] = 32;
  return bytes;
}

TEST_F(ImageCommands, AnImageMemblockRoundTripIsByteIdentical) {
  const Pixels pixels = Distinct(5, 3);
  Make(1, 5, 3, pixels);
  const uint32_t memblock = zyr::CreateMemblockFromImage(1);
  // 12 + 60 = 72 bytes. This has to be an ASSERT, since the comparison below reads 72 bytes
  // through the raw pointer and would run past a smaller memblock.
  ASSERT_EQ(zyr::GetMemblockSize(memblock), 12u + 5 * 3 * 4);
  Pixels expected = Header(5, 3);
  expected.insert(expected.end(), pixels.begin(), pixels.end());
  const uint8_t* data = zyr::GetMemblockPtr(memblock);
  EXPECT_EQ(Pixels(data, data + expected.size()), expected);

  const uint32_t image = zyr::CreateImageFromMemblock(memblock);
  ASSERT_NE(image, 0u);
  EXPECT_EQ(zyr::GetImageWidth(image), 5.0f);
  EXPECT_EQ(zyr::GetImageHeight(image), 3.0f);
  EXPECT_EQ(PixelsOfID(image), pixels);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, AMemblockTooSmallForItsImageIsRefused) {
  Pixels whole = Header(2, 2);
  const Pixels pixels = Distinct(2, 2);
  whole.insert(whole.end(), pixels.begin(), pixels.end());
  // The whole 2x2 image takes 12 + 16 = 28 bytes, so one byte short is 27. The 65535x65535 header
  // promises 17179344900 bytes of pixels, which signed 32-bit arithmetic would wrap to -524284, a
  // size that seems to fit. The last two cases have a complete header and expect the message about
  // the dimensions instead.
  struct Case {
    const char* name;
    Pixels bytes;
    const char* report;
  } cases[] = {
      {"empty", {}, "Failed to create image 9 from memblock %u, memblock is too small to hold an image"},
      {"half a header", Pixels(whole.begin(), whole.begin() + 6),
       "Failed to create image 9 from memblock %u, memblock is too small to hold an image"},
      {"one byte short", Pixels(whole.begin(), whole.end() - 1),
       "Failed to create image 9 from memblock %u, memblock is too small for a 2x2 image"},
      {"header alone of a huge image", Header(65535, 65535),
       "Failed to create image 9 from memblock %u, memblock is too small for a 65535x65535 image"},
      {"zero width", Header(0, 2), "Failed to create image from memblock, width and height must be greater than 0"},
      {"negative height", Header(2, -1), "Failed to create image from memblock, width and height must be greater than 0"},
  };
  for (const Case& c : cases) {
    const uint32_t memblock = MemblockOf(c.bytes);
    zyr::CreateImageFromMemblock(9, memblock);
    char report[200];
    // The memblock ID is known only now, so the reports are format strings; those without %u
    // ignore the extra argument.
    std::snprintf(report, sizeof report, c.report, memblock);
    EXPECT_EQ(TakeReports(), std::string(report) + "\n") << c.name;
    // A refused call must leave ID 9 unused, or the next case would refill an existing image
    // instead of creating one.
    EXPECT_EQ(zyr::GetImageExists(9), 0) << c.name;
    zyr::DeleteMemblock(memblock);
  }
  zyr::CreateImageFromMemblock(9, 77);
  EXPECT_EQ(TakeReports(), "Failed to create image 9 from memblock 77, memblock does not exist\n");
}

TEST_F(ImageCommands, AMemblockRefillsAnExistingRootImageInPlace) {
  Make(4, 1, 1, Pixels{1, 1, 1, 255});
  const zyr::cImage* before = zyr::GetImagePtr(4);
  Pixels bytes = Header(2, 1);
  bytes.insert(bytes.end(), {9, 8, 7, 6, 5, 4, 3, 2});
  zyr::CreateImageFromMemblock(4, MemblockOf(bytes));
  EXPECT_EQ(TakeReports(), "");
  // The object stays the same while its size grows from 1x1 to 2x1, so a pointer taken earlier
  // still refers to image 4.
  EXPECT_EQ(zyr::GetImagePtr(4), before);
  EXPECT_EQ(PixelsOfID(4), (Pixels{9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST_F(ImageCommands, ARefilledImageTracesItsNewPixels) {
  Make(4, 3, 3, Pixels(3 * 3 * 4, 255));
  // Traces the opaque pixels first, so that there is an old outline which the refill could wrongly
  // leave behind.
  ASSERT_NE(zyr::GetImagePtr(4)->GetOutlinePolygon(-1, -1, 1, 1), nullptr);
  Pixels bytes = Header(3, 3);
  bytes.resize(bytes.size() + 3 * 3 * 4, 0);  // fully transparent
  zyr::CreateImageFromMemblock(4, MemblockOf(bytes));
  EXPECT_EQ(zyr::GetImagePtr(4)->GetOutlinePolygon(-1, -1, 1, 1), nullptr);
}

TEST_F(ImageCommands, SubImagesAreRefusedBothWays) {
  Make(1, 4, 4, Distinct(4, 4));
  zyr::GetImagePtr(1)->AddSubImageDef("corner", 0, 0, 2, 2);
  zyr::LoadSubImage(2, 1, "corner");
  ASSERT_EQ(zyr::GetImageExists(2), 1);

  zyr::CreateMemblockFromImage(3, 2);
  EXPECT_EQ(TakeReports(), "Failed to create memblock from image 2, atlas sub images are not supported\n");
  EXPECT_EQ(zyr::GetMemblockExists(3), 0);

  Pixels bytes = Header(1, 1);
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  zyr::CreateImageFromMemblock(2, MemblockOf(bytes));
  EXPECT_EQ(TakeReports(), "Failed to create image from memblock, image ID is being used as a sub image\n");
  // Still the 2 of the sub-image, not the 1 of the memblock's header: the refusal changes nothing.
  EXPECT_EQ(zyr::GetImageWidth(2), 2.0f);
}

TEST_F(ImageCommands, MemblockFromImageReportsWhatItCannotUse) {
  Make(1, 1, 1, Pixels{1, 2, 3, 4});
  zyr::CreateMemblock(5, 4);
  zyr::CreateMemblockFromImage(5, 1);
  zyr::CreateMemblockFromImage(6, 2);
  EXPECT_EQ(TakeReports(),
            "Failed to create memblock 5 from image 1, memblock already exists\n"
            "Failed to create memblock 6 from image 2, image does not exist\n");
  EXPECT_EQ(zyr::GetMemblockExists(6), 0);
}

}  // namespace
