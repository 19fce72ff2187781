// Render targets over the recording renderer: render images keep their exact size, frame buffers
// are reused per combination of images, refusals leave the target alone, switching flips the y
// conventions of a renderer that stores images upside down (and of no other), destroying the
// image drawn into returns to the screen, and the screen is cleared on the way back except right
// after a swap.
#include "images/cframebuffer.h"
#include "images_fixture.h"
#include "shaderconstants.h"

namespace {

using imagetest::ImageCommands;

// The sign of this shader constant tells which way up drawing goes: 1 for the screen and -1 for an
// image stored upside down.
float Invert() { return zyr::engineConstants.invert.GetValues()[0]; }
// Element 5 is the y scale of the 4 x 4 projection, so negating it mirrors the picture vertically.
float OrthoY() { return zyr::GetDisplayState().ortho.mat[5]; }

TEST_F(ImageCommands, RenderImagesHaveExactlyTheSizeAskedFor) {
  // A size of 0 becomes 1, format 1 gives a depth image, and format 5 ends up as RGBA just like 0.
  struct Case {
    uint32_t width, height;
    int format, mipmap;
    uint32_t imageWidth, imageHeight, imageFormat;
    const char* reports;
  } cases[] = {
      {0, 0, 0, 0, 1, 1, zyr::kImageRGBA, ""},
      {100, 60, 0, 0, 100, 60, zyr::kImageRGBA, ""},
      {100, 60, 5, 1, 100, 60, zyr::kImageRGBA,
       "Renderer does not support non-power of 2 mipmaps, mipmapping on this image will be turned off\n"},
      {64, 32, 1, 1, 64, 32, zyr::kImageDepth, ""},
  };
  for (const Case& c : cases) {
    const uint32_t id = zyr::CreateRenderImage(c.width, c.height, c.format, c.mipmap);
    const zyr::cImage* image = zyr::GetImagePtr(id);
    ASSERT_NE(image, nullptr) << c.width;
    EXPECT_EQ(image->GetWidth(), c.imageWidth);
    // The texture has the image's own size, so 100 x 60 is not padded to 128 x 64 as an upload may
    // be.
    EXPECT_EQ(image->GetTextureWidth(), c.imageWidth);
    EXPECT_EQ(image->GetTextureHeight(), c.imageHeight);
    EXPECT_EQ(image->GetFormat(), c.imageFormat);
    // No case ends up with mipmaps: the 100 x 60 image loses them with a warning, the 64 x 32
    // depth image without one.
    EXPECT_EQ(image->GetFlags() & zyr::kImageFlagMipmap, 0u);
    EXPECT_EQ(TakeReports(), c.reports) << c.width << "x" << c.height;
  }
  // One side over the limit is enough for a refusal, even when the other is only 7.
  zyr::CreateRenderImage(7, 16385, 4, 0, 0);
  zyr::CreateRenderImage(0, 4, 4, 0, 0);
  const uint32_t taken = zyr::CreateRenderImage(4, 4, 0, 0);
  zyr::CreateRenderImage(taken, 4, 4, 0, 0);
  EXPECT_EQ(TakeReports(),
            "Failed to create image, width or height is greater than maximum size supported by the device\n"
            "Failed to create render image - image ID must be greater than 0\n"
            "Failed to create render image " + std::to_string(taken) + " - image already exists\n");
  // A refused creation must leave nothing registered under its ID.
  EXPECT_EQ(zyr::GetImageExists(7), 0);
}

TEST_F(ImageCommands, FrameBuffersAreReusedForTheSameImages) {
  zyr::CreateRenderImage(1, 32, 32, 0, 0);
  zyr::CreateRenderImage(2, 32, 32, 1, 0);
  for (int frame = 0; frame < 3; ++frame) {
    // The three calls pair colour image 1 with three different depth choices, 0, image 2 and -1,
    // and each pairing needs its own frame buffer.
    zyr::SetRenderToImage(1, 0);
    zyr::SetRenderToImage(1, 2);
    zyr::SetRenderToImage(1, -1);
    zyr::SetRenderToScreen();
  }
  // Nine switches to an image create three frame buffers, all in the first round. Creating one per
  // switch would give 9.
  EXPECT_EQ(renderer->Count("CreateFrameBuffer"), 3);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, RefusedTargetsLeaveTheTargetAsItWas) {
  zyr::CreateRenderImage(1, 32, 32, 0, 0);
  zyr::CreateRenderImage(2, 16, 16, 1, 0);
  // A real target is bound first, so that a refusal which fell back to the screen or rebound
  // something would be noticed.
  zyr::SetRenderToImage(1, 0);
  zyr::cFrameBuffer* bound = zyr::cFrameBuffer::GetBound();
  ASSERT_NE(bound, nullptr);
  // Dropping the records of the setup makes the zero counts below cover the refused calls alone.
  renderer->ClearRecords();
  zyr::SetRenderToImage(0, -1);
  zyr::SetRenderToImage(0, 0);
  // Both images exist, but 32 x 32 colour and 16 x 16 depth cannot share a frame buffer.
  zyr::SetRenderToImage(1, 2);
  zyr::SetRenderToImage(5, 0);
  zyr::SetRenderToImage(1, 6);
  EXPECT_EQ(TakeReports(),
            "Failed to set render to image, at least one image must be greater than 0\n"
            "Failed to set render to image, at least one image must be greater than 0\n"
            "Failed to create frame buffer, color and depth images must be the same size\n"
            "Failed to render to color image 5 - image does not exist \n"
            "Failed to render to depth image 6 - image does not exist \n");
  EXPECT_EQ(zyr::cFrameBuffer::GetBound(), bound);
  EXPECT_EQ(renderer->Count("BindFrameBuffer"), 0);
  EXPECT_EQ(renderer->Count("SetViewport"), 0);
  EXPECT_EQ(renderer->Count("CreateFrameBuffer"), 0);
}

TEST_F(ImageCommands, SwitchingBetweenScreenAndImageFlipsTheYConventionsOnce) {
  zyr::CreateRenderImage(1, 32, 32, 0, 0);
  zyr::CreateRenderImage(2, 32, 32, 0, 0);
  // Gives the constant a known starting sign, as the checks below compare it with exact values.
  zyr::engineConstants.invert.SetFloat(1);
  const float screenOrtho = OrthoY();
  zyr::SetRenderToImage(1, 0);
  EXPECT_EQ(Invert(), -1.0f);
  // Exact float comparison works because only the sign changes.
  EXPECT_EQ(OrthoY(), -screenOrtho);
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 32, 32)");
  EXPECT_EQ(zyr::engineConstants.resolution.GetValues()[1], 32.0f);
  zyr::SetRenderToImage(2, 0);  // image to image: nothing flips
  // A flip on every switch, instead of only between screen and image, would have brought this back
  // to 1.
  EXPECT_EQ(Invert(), -1.0f);
  EXPECT_EQ(OrthoY(), -screenOrtho);
  zyr::SetRenderToScreen();
  EXPECT_EQ(Invert(), 1.0f);
  EXPECT_EQ(OrthoY(), screenOrtho);
  EXPECT_EQ(zyr::engineConstants.resolution.GetValues()[1], 480.0f);
}

