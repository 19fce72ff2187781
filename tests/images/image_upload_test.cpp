// Uploads: power-of-two padding with clamped borders, the alpha mask and transparency, shrinking
// to the device maximum, blank and one-colour images, read-back of sub-rectangles, sampling flags.
#include <algorithm>

#include "images_fixture.h"
#include "core/registries.h"
#include "renderer.h"
#include "zyr.h"

namespace {

using imagetest::Images;
using imagetest::Pixels;
using imagetest::PixelsOf;
using zyr::cImage;

// A width x height RGBA picture whose pixel (x, y) is (x, y, x + y, 255).
Pixels Gradient(uint32_t width, uint32_t height, uint8_t alpha = 255) {
  Pixels pixels;
  // Rows come top to bottom with x running fastest, so pixel (x, y) starts at byte (y * width + x)
  // * 4. The tests below index by this layout.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), alpha});
  return pixels;
}

// The renderer's texture of a root image.
Pixels Texture(cImage& image) {
  uint8_t* data = nullptr;
  zyr::RendererImage* slot = image.GetRendererImage();
  // GetImageData allocates the buffer and the caller owns it, so it is copied into the vector and
  // then freed with delete[]. Unlike PixelsOf, this shows the stored texture with its padding.
  const uint32_t size = zyr::GetRenderer()->GetImageData(&slot, &data);
  Pixels pixels(data, data + size);
  delete[] data;
  return pixels;
}

TEST_F(Images, WithoutNonPowerOfTwoTexturesAnUploadIsPaddedWithItsEdgesRepeated) {
  // Must be set before the upload, because the padding is decided while the image loads.
  renderer->supportsNonPow2Images = 0;
  cImage image;
  const Pixels pixels = Gradient(100, 50);
  image.LoadFromData(100, 50, pixels.data(), 0);

  EXPECT_EQ(image.GetTextureWidth(), 128u);
  EXPECT_EQ(image.GetTextureHeight(), 64u);
  EXPECT_TRUE(image.IsPadded());
  // The spare texels are split between both sides: (128 - 100) / 2 = 14 columns on the left and
  // (64 - 50) / 2 = 7 rows above. The picture therefore covers texels 14 to 113 across and 7 to 56
  // down, and the UV bounds are those edges divided by the texture size.
  EXPECT_FLOAT_EQ(image.GetU1(), 14.0f / 128);
  EXPECT_FLOAT_EQ(image.GetV1(), 7.0f / 64);
  EXPECT_FLOAT_EQ(image.GetU2(), 114.0f / 128);
  EXPECT_FLOAT_EQ(image.GetV2(), 57.0f / 64);
  EXPECT_TRUE(image.GetFlags() & zyr::kImageFlagUVBounds);
  const Pixels texture = Texture(image);
  ASSERT_EQ(texture.size(), 128u * 64 * 4);
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 128; ++x) {
      // Each texel maps to its picture pixel, or to the nearest edge pixel inside the border:
      // column 5 gives -9, clamped to 0, and column 127 gives 113, clamped to 99.
      const uint32_t nearestX = std::clamp<int>(int(x) - 14, 0, 99), nearestY = std::clamp<int>(int(y) - 7, 0, 49);
      const uint8_t* texel = &texture[(y * 128 + x) * 4];
      ASSERT_EQ(Pixels(texel, texel + 4), Pixels(&pixels[(nearestY * 100 + nearestX) * 4], &pixels[(nearestY * 100 + nearestX) * 4] + 4))
          << x << "," << y;
    }
  }
  // Read-back leaves the border out and returns just the 100 x 50 pixels that were uploaded.
  EXPECT_EQ(PixelsOf(image), pixels);
}

TEST_F(Images, AnAlphaUploadIsPaddedByTheByte) {
  renderer->supportsNonPow2Images = 0;
  cImage image;
  const Pixels alpha = {10, 20, 30, 40, 50, 60};  // 3 x 2 in a 4 x 2 texture
  // With 2 as the last argument the data holds one byte per pixel. One spare column cannot be
  // split evenly: (4 - 3) / 2 rounds down to 0, so it goes on the right and repeats 30 and 60.
  image.LoadFromData(3, 2, alpha.data(), 2);

  EXPECT_TRUE(image.HasTransparency());
  EXPECT_EQ(Texture(image), (Pixels{10, 20, 30, 30,  //
                                    40, 50, 60, 60}));
  EXPECT_EQ(image.GetAlphaMask(), nullptr);
}

