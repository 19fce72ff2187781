// Frame buffers over images: rendering into an image and reading it back, the images that
// cannot be render targets, the depth storage a frame buffer makes and deletes itself, and the
// engine drawing on to the screen when a target is refused.
#include "frame/display.h"
#include "images/cframebuffer.h"
#include "linebatch.h"
#include "rendererselect.h"
#include "vulkan_fixture.h"
#include "zyrshader.h"

namespace {

using VulkanFrameBuffers = zyrtest::VulkanRendererTest;
using Bytes = std::vector<uint8_t>;

using zyrtest::ReadImage;

using zyrtest::Repeat;

using zyrtest::kRenderTarget;

// The render pass follows from the depth choice: none gives the colour-only pass, forceDepth gives
// the pass with its own depth, and mipmaps change nothing. Clearing a bound frame buffer opens its
// pass, and binding null closes it, which has to happen before the image can be read.
TEST_F(VulkanFrameBuffers, ClearedRenderTargetReadsBack) {
  struct Case {
    const char* name;
    uint32_t imageFlags;
    int forceDepth;
    uint8_t renderPass;
  } cases[] = {
      {"colour only", 0, 0, zyr::kPassColourOnly},
      {"with its own depth", 0, 1, zyr::kPassOwnDepth},
      {"with generated mipmaps", zyr::kImageGenerateMipmaps, 0, zyr::kPassColourOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyr::RendererImage* image = nullptr;
    zyr::RendererFrameBuffer* frameBuffer = nullptr;
    ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 8, 4, nullptr, kRenderTarget | c.imageFlags, &image), 0);
    ASSERT_EQ(renderer->CreateFrameBuffer(image, nullptr, c.forceDepth, &frameBuffer), 0);
    auto* vulkanFrameBuffer = static_cast<zyr::VulkanFrameBuffer*>(frameBuffer);
    EXPECT_EQ(vulkanFrameBuffer->renderPassIndex, c.renderPass);
    EXPECT_EQ(vulkanFrameBuffer->width, 8);
    renderer->BindFrameBuffer(nullptr, frameBuffer);
    renderer->ClearRenderTarget(0, 0.5f, 1, 1);
    EXPECT_EQ(renderer->IsRenderPassActive(), 1);
    renderer->BindFrameBuffer(nullptr, nullptr);
    EXPECT_EQ(renderer->IsRenderPassActive(), 0);
    // A half becomes 128, as 0.5 times 255 is 127.5 and rounds up; 8 by 4 pixels make the 32
    // repeats. The first read comes while the frame is still open, the second after Swap, so the
    // content must outlast the frame.
    EXPECT_EQ(ReadImage(*renderer, image), Repeat({0, 128, 255, 255}, 32));
    ASSERT_EQ(renderer->Swap(), 0);
    EXPECT_EQ(ReadImage(*renderer, image), Repeat({0, 128, 255, 255}, 32));
    // The frame buffer goes before the image it was made over.
    renderer->DeleteFrameBuffer(frameBuffer);
    renderer->DeleteImage(image, 0);
  }
}

TEST_F(VulkanFrameBuffers, ImagesThatCannotBeRenderTargetsAreRefused) {
  const uint8_t pixel[4] = {};
  zyr::RendererImage* loaded = nullptr;
  zyr::RendererImage* floats = nullptr;
  zyr::RendererImage* target = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 1, 1, pixel, 0, &loaded), 0);
  // Made with the render target flag, so that the refusal can only be about the format.
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatR32F, 1, 1, nullptr, kRenderTarget, &floats), 0);
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 1, 1, nullptr, kRenderTarget, &target), 0);
  struct Case {
    zyr::RendererImage* colour;
    zyr::RendererImage* depth;
    // The expected message tells the refusals apart, since all three return the same code. The
    // second row has a valid colour image, so the check reaches the depth image.
    std::string report;
  } cases[] = {
      {loaded, nullptr,
       "E Vulkan does not support rendering to loaded images, only images create with CreateRenderImage can be used "
       "with SetRenderToImage"},
      {target, loaded, "E Cannot render depth to an image unless it was created with a depth format in CreateRenderImage"},
      {floats, nullptr,
       "E Cannot render to an image of this format, render targets must be RGBA colour images or 32-bit float depth "
       "images"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    zyr::RendererFrameBuffer* frameBuffer = nullptr;
    EXPECT_EQ(renderer->CreateFrameBuffer(c.colour, c.depth, 0, &frameBuffer), zyr::kRendererUnusable);
    EXPECT_EQ(Reports(), std::vector<std::string>{c.report});
    renderer->DeleteFrameBuffer(frameBuffer);
  }
  // Without a place for the result the call fails before anything else matters, although the
  // target itself is usable.
  EXPECT_EQ(renderer->CreateFrameBuffer(target, nullptr, 0, nullptr), zyr::kRendererNullArgument);
  zyr::RendererFrameBuffer* frameBuffer = nullptr;
  ASSERT_EQ(renderer->CreateFrameBuffer(target, nullptr, 0, &frameBuffer), 0);
  // Making a frame buffer is enough to lock the image: it was never bound or drawn to, yet new
  // pixel data is refused from then on.
  EXPECT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 1, 1, pixel, 0, &target), zyr::kRendererUnusable);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Cannot recreate image data on an image that has been used with "
                                                "SetRenderToImage, only modifications by the GPU are allowed"});
}