TEST_F(ImageCommands, DestroyingTheImageDrawnIntoReturnsToTheScreen) {
  zyr::CreateRenderImage(1, 32, 32, 0, 0);
  zyr::engineConstants.invert.SetFloat(1);
  zyr::SetRenderToImage(1, 0);
  renderer->ClearRecords();
  zyr::DeleteImage(1);
  EXPECT_EQ(zyr::cFrameBuffer::GetBound(), nullptr);
  EXPECT_EQ(zyr::cFrameBuffer::GetFirst(), nullptr);
  EXPECT_EQ(Invert(), 1.0f);
  // The order matters: the frame buffer is unbound before it is deleted, and it is deleted before
  // the image attached to it.
  EXPECT_EQ(renderer->Calls(), (std::vector<std::string>{"BindFrameBuffer(null)", "DeleteFrameBuffer(framebuffer1)",
                                                         "DeleteImage(image1, 1)"}));
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(ImageCommands, TheFirstSwitchBackAfterASwapDoesNotClearTheScreen) {
  zyr::CreateRenderImage(1, 32, 32, 0, 0);
  zyr::Swap();
  // Clears the records but not the memory of the swap, which the next return to the screen uses
  // up.
  renderer->ClearRecords();
  zyr::SetRenderToImage(1, 0);
  zyr::SetRenderToScreen();
  EXPECT_EQ(renderer->Count("ClearRenderTarget"), 0);
  zyr::SetRenderToImage(1, 0);
  zyr::SetRenderToScreen();
  // The count runs on from the check above, so this one clear belongs to the second return. The
  // screen then already counts as drawn on.
  EXPECT_EQ(renderer->Count("ClearRenderTarget"), 1);
}

TEST_F(ImageCommands, AFrameBufferWithoutImagesStaysOffTheList) {
  zyr::CreateRenderImage(1, 8, 8, 0, 0);
  zyr::cFrameBuffer* none = nullptr;
  {
    // The inner block destroys this object before the checks that follow it.
    zyr::cFrameBuffer empty(nullptr, true, nullptr, true, false);
    EXPECT_FALSE(empty.IsValid());
    // Read while the invalid object is still alive, so null means it was never linked, not that
    // its destructor unlinked it.
    none = zyr::cFrameBuffer::GetFirst();
  }
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(TakeReports(), "Failed to create frame buffer, either color or depth image must be specified\n");
}

}  // namespace

namespace {

// A renderer that stores images the same way up as the screen: nothing flips.
class RenderTargetsOnVulkan : public displaytest::DisplayTest {
 protected:
  RenderTargetsOnVulkan() : DisplayTest({zyr::kRendererVulkan, 640, 480, 640, 480}) {}
  void TearDown() override {
    // The screen becomes the target again before the images go, so none is deleted while being
    // drawn into.
    zyr::SetRenderToScreen();
    zyr::DeleteAllImages();
  }
};

TEST_F(RenderTargetsOnVulkan, SwitchingTargetsLeavesTheYConventionsAlone) {
  zyr::engineConstants.invert.SetFloat(1);
  const float screenOrtho = OrthoY();
  zyr::CreateRenderImage(1, 32, 32, 0, 1);  // mipmaps of any size
  // The same kind of request loses its mipmaps on the other renderer, so this also shows that the
  // renderer decides.
  EXPECT_NE(zyr::GetImagePtr(1)->GetFlags() & zyr::kImageFlagMipmap, 0u);
  zyr::SetRenderToImage(1, 0);
  EXPECT_EQ(Invert(), 1.0f);
  EXPECT_EQ(OrthoY(), screenOrtho);
  zyr::DeleteImage(1);
  EXPECT_EQ(zyr::cFrameBuffer::GetBound(), nullptr);
  // Deleting the bound image returns to the screen by another path, which must not flip the sign
  // here either.
  EXPECT_EQ(Invert(), 1.0f);
  EXPECT_EQ(renderer->Last("BindFrameBuffer"), "BindFrameBuffer(null)");
}

}  // namespace
