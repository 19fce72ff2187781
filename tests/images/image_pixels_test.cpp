// Pixel operations: channel masks placed by an offset, the transparent colour, screen grabs
// un-blended from the clear colour, the alpha mask of sub-images, copies of atlas regions, and
// resizing with sub-image definitions and animation frames.
#include <zlib.h>

#include "images_fixture.h"

namespace {

using imagetest::ImageCommands;
using imagetest::Pixels;
using imagetest::PixelsOf;
using imagetest::Solid;
using zyr::cImage;

// width x height pixels whose red is the column and green the row.
Pixels Columns(uint32_t width, uint32_t height) {
  Pixels pixels;
  // Each pixel names its own place, so a copied pixel tells where it was read: {5, 3, 50, 255} can
  // only come from column 5 of row 3, as long as both sizes stay within 256.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), 50, 255});
  return pixels;
}

// One channel (0 red .. 3 alpha) of every pixel.
Pixels Channel(const Pixels& pixels, int channel) {
  Pixels out;
  for (size_t i = size_t(channel); i < pixels.size(); i += 4) out.push_back(pixels[i]);
  return out;
}

TEST_F(ImageCommands, AMaskIsCopiedFromTheSourceAtItsOffset) {
  Make(1, 8, 2, Solid(8, 2, {0, 0, 0, 255}));
  Make(2, 20, 2, Columns(20, 2));
  // The offset places the source on the image, so column x reads source column x + 10: 0 reads 10
  // and 7 reads 17. Both rows come out alike because red holds only the column.
  zyr::SetImageMask(1, 2, 1, 1, -10, 0);
  EXPECT_EQ(Channel(PixelsOfID(1), 0), (Pixels{10, 11, 12, 13, 14, 15, 16, 17, 10, 11, 12, 13, 14, 15, 16, 17}));

  zyr::SetImageMask(1, 2, 3, 1, 3, 1);  // only the last row, from column 3
  // Column 3 of the last row reads source column 0, whose red is 0, so it looks untouched; columns
  // 4 to 7 read 1 to 4.
  EXPECT_EQ(Channel(PixelsOfID(1), 2), (Pixels{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));

  // The two masks above may have left upload records, and the count below must cover only the next
  // call.
  renderer->ClearRecords();
  zyr::SetImageMask(1, 2, 1, 1, 9, 0);  // beyond the image: nothing at all
  EXPECT_EQ(renderer->Count("UpdateSubImage2D"), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, AMaskIntoAlphaLeavesTheColourChannels) {
  Make(1, 3, 1, Pixels{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255});
  Make(2, 3, 1, Pixels{0, 0, 0, 0, 128, 0, 0, 0, 255, 0, 0, 0});
  zyr::SetImageMask(1, 2, 4, 1, 0, 0);
  EXPECT_EQ(PixelsOfID(1), (Pixels{1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255}));
}

TEST_F(ImageCommands, MaskChannelsAndIDsAreChecked) {
  // No image exists yet, but the two bad channels are reported instead of that, so the channels
  // are checked before the IDs. Image 1 is made only before the last call, which then gets as far
  // as the missing source.
  zyr::SetImageMask(1, 2, 0, 1, 0, 0);
  zyr::SetImageMask(1, 2, 4, 5, 0, 0);
  zyr::SetImageMask(1, 2, 4, 1, 0, 0);
  Make(1, 1, 1, Solid(1, 1, {0, 0, 0, 255}));
  zyr::SetImageMask(1, 2, 4, 1, 0, 0);
  EXPECT_EQ(TakeReports(),
            "Failed to set mask for image 1 - destination channel must be between 1 and 4\n"
            "Failed to set mask for image 1 - source channel must be between 1 and 4\n"
            "Failed to set mask for image 1 - image does not exist \n"
            "Failed to set mask for image 1 - source image does not exist \n");
}

TEST_F(ImageCommands, TheTransparentColourMakesEveryOtherPixelOpaque) {
  Make(1, 3, 1, Pixels{0, 0, 0, 128, 200, 0, 0, 128, 255, 255, 255, 255});
  zyr::SetImageTransparentColor(1, -20, 0, 0);  // channels are clamped: black
  // The old alpha does not survive: black goes from 128 to 0, while the red pixel goes from 128 to
  // 255.
  EXPECT_EQ(PixelsOfID(1), (Pixels{0, 0, 0, 0, 200, 0, 0, 255, 255, 255, 255, 255}));
  zyr::SetImageTransparentColor(2, 0, 0, 0);
  EXPECT_EQ(TakeReports(), "Failed to set image transparent color2 - image does not exist \n");
}

TEST_F(ImageCommands, AScreenGrabUnblendsHalfTransparentPixelsFromTheClearColour) {
  // Drawing over black leaves colour * 128 / 255, so the grab multiplies by 255 / 128: 64 gives
  // 127.5, rounded to 128, and 100 gives 199.2, so 199. 200 would give 398 and is held at 255.
  struct Case {
    float red;  // drawn with alpha 128 over a black clear colour
    uint8_t grabbed;
  } cases[] = {{64, 128}, {100, 199}, {200, 255}};
  for (const Case& c : cases) {
    renderer->ClearRenderTarget(c.red / 255, 0, 0, 128.0f / 255);
    const uint32_t id = zyr::GetImage(10, 20, 4, 2);
    EXPECT_EQ(zyr::GetImageWidth(id), 4.0f);
    EXPECT_EQ(zyr::GetImageHeight(id), 2.0f);
    EXPECT_EQ(PixelsOfID(id), Solid(4, 2, {c.grabbed, 0, 0, 128})) << c.red;
    EXPECT_EQ(zyrtest::Take(zyr::GetImageFilename(id)), "GetImage");
  }
  // The target's rows run from the bottom: virtual rows 20 to 22 are pixel rows 458 to 460.
  EXPECT_EQ(renderer->Last("GetDataFromScreen"), "GetDataFromScreen(10, 458, 4, 2)");
}

TEST_F(ImageCommands, AScreenGrabIsCutToTheScreen) {
  cImage image;
  image.CopyFromScreen(-5, 470, 700, 30);
  // Columns -5 to 695 are cut to 0 to 640 and rows 470 to 500 to 470 to 480. Unlike GetImage
  // above, this method takes y as a pixel row and does not turn it over.
  EXPECT_EQ(renderer->Last("GetDataFromScreen"), "GetDataFromScreen(0, 470, 640, 10)");
  EXPECT_EQ(image.GetWidth(), 640u);
  renderer->ClearRecords();
  image.CopyFromScreen(700, 0, 5, 5);
  EXPECT_EQ(renderer->Count("GetDataFromScreen"), 0);
}

TEST_F(ImageCommands, MaskBitsOfASubImageComeFromItsRootAtItsOffset) {
  cImage blank;
  blank.CreateBlankImage(4, 4, 0, false);
  EXPECT_EQ(blank.GetMaskBit(0, 0), 255u);

  Pixels pixels = Solid(4, 4, {0, 0, 0, 0});
  // Row 1 times 4 columns plus column 2 is pixel 6, and its alpha is byte 6 * 4 + 3 = 27.
  pixels[(1 * 4 + 2) * 4 + 3] = 200;  // pixel (2, 1)
  cImage atlas;
  atlas.LoadFromData(4, 4, pixels.data(), 0);
  atlas.AddSubImageDef("part", 2, 1, 2, 2);
  cImage part;
  ASSERT_TRUE(part.LoadSubImage(&atlas, "part", false));
  // The part starts at (2, 1) of the root, so its (0, 0) is the one visible pixel and its (1, 0)
  // is the transparent (3, 1). Below, -3 becomes root column -1 and 100 becomes row 101.
  EXPECT_NE(part.GetMaskBit(0, 0), 0u);
  EXPECT_EQ(part.GetMaskBit(1, 0), 0u);
  EXPECT_EQ(part.GetMaskBit(-3, 0), 0u);  // outside the root: nothing read
  EXPECT_EQ(part.GetMaskBit(0, 100), 0u);
}

TEST_F(ImageCommands, CopyingAnAtlasRegionReadsTheRootAtTheRegion) {
  Make(1, 8, 8, Columns(8, 8));
  zyr::GetImagePtr(1)->AddSubImageDef("part", 4, 2, 4, 4);
  zyr::LoadSubImage(2, 1, "part");
  const uint32_t copy = zyr::CopyImage(2, 1, 1, 2, 1);
  // The region's (4, 2) plus the copy's (1, 1) is root pixel (5, 3), and the copy is two pixels
  // wide.
  EXPECT_EQ(PixelsOfID(copy), (Pixels{5, 3, 50, 255, 6, 3, 50, 255}));
}

TEST_F(ImageCommands, ResizingToTheSameSizeKeepsPixelsAndClearsTransparentOnes) {
  Pixels pixels = Columns(5, 3);
  pixels[3] = 0;    // pixel 0 fully transparent
  pixels[7] = 100;  // pixel 1 half transparent
  Make(1, 5, 3, pixels);
  zyr::GetImagePtr(1)->AddSubImageDef("a", 1, 1, 2, 2);
  zyr::ResizeImage(1, 5, 3);
  Pixels expected = pixels;
  // Only a pixel with alpha 0 loses its colour. Pixel 1 with alpha 100 must come back unchanged,
  // without rounding loss.
  expected[0] = expected[1] = expected[2] = 0;
  EXPECT_EQ(PixelsOfID(1), expected);
  const zyr::cSubImageDef* def = zyr::GetImagePtr(1)->GetSubImageDefs();
  EXPECT_EQ(std::vector<float>({def->x, def->y, def->width, def->height}), std::vector<float>({1, 1, 2, 2}));
}

TEST_F(ImageCommands, ResizingScalesSubImageDefinitions) {
  Make(1, 8, 4, Solid(8, 4, {10, 20, 30, 255}));
  zyr::GetImagePtr(1)->AddSubImageDef("a", 2, 2, 4, 2);
  zyr::ResizeImage(1, 4, 8);
  EXPECT_EQ(PixelsOfID(1), Solid(4, 8, {10, 20, 30, 255}));
  const zyr::cSubImageDef* def = zyr::GetImagePtr(1)->GetSubImageDefs();
  // The width halves and the height doubles, so x and width are multiplied by 0.5, y and height by
  // 2.
  EXPECT_EQ(std::vector<float>({def->x, def->y, def->width, def->height}), std::vector<float>({1, 4, 2, 4}));

  zyr::ResizeImage(1, 0, 5);
  zyr::ResizeImage(2, 5, 5);
  EXPECT_EQ(TakeReports(),
            "Failed to resize image 1 - width and height values must be greater than 0\n"
            "Failed to resize image 2 - image does not exist \n");
}

TEST_F(ImageCommands, ResizingAnAnimatedImageResizesEveryFrame) {
  WriteRead("two.gif", imagetest::Shell("convert -size 4x2 xc:red -size 4x2 xc:blue -delay 10 gif:-"));
  zyr::LoadImage(1, "two.gif");
  ASSERT_EQ(zyr::GetImagePtr(1)->GetFrameCount(), 2u);
  zyr::ResizeImage(1, 2, 2);
  const zyr::cImageFrame* frame = zyr::GetImagePtr(1)->GetFrame(1);
  ASSERT_NE(frame->data, nullptr);
  EXPECT_EQ(frame->width, 2u);
  EXPECT_EQ(frame->height, 2u);
  Pixels canvas(2 * 2 * 4);
  // uncompress reads the buffer's capacity from size and writes the decoded length back, so it
  // must hold 16 beforehand; a larger canvas would fail with Z_BUF_ERROR.
  uLongf size = uLongf(canvas.size());
  ASSERT_EQ(uncompress(canvas.data(), &size, frame->data, frame->size), Z_OK);
  EXPECT_EQ(canvas, Solid(2, 2, {0, 0, 255, 255}));
  // The image still shows frame 0, the red one, because nothing here has stepped the animation.
  EXPECT_EQ(PixelsOfID(1), Solid(2, 2, {255, 0, 0, 255}));
}

}  // namespace