TEST_F(Images, MaskBitsAreSetAboveAlpha128AndTransparencyBelow255) {
  // The two thresholds differ, so alphas 129 to 254 count as solid in the mask and still make the
  // image transparent.
  struct Case {
    uint8_t alpha;
    bool maskBit;
    bool transparent;
  } cases[] = {{0, false, true}, {128, false, true}, {129, true, true}, {254, true, true}, {255, true, false}};
  for (const Case& c : cases) {
    cImage image;
    Pixels pixels = imagetest::Solid(3, 3, {1, 2, 3, 255});
    pixels[4 * 4 + 3] = c.alpha;  // the middle pixel, bit 4
    image.LoadFromData(3, 3, pixels.data(), 0);
    EXPECT_EQ(bool(image.GetAlphaMask()[0] & 0x10), c.maskBit) << int(c.alpha);
    // The mask packs pixels across row ends without a gap, so these eight bits cover pixels 0 to 7
    // of the 3 x 3 picture. 0xEF leaves out bit 4, and the opaque neighbours must keep their bits.
    EXPECT_EQ(image.GetAlphaMask()[0] & 0xEF, 0xEF) << int(c.alpha);
    EXPECT_EQ(image.HasTransparency(), c.transparent) << int(c.alpha);
  }
}

TEST_F(Images, AnUploadAboveTheDeviceMaximumIsShrunkOnceWithAWarning) {
  renderer->maxImageSize = 64;
  cImage image;
  const Pixels pixels = imagetest::Solid(200, 100, {9, 8, 7, 255});
  image.LoadFromData(200, 100, pixels.data(), 0);

  // The longer side sets one scale for both: 64 / 200 = 0.32, and 100 * 0.32 = 32, which keeps the
  // 2:1 shape.
  EXPECT_EQ(image.GetWidth(), 64u);
  EXPECT_EQ(image.GetHeight(), 32u);
  EXPECT_FLOAT_EQ(image.GetLoadScale(), 0.32f);
  // TakeReports is compared as a whole, so a second warning for the same upload would fail here.
  EXPECT_EQ(TakeReports(), "Image  is too large, resizing to 64x32\n");
  EXPECT_EQ(PixelsOf(image), imagetest::Solid(64, 32, {9, 8, 7, 255}));
}

TEST_F(Images, BlankAndColourImages) {
  cImage blank;
  // A size of zero is raised to 1 x 1 instead of being refused.
  blank.CreateBlankImage(0, 0, 0, false);
  EXPECT_EQ(blank.GetWidth(), 1u);
  EXPECT_EQ(blank.GetHeight(), 1u);
  EXPECT_EQ(renderer->Last("CreateImage2D"), "CreateImage2D(2, 1, 1, 0x4, image1)");

  cImage tooLarge;
  tooLarge.CreateBlankImage(20000, 1, 0, false);
  EXPECT_EQ(tooLarge.GetRendererImage(), nullptr);
  EXPECT_EQ(TakeReports(),
            "Failed to create image, width or height is greater than maximum size supported by the device\n");

  cImage colour;
  // Components are clamped to 255 as unsigned values: 300 becomes 255, where wrapping to a byte
  // would give 44, and uint32_t(-1) is the largest value and also becomes 255.
  colour.CreateColorImage(300, 128, uint32_t(-1), 7);
  EXPECT_EQ(PixelsOf(colour), (Pixels{255, 128, 255, 7}));
}

TEST_F(Images, ASubImageReadsBackItsOwnRectangle) {
  cImage root;
  const Pixels pixels = Gradient(8, 4);
  root.LoadFromData(8, 4, pixels.data(), 0);
  // Declared after root, so it is destroyed first and does not outlive the image it reads from.
  cImage part;
  part.SetAsSubImage(&root, 2, 1, 3, 2);

  // Each Gradient pixel carries its own position, so a wrong offset or row stride shows at once.
  // The second row must start at (2, 2) of the root, not at the pixel following (4, 1).
  EXPECT_EQ(PixelsOf(part), (Pixels{2, 1, 3, 255, 3, 1, 4, 255, 4, 1, 5, 255,  //
                                    2, 2, 4, 255, 3, 2, 5, 255, 4, 2, 6, 255}));
}

