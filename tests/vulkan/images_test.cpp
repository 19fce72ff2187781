// Images: uploads and read-back in every format, mip levels, refused updates, versions that
// replace an image used by a frame, and the ageing of deleted images.
#include "vulkan_fixture.h"

namespace {

using VulkanImages = zyrtest::VulkanRendererTest;
using Bytes = std::vector<uint8_t>;

// Byte i is seed + i * 7 modulo 256, so seed 9 gives 9, 16, 23 and so on. As 7 is odd, 256
// consecutive bytes all differ, and content that lands at a wrong offset shows up unless it is off
// by a multiple of 256.
Bytes Pattern(size_t count, uint8_t seed) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

using zyrtest::ReadImage;

// The cast is unchecked: the handle must have come from a Vulkan renderer. Null stays null.
zyr::VulkanImage* Image(zyr::RendererImage* handle) { return static_cast<zyr::VulkanImage*>(handle); }

// Half floats and floats are copied as bytes, so any pattern comes back unchanged.
TEST_F(VulkanImages, EverySupportedFormatRoundTrips) {
  // The loop relies on the format numbers running without a gap from R8 to RGBA32F, since the
  // assertion on VulkanImageFormat would fail on a number it does not know.
  for (uint32_t format = zyr::kImageFormatR8; format <= zyr::kImageFormatRGBA32F; ++format) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    if (!renderer->IsImageFormatSupported(format)) continue;
    VkFormat vkFormat;
    uint32_t bytesPerPixel;
    ASSERT_TRUE(zyr::VulkanImageFormat(format, vkFormat, bytesPerPixel));
    // The odd size of 5x3 makes tightly packed rows whose length is often no multiple of four (5
    // bytes a row at one byte per pixel), so row padding that is added or dropped on the way
    // breaks the comparison. The seed changes with the format, so content left over from the
    // previous image does not match.
    const Bytes pixels = Pattern(5 * 3 * bytesPerPixel, uint8_t(format));
    zyr::RendererImage* image = nullptr;
    ASSERT_EQ(renderer->CreateImage2D(format, 5, 3, pixels.data(), 0, &image), 0);
    EXPECT_EQ(ReadImage(*renderer, image), pixels) << "from the staging buffer";
    // The first read-back came before any Swap and the second comes after it, so the same pixels
    // are checked on both paths.
    ASSERT_EQ(renderer->Swap(), 0);
    EXPECT_EQ(ReadImage(*renderer, image), pixels) << "from the device";
    renderer->DeleteImage(image, 0);
  }
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

TEST_F(VulkanImages, MipLevelCountsAndGeneratedMipmaps) {
  // The level count follows the larger side, halved and rounded down until it is 1: 1000, 500,
  // 250, 125, 62, 31, 15, 7, 3, 1 makes 10 levels, and 16x4 makes 5 although its height reaches 1
  // after three. Without either mipmap flag the count is 1 whatever the size.
  struct Case {
    uint32_t width, height, flags, levels;
  } cases[] = {{1000, 600, zyr::kImageMipmapped, 10}, {1, 1, zyr::kImageMipmapped, 1},
               {1000, 600, 0, 1},                     {16, 4, zyr::kImageGenerateMipmaps, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " flags " << c.flags);
    const Bytes pixels = Pattern(c.width * c.height * 4, 3);
    zyr::RendererImage* image = nullptr;
    ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, c.width, c.height, pixels.data(), c.flags, &image), 0);
    EXPECT_EQ(Image(image)->mipLevels, c.levels);
    ASSERT_EQ(renderer->Swap(), 0);
    // The expected bytes are those of the full-size level alone.
    EXPECT_EQ(ReadImage(*renderer, image), pixels);
    renderer->DeleteImage(image, 0);
  }
}

