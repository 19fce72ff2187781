// Frame buffers: render targets over images, their depth storage, completeness and binding.
#include "gl_fixture.h"

namespace {

using zyr::OpenGL2FrameBuffer;
using zyr::OpenGL2Image;
using zyr::RendererFrameBuffer;
using zyr::RendererImage;
using Bytes = std::vector<int>;

// Owns what its helpers create: images and targets are noted in the two lists and deleted in
// TearDown, so a test must not delete them itself.
class OpenGL2FrameBuffers : public zyrtest::GLRendererTest {
 protected:
  void TearDown() override {
    if (!IsSkipped()) {
      // Targets go before the images attached to them, and both before the base class takes the
      // renderer down.
      for (RendererFrameBuffer* target : targets) renderer().DeleteFrameBuffer(target);
      for (RendererImage* image : images) renderer().DeleteImage(image, 1);
    }
    GLRendererTest::TearDown();
  }

  // With no pixels given, the image's contents are not set.
  RendererImage* Colour(uint32_t width, uint32_t height, uint32_t flags = 0, const uint8_t* pixels = nullptr) {
    RendererImage* image = nullptr;
    EXPECT_EQ(renderer().CreateImage2D(zyr::kImageFormatRGBA8, width, height, pixels, flags, &image), 0);
    images.push_back(image);
    return image;
  }
  RendererImage* Depth(uint32_t width, uint32_t height) {
    RendererImage* image = nullptr;
    EXPECT_EQ(renderer().CreateDepthImage2D(zyr::kImageFormatDepth24, width, height, 0, &image), 0);
    images.push_back(image);
    return image;
  }
  // The result is the code that creation should return. A failed creation can still leave a frame
  // buffer behind, so the pointer is noted for deletion whatever the result.
  RendererFrameBuffer* Target(RendererImage* colour, RendererImage* depth, int forceDepth, int result = 0) {
    RendererFrameBuffer* target = nullptr;
    EXPECT_EQ(renderer().CreateFrameBuffer(colour, depth, forceDepth, &target), result);
    targets.push_back(target);
    return target;
  }
  static OpenGL2FrameBuffer* Record(RendererFrameBuffer* target) { return static_cast<OpenGL2FrameBuffer*>(target); }

  // Reads from whichever frame buffer is bound at the time, starting with the top row.
  static Bytes ReadBound(uint32_t width, uint32_t height, zyr::Renderer& renderer) {
    uint8_t* pixels = nullptr;
    renderer.GetDataFromScreen(&pixels, 0, 0, width, height);
    Bytes bytes(pixels, pixels + width * height * 4);
    delete[] pixels;
    return bytes;
  }

  std::vector<RendererImage*> images;
  std::vector<RendererFrameBuffer*> targets;
};

TEST_F(OpenGL2FrameBuffers, DepthComesFromTheDepthImageOrFromARenderBufferWhenForced) {
  struct Case {
    const char* name;
    bool colour, depthImage;
    int forceDepth;
    GLint depthAttachment;  // object type at the depth attachment
  } cases[] = {
      {"colour", true, false, 0, GL_NONE},
      {"colour, forced depth", true, false, 1, GL_RENDERBUFFER_EXT},
      {"colour and depth image", true, true, 1, GL_TEXTURE},
      {"depth image only (a shadow map)", false, true, 0, GL_TEXTURE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RendererFrameBuffer* target =
        Target(c.colour ? Colour(32, 16) : nullptr, c.depthImage ? Depth(32, 16) : nullptr, c.forceDepth);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    // Creation has to bind the new frame buffer to attach to it, so this checks that it does not
    // stay bound.
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);  // the window is bound again

    // Bound directly through OpenGL for the query and unbound again below, so that the renderer's
    // record of the binding stays true.
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, Record(target)->frameBuffer);
    GLint type = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &type);
    EXPECT_EQ(type, c.depthAttachment);
    glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    // A render buffer is made only when depth is forced and no depth image is given; in the third
    // case the image takes precedence.
    EXPECT_EQ(Record(target)->depthRenderBuffer != 0, c.depthAttachment == GL_RENDERBUFFER_EXT);
  }
}

TEST_F(OpenGL2FrameBuffers, AForcedDepthRenderBufferTakesTheColourImagesSize) {
  RendererFrameBuffer* target = Target(Colour(40, 24), nullptr, 1);
  GLint size[2] = {};
  glBindRenderbuffer(GL_RENDERBUFFER_EXT, Record(target)->depthRenderBuffer);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &size[0]);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &size[1]);
  EXPECT_EQ(Bytes(size, size + 2), (Bytes{40, 24}));

  // The depth test works in it: a clear to depth 0.5 reads back as 0.5.
  renderer().BindFrameBuffer(nullptr, target);
  // Neither 0 nor 1, so the value cannot be a leftover default; the clear depth is set back to 1
  // straight after the clear.
  glClearDepth(0.5);
  renderer().ClearDepthBuffer();
  glClearDepth(1);
  GLfloat depth = 0;
  glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_FLOAT_EQ(depth, 0.5f);
  renderer().BindFrameBuffer(nullptr, nullptr);
}