// Two frame buffers share one colour image, one with the caller's depth image and one with depth
// storage of its own. Deleting the second must take its own depth along but leave the shared
// colour image usable.
TEST_F(VulkanFrameBuffers, BothImagesTakeTheColourSizeAndOwnDepthGoesWithTheFrameBuffer) {
  zyr::RendererImage* colour = nullptr;
  zyr::RendererImage* depth = nullptr;
  ASSERT_EQ(renderer->CreateImage2D(zyr::kImageFormatRGBA8, 8, 8, nullptr, kRenderTarget, &colour), 0);
  ASSERT_EQ(renderer->CreateDepthImage2D(zyr::kImageFormatDepth32F, 8, 8, 0, &depth), 0);
  zyr::RendererFrameBuffer* both = nullptr;
  ASSERT_EQ(renderer->CreateFrameBuffer(colour, depth, 0, &both), 0);
  EXPECT_EQ(static_cast<zyr::VulkanFrameBuffer*>(both)->renderPassIndex, zyr::kPassCallerDepth);
  zyr::RendererFrameBuffer* owning = nullptr;
  ASSERT_EQ(renderer->CreateFrameBuffer(colour, nullptr, 1, &owning), 0);
  // Kept because the frame buffer is deleted below and can no longer be asked for it.
  zyr::VulkanImage* ownDepth = static_cast<zyr::VulkanFrameBuffer*>(owning)->depthImage;
  ASSERT_NE(ownDepth, nullptr);
  // Both frame buffers are used in the open frame, so its commands still refer to the one deleted
  // next.
  renderer->BindFrameBuffer(nullptr, owning);
  renderer->ClearRenderTarget(1, 0, 0, 1);
  renderer->BindFrameBuffer(nullptr, both);
  renderer->ClearRenderTarget(0, 1, 0, 1);
  renderer->ClearDepthBuffer();
  renderer->BindFrameBuffer(nullptr, nullptr);
  renderer->DeleteFrameBuffer(owning);
  // Deletion only marks the image at first. Reading the flag is valid here because no Swap has
  // come between; after the swaps below the pointer may only be compared.
  EXPECT_TRUE(ownDepth->flags & zyr::VulkanImage::kDeleted);
  // Three swaps pass through both frame slots, after which the marked objects must be gone from
  // the renderer's lists.
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  for (zyr::VulkanImage* image = renderer->images; image; image = image->next) EXPECT_NE(image, ownDepth);
  for (zyr::VulkanFrameBuffer* frameBuffer = renderer->frameBuffers; frameBuffer; frameBuffer = frameBuffer->next)
    EXPECT_NE(frameBuffer, owning);
  // Green was cleared last, through the frame buffer that remains, over the red of the deleted
  // one; 8 by 8 pixels make 64.
  EXPECT_EQ(ReadImage(*renderer, colour), Repeat({0, 255, 0, 255}, 64));
}

}  // namespace

namespace {

// The engine over the Vulkan renderer, drawing to the screen.
class EngineRenderTargets : public zyrtest::VulkanEngineTest {
 protected:
  void SetUp() override {
    VulkanEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Window, device and virtual resolution share one size.
    zyr::SetDisplayWindowSize(kWidth, kHeight);
    zyr::SetDisplayDeviceSize(kWidth, kHeight);
    zyr::ZYRShader::InitGlobals(0, kWidth, kHeight);
    zyr::SetVirtualResolution(kWidth, kHeight);
    zyr::InitLineBatch();
    // Throws away the messages from set-up, so that the test compares only its own.
    Reports();
  }
  void TearDown() override {
    // After a skipped set-up there may be no renderer. Otherwise images and shaders are deleted
    // while it is still there, before the base fixture takes it down.
    if (renderer) {
      zyr::DeleteAllImages();
      zyr::ZYRShader::DeleteAll();
    }
    VulkanEngineTest::TearDown();
  }
};

// The refusal must leave nothing on either side: no bound or listed frame buffer in the engine,
// and after some frames none in the renderer.
TEST_F(EngineRenderTargets, ATargetTheRendererRefusesLeavesNothingAndDrawingStaysOnTheScreen) {
  zyr::CreateImageColor(1, 255, 0, 0, 255);  // loaded, not made for drawing into
  zyr::SetRenderToImage(1, 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"E Vulkan does not support rendering to loaded images, only images "
                                                "create with CreateRenderImage can be used with SetRenderToImage"});
  EXPECT_EQ(zyr::cFrameBuffer::GetBound(), nullptr);
  EXPECT_EQ(zyr::cFrameBuffer::GetFirst(), nullptr);
  zyr::SetClearColor(0, 0, 255);
  // With no frame buffer bound, this clear goes to the screen.
  zyr::ClearScreen();
  // The renderer lets go of deleted objects over later frames, so its list is checked only after
  // three swaps.
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(renderer->Swap(), 0);
  EXPECT_EQ(renderer->frameBuffers, nullptr);
  // The refusal is reported once, when the target is set, and not again by the frames that follow.
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