TEST_F(VulkanImages, RefusedUpdatesGiveTheirCodesAndMessages) {
  // At 1024 bytes this covers the largest update in the table, so no case reads past its end.
  const Bytes pixels = Pattern(16 * 16 * 4, 1);
  zyr::RendererImage* mipmapped = nullptr;
  zyr::RendererImage* generated = nullptr;
  zyr::RendererImage* depth = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 16, 16, pixels.data(), zyr::kImageMipmapped, &mipmapped), 0);
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 16, 16, pixels.data(), zyr::kImageGenerateMipmaps, &generated), 0);
  ASSERT_EQ(renderer->CreateDepthImage2D(zyr::kImageFormatDepth32F, 16, 16, 0, &depth), 0);
  // A 16x16 image has levels 0 to 4, of sizes 16, 8, 4, 2 and 1. At level 1 a piece 4 wide at x 6
  // ends at 10, beyond 8, and is refused, while the last case ends exactly at 8 and is accepted.
  // Zero size and depth images share result 2 and differ only in their message; a null image or
  // null pixels give 1 with no message.
  struct Case {
    zyr::RendererImage* image;
    uint32_t level, x, y, width, height;
    const uint8_t* pixels;
    int result;
    std::vector<std::string> reports;
  } cases[] = {
      {mipmapped, 1, 6, 0, 4, 4, pixels.data(), 50,
       {"E Mip level: 1, Image size: 8x8, Data offset: 6x0, Data size: 4x4", "E Image data does not fit in image bounds"}},
      {mipmapped, 5, 0, 0, 1, 1, pixels.data(), 51, {"E Image mipmap level 5 does not exist, image has 5 mip levels"}},
      {mipmapped, 0, 0, 0, 0, 4, pixels.data(), 2, {"E Tried to update an image with zero size"}},
      {mipmapped, 0, 0, 0, 4, 4, nullptr, 1, {}},
      {nullptr, 0, 0, 0, 4, 4, pixels.data(), 1, {}},
      {generated, 2, 0, 0, 4, 4, pixels.data(), 0, {}},
      {depth, 0, 0, 0, 4, 4, pixels.data(), 2,
       {"E Cannot update image data on depth images, only modifications by the GPU are allowed"}},
      {mipmapped, 1, 4, 4, 4, 4, pixels.data(), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(renderer->UpdateSubImage2D(c.image, c.level, c.x, c.y, c.width, c.height, c.pixels), c.result);
    // Reports hands over what has gathered since its last call, so each case sees its own messages
    // only. That is why cases without a message can follow ones that have one.
    EXPECT_EQ(Reports(), c.reports);
  }
  // The handle passed for the result is mipmapped again, so that image must not be used below this
  // call.
  EXPECT_EQ(renderer->CreateImage2D(12, 1, 1, pixels.data(), 0, &mipmapped), zyr::kVulkanUnknownFormat);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Image format 12 is not recognised"});
  EXPECT_FALSE(renderer->IsImageFormatSupported(12));
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Image format 12 is not recognised"});
}

// A draw of the frame still reads the old content, so a piece goes into a copy of it.
TEST_F(VulkanImages, PartialUpdateOfAnImageUsedThisFrameGoesToANewVersion) {
  const Bytes red(4 * 4 * 4, 0x80), green = Pattern(2 * 2 * 4, 9), blue = Pattern(1 * 1 * 4, 50);
  zyr::RendererImage* image = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 4, 4, red.data(), 0, &image), 0);
  // Ends the frame that created the image, so the updates below belong to a later frame than the
  // first upload.
  ASSERT_EQ(renderer->Swap(), 0);
  zyr::VulkanImageVersion* sampled = Image(image)->Current();
  sampled->flags |= zyr::VulkanImageVersion::kUsedThisFrame;  // as a draw's descriptor set marks it
  ASSERT_EQ(renderer->UpdateSubImage2D(image, 0, 1, 1, 2, 2, green.data()), 0);
  zyr::VulkanImageVersion* updated = Image(image)->Current();
  EXPECT_NE(updated, sampled);
  // The old version stays for the draw that reads it, and one image copy is queued to bring the
  // pixels outside the piece into the new version.
  EXPECT_EQ(Image(image)->versions.GetCount(), 2u);
  EXPECT_EQ(Image(image)->imageCopies.GetCount(), 1u);
  ASSERT_EQ(renderer->UpdateSubImage2D(image, 0, 3, 0, 1, 1, blue.data()), 0);
  EXPECT_EQ(Image(image)->Current(), updated) << "the second piece goes into the same new version";

  Bytes expected = red;
  // The green piece starts at pixel (1, 1). With 4 pixels a row and 4 bytes a pixel its rows go to
  // bytes (1 * 4 + 1) * 4 = 20 and (2 * 4 + 1) * 4 = 36, 8 bytes each.
  for (uint32_t row = 0; row < 2; ++row)
    std::copy(green.begin() + row * 8, green.begin() + row * 8 + 8, expected.begin() + ((row + 1) * 4 + 1) * 4);
  std::copy(blue.begin(), blue.end(), expected.begin() + 3 * 4);
  // Of the 64 bytes, 16 are green and 4 blue; the other 44 can be 0x80 only through the copy from
  // the old version. No Swap comes before this read.
  EXPECT_EQ(ReadImage(*renderer, image), expected);
}