TEST_F(Images, FilterAndWrapSettingsAreRefusedOnSubImages) {
  cImage root;
  root.CreateColorImage(1, 2, 3, 4);
  cImage part;
  // Even a sub-image that spans the whole root, UV 0 to 1, is refused these settings.
  part.SetAsSubImageUV(&root, 1, 1, 0, 0, 1, 1);
  part.SetMagFilter(0);
  part.SetMinFilter(0);
  part.SetWrapU(1);
  part.SetWrapV(1);
  EXPECT_EQ(TakeReports(),
            "Cannot set mag filter on a texture derived from an atlas texture.\n"
            "Cannot set min filter on a texture derived from an atlas texture.\n"
            "Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.\n"
            "Cannot set UV repeat/clamp mode on a texture derived from an atlas texture.\n");

  root.SetMinFilter(0);
  root.SetWrapU(1);
  EXPECT_EQ(root.GetFlags() & 0xF8, 0x28u | 0x40u);
}

TEST_F(Images, ResizingAveragesColourOverVisiblePixelsOnly) {
  // Pixels of alpha 0 are left out of the colour average but count for alpha: 100 beside a
  // transparent 0 stays 100, while alpha becomes 255 / 2 = 127. Visible pixels weigh the same
  // whatever their alpha, so 10 at alpha 40 and 30 at alpha 60 give about 20, not the
  // alpha-weighted 22.
  struct Case {
    const char* name;
    Pixels source;
    uint32_t width, height, newWidth, newHeight;
    // The results can fall one below the exact mean, as with 149 for 100 and 200. When enlarging,
    // output pixel i samples at i * old / new: row 1 of five lies at 0.4, so its alpha is 40 * 0.6
    // + 255 * 0.4 = 126, stored as 125.
    Pixels expected;
  } cases[] = {
      {"two to one", {100, 0, 0, 255, 200, 0, 0, 255}, 2, 1, 1, 1, {149, 0, 0, 255}},
      {"transparent neighbour keeps the colour", {100, 50, 0, 255, 0, 0, 0, 0}, 2, 1, 1, 1, {100, 50, 0, 127}},
      {"two rows to one", {10, 20, 30, 40, 30, 40, 50, 60}, 1, 2, 1, 1, {19, 29, 39, 49}},
      {"one to two", {7, 8, 9, 10}, 1, 1, 2, 1, {7, 8, 9, 10, 7, 8, 9, 10}},
      // Enlarging blends one pixel with part of the next; a fully transparent one loses its colour.
      {"two to three across, one transparent",
       {100, 50, 20, 255, 0, 0, 0, 0}, 2, 1, 3, 1,
       {100, 50, 20, 255, 100, 50, 20, 85, 0, 0, 0, 0}},
      {"two rows to five",
       {10, 20, 30, 40, 200, 100, 50, 255}, 1, 2, 1, 5,
       {10, 20, 30, 40, 85, 51, 37, 125, 161, 83, 45, 211, 200, 100, 50, 255, 200, 100, 50, 255}},
      {"two rows to four, the first transparent",
       {10, 20, 30, 0, 200, 100, 50, 255}, 1, 2, 1, 4,
       {0, 0, 0, 0, 200, 100, 50, 127, 200, 100, 50, 255, 200, 100, 50, 255}},
  };
  for (const Case& c : cases) {
    // ResizePixels writes into the caller's buffer, which must already hold newWidth * newHeight *
    // 4 bytes.
    Pixels out(c.newWidth * c.newHeight * 4);
    cImage::ResizePixels(c.source.data(), c.width, c.height, out.data(), c.newWidth, c.newHeight);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST_F(Images, DeletingARootDeletesItsRegisteredSubImages) {
  cImage* root = new cImage;
  root->CreateColorImage(1, 1, 1, 1);
  // The definition must exist before LoadSubImage can find "a" by name.
  root->AddSubImageDef("a", 0, 0, 1, 1);
  cImage* registered = new cImage;
  ASSERT_TRUE(registered->LoadSubImage(root, "a", false));
  registered->SetID(7);
  // The ID is stored twice, in the image by SetID and as the registry key here, and the two must
  // agree.
  zyr::imageRegistry.AddItem(registered, 7);
  cImage* unregistered = new cImage;
  ASSERT_TRUE(unregistered->LoadSubImage(root, "a", false));
  const size_t before = renderer->LiveHandles();

  delete root;
  EXPECT_EQ(zyr::imageRegistry.GetItem(7), nullptr);
  // The sub-images draw on the root's texture and hold no handle of their own, so three images
  // account for one handle.
  EXPECT_EQ(renderer->LiveHandles(), before - 1);
  // The old pointers are only compared, not followed, since the objects may be gone.
  for (cImage* image = cImage::GetFirstImage(); image; image = image->GetNextImage()) {
    EXPECT_NE(image, registered);
    EXPECT_NE(image, unregistered);
  }
}

}  // namespace