// Forced depth takes the colour image's size; with no colour image there is none to take, and
// the frame buffer, left without any attachment, is reported incomplete instead of reading a size
// from nothing.
TEST_F(OpenGL2FrameBuffers, AFrameBufferWithoutImagesIsIncomplete) {
  for (int forceDepth : {0, 1}) {
    RendererFrameBuffer* target = Target(nullptr, nullptr, forceDepth, zyr::kOpenGL2FrameBufferIncomplete);
    ASSERT_NE(target, nullptr);  // kept for the caller to delete
    EXPECT_EQ(Record(target)->depthRenderBuffer, 0u);
    // 36055 is the decimal value of that same OpenGL status, so the two reports name one cause.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"E GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT",
                                                   "E CreateFrameBuffer error: 36055"}));
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
  }
  // Without a place to put the result, the call is refused with an error code.
  EXPECT_EQ(renderer().CreateFrameBuffer(nullptr, nullptr, 0, nullptr), zyr::kRendererNullArgument);
  EXPECT_EQ(renderer().DeleteFrameBuffer(nullptr), zyr::kRendererNullArgument);
}

// An image render target holds its rows upside down compared with the screen: the first row
// uploaded is the bottom row drawn.
TEST_F(OpenGL2FrameBuffers, AnUploadedImageReadsBackThroughItsFrameBuffer) {
  const uint8_t pixels[2 * 3 * 4] = {
      10, 20, 30, 255, 40, 50, 60, 255,    // row 0
      70, 80, 90, 255, 100, 110, 120, 255,  // row 1
      130, 140, 150, 255, 160, 170, 180, 255};
  RendererFrameBuffer* target = Target(Colour(2, 3, 0, pixels), nullptr, 1);
  ASSERT_EQ(renderer().BindFrameBuffer(nullptr, target), 0);
  EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), GLint(Record(target)->frameBuffer));
  // Row 2 of the upload comes first: the read-back delivers the highest OpenGL row first, and the
  // upload put its row 0 at the bottom.
  EXPECT_EQ(ReadBound(2, 3, renderer()), (Bytes{130, 140, 150, 255, 160, 170, 180, 255, 70, 80, 90, 255, 100, 110,
                                                120, 255, 10, 20, 30, 255, 40, 50, 60, 255}));

  // And what is drawn into the target lands in the image.
  renderer().ClearRenderTarget(0, 1, 0, 1);
  // Back to the window before the image's data is fetched.
  ASSERT_EQ(renderer().BindFrameBuffer(nullptr, nullptr), 0);
  EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
  RendererImage* image = images.back();
  uint8_t* data = nullptr;
  // 2 * 3 pixels of 4 bytes make 24. The buffer belongs to the caller, who frees it with delete[].
  ASSERT_EQ(renderer().GetImageData(&image, &data), 24u);
  for (int pixel = 0; pixel < 6; ++pixel) EXPECT_EQ(Bytes(data + pixel * 4, data + pixel * 4 + 4), (Bytes{0, 255, 0, 255}));
  delete[] data;
}

TEST_F(OpenGL2FrameBuffers, LeavingATargetRegeneratesItsMipmaps) {
  RendererImage* image = Colour(4, 4, zyr::kImageGenerateMipmaps);
  RendererFrameBuffer* target = Target(image, nullptr, 0);
  renderer().BindFrameBuffer(nullptr, target);
  renderer().ClearRenderTarget(1, 0, 0, 1);
  // Leaving the target is what rebuilds the smaller levels; the clear itself wrote level 0 alone.
  renderer().BindFrameBuffer(nullptr, nullptr);

  renderer().SetActiveUnit(0);
  renderer().BindImage(static_cast<OpenGL2Image*>(image), 0);
  GLubyte smallest[4] = {};
  // A 4 x 4 image has levels of 4, 2 and 1 pixels, so level 2 is a single pixel. It is red only if
  // the levels were rebuilt after the clear.
  glGetTexImage(GL_TEXTURE_2D, 2, GL_RGBA, GL_UNSIGNED_BYTE, smallest);
  EXPECT_EQ(Bytes(smallest, smallest + 4), (Bytes{255, 0, 0, 255}));
}

TEST_F(OpenGL2FrameBuffers, DeletingTheBoundTargetBindsTheWindow) {
  // Made without the Target helper, because this test deletes the frame buffer itself and TearDown
  // would delete it a second time.
  RendererFrameBuffer* target = nullptr;
  ASSERT_EQ(renderer().CreateFrameBuffer(Colour(8, 8), nullptr, 1, &target), 0);
  const GLuint first = Record(target)->frameBuffer;
  renderer().BindFrameBuffer(nullptr, target);

  // Creating into a filled slot deletes the frame buffer there first.
  ASSERT_EQ(renderer().CreateFrameBuffer(Colour(8, 8), nullptr, 0, &target), 0);
  // The old OpenGL object is gone, and since it was the bound one, both the renderer's record and
  // OpenGL must have gone back to the window.
  EXPECT_EQ(glIsFramebuffer(first), GL_FALSE);
  EXPECT_EQ(renderer().boundFrameBuffer, nullptr);
  EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);

  // The second round deletes the bound target directly and expects the same return to the window,
  // so no pointer to a deleted frame buffer is kept.
  renderer().BindFrameBuffer(nullptr, target);
  EXPECT_EQ(renderer().DeleteFrameBuffer(target), 0);
  EXPECT_EQ(renderer().boundFrameBuffer, nullptr);
  EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
}

}  // namespace