TEST_F(VulkanImages, PartialUpdatesOfABlankImageStartFromUndefined) {
  zyr::RendererImage* image = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 4, 4, nullptr, 0, &image), 0);
  EXPECT_EQ(ReadImage(*renderer, image), Bytes(64, 0)) << "never written";
  const Bytes piece = Pattern(2 * 4 * 4, 4);
  ASSERT_EQ(renderer->UpdateSubImage2D(image, 0, 0, 0, 2, 4, piece.data()), 0);
  ASSERT_EQ(renderer->Swap(), 0);  // validation fails the test on a barrier from the wrong layout
  const Bytes read = ReadImage(*renderer, image);
  // Must stop the test on a short result, because the loop below builds iterators up to byte 56.
  ASSERT_EQ(read.size(), 64u);
  // Only the left two pixels of each row were written, so only they are compared; the right half
  // has no defined content. Row 2, for example, compares image bytes 32 to 39 with piece bytes 16
  // to 23.
  for (uint32_t row = 0; row < 4; ++row)
    EXPECT_EQ(Bytes(read.begin() + row * 16, read.begin() + row * 16 + 8), Bytes(piece.begin() + row * 8, piece.begin() + row * 8 + 8));
}

TEST_F(VulkanImages, DeletedImagesGoOnceNoFrameInFlightUsesThem) {
  struct Case {
    bool usedThisFrame;
    int sweepsUntilGone;
  } cases[] = {{true, 2}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "used this frame " << c.usedThisFrame);
    const uint8_t pixel[4] = {1, 2, 3, 4};
    zyr::RendererImage* image = nullptr;
    ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 1, 1, pixel, 0, &image), 0);
    ASSERT_EQ(renderer->Swap(), 0);
    ASSERT_EQ(renderer->Swap(), 0);
    ASSERT_EQ(renderer->Swap(), 0);  // the upload has aged out
    // Set by hand in place of a draw. The first Swap then only ages the use and the second removes
    // the image; without the mark the first one removes it.
    if (c.usedThisFrame) Image(image)->Current()->flags |= zyr::VulkanImageVersion::kUsedThisFrame;
    renderer->DeleteImage(image, 0);
    for (int sweep = 1; sweep <= c.sweepsUntilGone; ++sweep) {
      // The newest image is the head of the renderer's list, so comparing the head tells whether
      // it is still there. After the loop the pointer may dangle and is only compared, not
      // followed.
      ASSERT_EQ(renderer->images, image) << "alive before sweep " << sweep;
      ASSERT_EQ(renderer->Swap(), 0);
    }
    EXPECT_NE(renderer->images, image);
  }
}

TEST_F(VulkanImages, UploadsMadeWithoutASurfaceReachTheImageOnceItReturns) {
  renderer->DestroySurface();
  const Bytes pixels = Pattern(2 * 2 * 4, 7);
  zyr::RendererImage* image = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 2, 2, pixels.data(), 0, &image), 0);
  // Without a surface Swap still succeeds, and the waiting upload has to outlive as many calls as
  // age out an upload in the deletion test.
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  ASSERT_EQ(renderer->ResizeWindow(nullptr, window, kWidth, kHeight), 0);
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(ReadImage(*renderer, image), pixels);
}

}  // namespace

namespace {

// The runtime's record belongs to the image and goes with it.
TEST_F(VulkanImages, VRImagesRefuseMipmapsAndOwnTheirRecord) {
  const uint8_t pixels[16] = {};
  zyr::RendererImage* mipmapped = nullptr;
  zyr::RendererImage* plain = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 2, 2, pixels, zyr::kImageMipmapped, &mipmapped), 0);
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 2, 2, pixels, 0, &plain), 0);
  // The call returns nothing, so a refusal shows only in the report and in the list of VR images
  // staying empty.
  renderer->SetVRImage(Image(mipmapped), 1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Cannot enable VR mode on this image as it contains mipmaps"});
  EXPECT_EQ(renderer->vrImages.GetCount(), 0u);
  EXPECT_EQ(renderer->GetVRImageData(Image(plain)), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Failed to get VR image data, it has not been set as a VR image"});
  renderer->SetVRImage(Image(plain), 1);
  ASSERT_EQ(renderer->Swap(), 0);
  const zyr::VulkanVRImageData* data = renderer->GetVRImageData(Image(plain));
  ASSERT_NE(data, nullptr);
  // The record names the image of the current version, so it has to follow when an update replaces
  // that version.
  EXPECT_EQ(data->image, Image(plain)->Current()->image);
  EXPECT_EQ(data->width, 2u);
  EXPECT_EQ(data->sampleCount, 1u);
  EXPECT_EQ(renderer->GetVRImageData(Image(plain)), data) << "one record per image, refreshed";
  renderer->ResetVRImages();
  EXPECT_EQ(Image(plain)->Current()->layoutState, zyr::kLayoutSampled);
  // Switching VR mode off takes the image out of the list only; its record stays until the image
  // itself is deleted.
  renderer->SetVRImage(Image(plain), 0);
  EXPECT_EQ(renderer->vrImages.GetCount(), 0u);
  renderer->DeleteImage(plain, 0);  // the record goes with it (a leak shows under the sanitizer)
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
}

}  // namespace
