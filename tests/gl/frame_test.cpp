// Frame-level operations: clears through the state cache, antialiasing and reading the screen.
#include "gl_fixture.h"

namespace {

using OpenGL2Frame = zyrtest::GLRendererTest;
using Bytes = std::vector<int>;

// Four bytes a pixel, widened to int so that a failed comparison prints numbers. The renderer
// allocates the buffer and the caller frees it with delete[].
Bytes ReadScreen(zyr::Renderer& renderer, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  uint8_t* pixels = nullptr;
  renderer.GetDataFromScreen(&pixels, x, y, width, height);
  Bytes bytes(pixels, pixels + width * height * 4);
  delete[] pixels;
  return bytes;
}

Bytes Repeat(const Bytes& pixel, size_t times) {
  Bytes bytes;
  for (size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
  return bytes;
}

TEST_F(OpenGL2Frame, ClearThenReadBackGivesExactBytes) {
  struct Case {
    // Colours are chosen to give whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    float colour[4];
    int32_t x, y;
    uint32_t width, height;
    Bytes pixel;
  } cases[] = {
      {{0, 0, 0, 1}, 0, 0, 1, 1, {0, 0, 0, 255}},
      {{1, 0, 0, 1}, 10, 20, 2, 3, {255, 0, 0, 255}},
      {{0.2f, 0.4f, 0.6f, 1}, 0, 0, 64, 48, {51, 102, 153, 255}},
      {{1, 1, 1, 1}, 63, 47, 1, 1, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    renderer().ClearRenderTarget(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
    EXPECT_EQ(ReadScreen(renderer(), c.x, c.y, c.width, c.height), Repeat(c.pixel, c.width * c.height));
  }
}

// OpenGL counts rows from the bottom; the read-back starts with the top row.
TEST_F(OpenGL2Frame, ReadBackStartsWithTheTopRow) {
  // The target is blue, then a scissored clear paints OpenGL's row 47 green. That is the top row
  // of a target 48 high.
  renderer().ClearRenderTarget(0, 0, 1, 1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 47, 64, 1);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const Bytes green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  Bytes expected = Repeat(green, 2);
  for (const Bytes& row : {Repeat(blue, 2), Repeat(blue, 2)}) expected.insert(expected.end(), row.begin(), row.end());
  // The y passed in still counts from the bottom: rows 45 to 47 are read and row 47 is delivered
  // first, so green leads and two blue rows follow.
  EXPECT_EQ(ReadScreen(renderer(), 0, 45, 2, 3), expected);
  EXPECT_EQ(ReadScreen(renderer(), 0, 47, 1, 1), green);
}

// Whatever a draw left, a clear reaches the whole target and its depth: the scissor test goes
// off and depth writes on, also when the cache does not know the state (-1).
TEST_F(OpenGL2Frame, ClearsSwitchScissorOffAndDepthWritesOn) {
  struct Case {
    int8_t scissorTest, depthWrite;  // cache states before the clear
    bool depthOnly;
  } cases[] = {{1, 0, false}, {0, 1, false}, {-1, -1, false}, {1, 0, true}, {-1, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // OpenGL starts in the worst state for a clear: one pixel open to drawing and depth writes
    // off.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDepthMask(GL_FALSE);
    // The cache is set by hand to what each case claims. Where it claims the wanted state, OpenGL
    // is brought into line below, since the clear may then rightly skip the call; -1 leaves OpenGL
    // in the worst state.
    renderer().scissorTestState = c.scissorTest;
    renderer().depthWriteState = c.depthWrite;
    if (c.scissorTest == 0) glDisable(GL_SCISSOR_TEST);
    if (c.depthWrite == 1) glDepthMask(GL_TRUE);

    // A depth unlike the usual 1 shows that ClearDepthBuffer did the writing; the full clear goes
    // back to 1 just before it runs.
    glClearDepth(0.25);
    if (c.depthOnly) {
      renderer().ClearDepthBuffer();
    } else {
      glClearDepth(1);
      renderer().ClearRenderTarget(1, 0, 0, 1);
    }
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(renderer().scissorTestState, 0);
    EXPECT_EQ(renderer().depthWriteState, 1);
    GLfloat depth = 0;
    // The pixel lies outside the one-pixel scissor box, so it has the new value only if the test
    // was off and depth writes were on.
    glReadPixels(40, 30, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, c.depthOnly ? 0.25f : 1.0f);
    if (!c.depthOnly) {
      EXPECT_EQ(ReadScreen(renderer(), 40, 30, 1, 1), (Bytes{255, 0, 0, 255}));
    }
  }
  // Back to OpenGL's default, so that later clears do not use 0.25.
  glClearDepth(1);
}

TEST_F(OpenGL2Frame, OnlyMode1TurnsAntialiasingOn) {
  struct Case {
    int mode;
    // Mode 1 comes again after mode 2 to show that the switch works in both directions; 2 and -1
    // count as off.
    GLboolean enabled;
  } cases[] = {{1, GL_TRUE}, {0, GL_FALSE}, {2, GL_FALSE}, {1, GL_TRUE}, {-1, GL_FALSE}};
  for (const Case& c : cases) {
    renderer().SetAntialiasMode(c.mode);
    EXPECT_EQ(glIsEnabled(GL_MULTISAMPLE), c.enabled) << "mode " << c.mode;
  }
}

TEST_F(OpenGL2Frame, ViewportIsSetAtOnce) {
  renderer().SetViewport(4, 8, 30, 20);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(Bytes(viewport, viewport + 4), (Bytes{4, 8, 30, 20}));
}

// After a reset every bind reaches OpenGL again, even when the cache held the same value.
TEST_F(OpenGL2Frame, ResetMakesTheNextBindsReachOpenGL) {
  zyr::RendererImage* image = nullptr;
  ASSERT_EQ(renderer().CreateImage2D(zyr::kImageFormatRGBA8, 4, 4, nullptr, 0, &image), 0);
  // The OpenGL texture name, to compare with what is really bound.
  const GLuint name = renderer().GetImageInternalID(image);
  glBindTexture(GL_TEXTURE_2D, 0);  // behind the renderer's back, as a host would
  // The cache still holds this image as bound, so the call is skipped and OpenGL keeps texture 0.
  // This is the state the reset has to cure.
  renderer().BindImage(static_cast<zyr::OpenGL2Image*>(image), 0);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);

  renderer().ResetInternalState();
  // These values stand for unknown; they match no real setting, so the next request cannot be
  // skipped.
  EXPECT_EQ(renderer().activeUnitState, -1);
  EXPECT_EQ(renderer().depthBiasState, -1.0f);
  renderer().BindImage(static_cast<zyr::OpenGL2Image*>(image), 0);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(name));
  renderer().DeleteImage(image, 1);
}

}  // namespace
