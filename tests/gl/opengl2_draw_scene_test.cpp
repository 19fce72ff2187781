// Drawn scenes read back from the window: a coloured triangle, textures with nearest and linear
// filtering, blending, the depth test, an image render target sampled by a second draw, the
// alpha-mask shadow discard, and the vertex and polygon counts of each primitive.
#include <cstdlib>

#include "core/csparsearray.h"
#include "opengl2_draw_fixture.h"

namespace {

using zyr::ZYRRenderState;
using zyr::ZYRShader;
using zyrtest::DrawTest;
using zyrtest::Rgba;
using zyrtest::StandInImage;
using zyrtest::Vertex;

using Images = zyr::cSparseArray<zyr::cImage>;

// The tolerance applies to each channel and is inclusive. It absorbs rounding: 0.5 x 255 is 127.5,
// which may be stored as 127 or 128.
bool Near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) return false;
  return true;
}

// Streaming a uint8_t would print it as a character; to_string gives its number.
std::string Text(const Rgba& c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

class OpenGL2Scene : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    if (IsSkipped()) return;
    color = Keep(renderer().LoadDefaultShaderColor());
    texColor = Keep(renderer().LoadDefaultShaderTexColor());
    // Tests can then expect 0,0,0,255 wherever nothing was drawn.
    renderer().ClearRenderTarget(0, 0, 0, 1);
  }
  static ZYRRenderState Opaque() {
    ZYRRenderState state;
    state.flags = zyr::kRenderStateDefaultFlags;
    return state;
  }
  static ZYRRenderState Blended(uint32_t source, uint32_t destination) {
    ZYRRenderState state;
    // The source factor fills the lowest four bits and the destination factor the next four. The
    // shift binds tighter than the or, so no parentheses are needed.
    state.flags = zyr::kRenderStateDefaultFlags | zyr::kRenderBlend | source | destination << 4;
    return state;
  }
  int DrawQuad(ZYRShader* shader, const ZYRRenderState& state, float z, const std::array<float, 4>& colour,
               Images* images = nullptr) {
    // Each call makes a new vertex object that lives until TearDown. The strip primitive has to
    // match the corner order of Quad.
    return Draw(shader, state, MakeVertices(Quad(z, colour)), zyr::kPrimitiveTriangleStrip, images);
  }

  ZYRShader* color = nullptr;
  ZYRShader* texColor = nullptr;
};

TEST_F(OpenGL2Scene, ColouredTriangle) {
  // The lower-left half of the window, counter-clockwise.
  const std::vector<Vertex> triangle = {
      {-1, -1, 0, 1, 0, 0, 1, 0, 0}, {1, -1, 0, 0, 1, 0, 1, 0, 0}, {-1, 1, 0, 0, 0, 1, 1, 0, 0}};
  ASSERT_EQ(Draw(color, Opaque(), MakeVertices(triangle)), 0);
  const std::vector<uint8_t> screen = Screen();
  // Rows count from the top, so y 46 is near the red bottom-left corner, while (60, 4) lies beyond
  // the diagonal.
  const Rgba nearRed = At(screen, 1, 46), inside = At(screen, 8, 36), outside = At(screen, 60, 4);
  // The pixel's centre is a little way from the corner, so some green and blue are already mixed
  // in and red falls short of 255.
  EXPECT_GT(nearRed[0], 230) << Text(nearRed);
  EXPECT_TRUE(inside[0] > 100 && inside[1] > 10 && inside[2] > 10) << Text(inside);
  EXPECT_EQ(outside, (Rgba{0, 0, 0, 255}));

  // Wound clockwise, the same triangle is culled as a back face.
  renderer().ClearRenderTarget(0, 0, 0, 1);
  // Swapping the last two vertices reverses the winding and leaves the covered area the same, so a
  // black pixel can only come from culling.
  ASSERT_EQ(Draw(color, Opaque(), MakeVertices({triangle[0], triangle[2], triangle[1]})), 0);
  EXPECT_EQ(At(Screen(), 8, 36), (Rgba{0, 0, 0, 255}));
}

TEST_F(OpenGL2Scene, TexturedQuadFiltering) {
  struct Case {
    uint32_t flags;
    bool blended;  // the middle columns mix red and blue
  };
  // Flags of 0 ask for neither nearest filter, which gives linear filtering both ways.
  const Case cases[] = {{zyr::kImageNearestMin | zyr::kImageNearestMag, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    renderer().ClearRenderTarget(0, 0, 0, 1);
    StandInImage image;
    // Two texels, red on the left and blue on the right, with centres at u 0.25 and 0.75.
    image.rendererImage = MakeImage(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, c.flags);
    image.bounds.SetVector4(1, 1, 0, 0);
    Images images(1);
    images.SetItem(0, image.AsImage());
    ASSERT_EQ(DrawQuad(texColor, Opaque(), 0, {1, 1, 1, 1}, &images), 0);
    const std::vector<uint8_t> screen = Screen();
    // Columns 2 and 61 lie outside the two texel centres, where sampling clamped to the edge gives
    // a pure colour even with linear filtering.
    EXPECT_EQ(At(screen, 2, 24), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(screen, 61, 24), (Rgba{0, 0, 255, 255}));
    // These two columns meet at u 0.5. Nearest filtering switches from red to blue between them,
    // while linear filtering gives about half of each, well above the limit of 64.
    const Rgba left = At(screen, 31, 24), right = At(screen, 32, 24);
    if (c.blended) {
      EXPECT_TRUE(left[0] > 64 && left[2] > 64) << Text(left);
      EXPECT_TRUE(right[0] > 64 && right[2] > 64) << Text(right);
    } else {
      EXPECT_EQ(left, (Rgba{255, 0, 0, 255}));
      EXPECT_EQ(right, (Rgba{0, 0, 255, 255}));
    }
  }
}

TEST_F(OpenGL2Scene, AlphaBlending) {
  struct Case {
    std::array<float, 4> background, colour;
    uint32_t source, destination;
    Rgba expected;
  };
  // First case: green is 0 x 0.5 + 1 x 0.5, or 128. Second: red is 0.25 x 255, or 64, and blue
  // 0.75 x 255, or 191. Third: the colours add, so green is 0.25 + 0.5, or 191. Fourth: they
  // multiply, so red is 0.5 x 0.5, or 64.
  const Case cases[] = {
      {{1, 1, 1, 1}, {1, 0, 0, 0.5f}, zyr::kBlendSrcAlpha, zyr::kBlendOneMinusSrcAlpha, {255, 128, 128, 255}},
      {{0, 0, 1, 1}, {1, 0, 0, 0.25f}, zyr::kBlendSrcAlpha, zyr::kBlendOneMinusSrcAlpha, {64, 0, 191, 255}},
      {{0, 0.5f, 0, 1}, {0.25f, 0.25f, 0, 1}, zyr::kBlendOne, zyr::kBlendOne, {64, 191, 0, 255}},
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 1, 0, 1}, zyr::kBlendDstColor, zyr::kBlendZero, {64, 128, 0, 255}},
  };
  for (const Case& c : cases) {
    // The clear supplies the destination colour that the quad is blended with.
    renderer().ClearRenderTarget(c.background[0], c.background[1], c.background[2], c.background[3]);
    ASSERT_EQ(DrawQuad(color, Blended(c.source, c.destination), 0, c.colour), 0);
    const Rgba pixel = At(Screen(), 32, 24);
    // Alpha: source alpha x (1 - destination alpha) + destination alpha, so an opaque target stays opaque.
    EXPECT_TRUE(Near(pixel, c.expected)) << Text(pixel) << " wanted " << Text(c.expected);
  }
}

TEST_F(OpenGL2Scene, DepthTest) {
  struct Case {
    uint32_t flags;
    Rgba expected;  // a near red quad first, then a far green one, on black
  };
  // The quads land at depths 0.25 and 0.75 in a buffer cleared to 1. By default the far one fails
  // against 0.25. With the test off or set to always, it paints over the near one. With greater,
  // neither exceeds 1, so the screen stays black. Without depth writes, the far quad is compared
  // with 1 and passes. The old function bits are masked out before a new code is put in at bit 12.
  const Case cases[] = {
      {zyr::kRenderStateDefaultFlags, {255, 0, 0, 255}},
      {zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthTest, {0, 255, 0, 255}},
      {(zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthFuncMask) | zyr::kDepthAlways << 12, {0, 255, 0, 255}},
      {(zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthFuncMask) | zyr::kDepthGreater << 12, {0, 0, 0, 255}},
      {zyr::kRenderStateDefaultFlags & ~zyr::kRenderDepthWrite, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ZYRRenderState state;
    state.flags = c.flags;
    // The depth left by the previous case has to go as well, or the near quad would be compared
    // with it.
    renderer().ClearRenderTarget(0, 0, 0, 1);
    ASSERT_EQ(DrawQuad(color, state, -0.5f, {1, 0, 0, 1}), 0);
    ASSERT_EQ(DrawQuad(color, state, 0.5f, {0, 1, 0, 1}), 0);
    EXPECT_EQ(At(Screen(), 32, 24), c.expected);
  }
}

TEST_F(OpenGL2Scene, ImageRenderTargetSampledByASecondDraw) {
  StandInImage target;
  // Nearest filtering keeps the border between the yellow and blue halves sharp when the target is
  // sampled.
  target.rendererImage = MakeImage(16, 16, {}, zyr::kImageNearestMin | zyr::kImageNearestMag);
  target.bounds.SetVector4(1, 1, 0, 0);
  zyr::RendererFrameBuffer* frameBuffer = nullptr;
  ASSERT_EQ(renderer().CreateFrameBuffer(target.rendererImage, nullptr, 1, &frameBuffer), 0);

  renderer().BindFrameBuffer(nullptr, frameBuffer);
  // The viewport has to match the 16 x 16 target, and it is set back to the window's size before
  // the second draw.
  renderer().SetViewport(0, 0, 16, 16);
  renderer().ClearRenderTarget(0, 0, 1, 1);
  // The lower half yellow; the target is stored upside down, so the winding turns round.
  const std::vector<Vertex> lower = {{-1, -1, 0, 1, 1, 0, 1, 0, 0}, {-1, 0, 0, 1, 1, 0, 1, 0, 0},
                                     {1, -1, 0, 1, 1, 0, 1, 0, 0},  {1, 0, 0, 1, 1, 0, 1, 0, 0}};
  // These corners start bottom left, top left, which is clockwise, the reverse of Quad. With
  // Quad's order the strip would be culled on an image target.
  ASSERT_EQ(Draw(color, Opaque(), MakeVertices(lower), zyr::kPrimitiveTriangleStrip), 0);

  // The target must be unbound before it is sampled, because reading a texture while drawing into
  // it gives undefined results.
  renderer().BindFrameBuffer(nullptr, nullptr);
  renderer().SetViewport(0, 0, zyrtest::GLWindow::kWidth, zyrtest::GLWindow::kHeight);
  Images images(1);
  images.SetItem(0, target.AsImage());
  ASSERT_EQ(DrawQuad(texColor, Opaque(), 0, {1, 1, 1, 1}, &images), 0);
  const std::vector<uint8_t> screen = Screen();
  // The quad's v runs downwards: the target's first rows land at the top.
  EXPECT_EQ(At(screen, 32, 4), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(At(screen, 32, 44), (Rgba{0, 0, 255, 255}));
  // The fixture does not track frame buffers, so the test deletes this one itself, ahead of the
  // image it refers to.
  renderer().DeleteFrameBuffer(frameBuffer);
}

TEST_F(OpenGL2Scene, AlphaMaskShadowDiscardsBelowHalf) {
  ZYRShader* shadow = Keep(renderer().LoadDefaultShaderShadowAlpha());
  StandInImage mask;
  // Alpha 125/255 (0.49) on the left, 128/255 (0.502) on the right.
  mask.rendererImage = MakeImage(2, 1, {0, 0, 0, 125, 0, 0, 0, 128}, zyr::kImageNearestMin | zyr::kImageNearestMag);
  mask.bounds.SetVector4(1, 1, 0, 0);
  Images images(1);
  images.SetItem(0, mask.AsImage());
  zyr::ZYRShaderConstantValue world;
  world.SetKeyIndex(zyr::kUniformWorld);
  // An identity world matrix leaves the quad at z 0, which the depth expected below relies on.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  world.SetMatrix4(identity);
  zyr::cArray<zyr::ZYRShaderConstantValue> object(2);
  object.Add(&world);

  ASSERT_EQ(Bind(shadow, Opaque(), Layout(shadow, zyr::kPrimitiveTriangleStrip), nullptr, &object, &images), 0);
  ASSERT_EQ(renderer().DrawVertices(nullptr, MakeVertices(Quad(0, {1, 1, 1, 1})), -1), 0);
  float depth[2] = {};
  // The result of the shadow draw is checked in the depth buffer, not in colour. glReadPixels
  // counts rows from the bottom; columns 8 and 56 fall in the left and right halves of the mask.
  glReadPixels(8, 24, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
  glReadPixels(56, 24, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
  // A discarded fragment writes no depth, so the cleared value of 1 remains.
  EXPECT_EQ(depth[0], 1.0f);
  // z 0 maps to depth (0 + 1) / 2. The tolerance allows for the limited precision of the depth
  // buffer.
  EXPECT_NEAR(depth[1], 0.5f, 0.001f);
}

TEST_F(OpenGL2Scene, VertexAndPolygonCountsPerPrimitive) {
  std::vector<Vertex> points(36);
  // A grid of six by six points from -1 to 2/3. The division i / 6 is on integers and gives the
  // row.
  for (size_t i = 0; i < points.size(); ++i) points[i] = {float(i % 6) / 3 - 1, float(i / 6) / 3 - 1, 0, 1, 1, 1, 1, 0, 0};
  std::vector<uint16_t> indices(36);
  // The indexed cases hold 24 vertices, so the indices wrap at 24 and the highest is 23.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint16_t(i % 24);
  struct Case {
    uint8_t primitive;
    uint32_t vertexCount;
    bool indexed;
    int32_t count;
    uint32_t vertices, polygons;
  };
  // A list gives a third of its count rounded down, so 10 vertices make 3 triangles; a strip gives
  // the count less two, so 10 make 8. Fans, lines and points add no polygons. An indexed draw
  // reports all 24 vertices of the buffer whatever its count, but takes polygons from the indices:
  // 36 / 3 is 12, and 6 / 3 is 2.
  const Case cases[] = {
      {zyr::kPrimitiveTriangleList, 9, false, -1, 9, 3},
      {zyr::kPrimitiveTriangleList, 10, false, -1, 10, 3},
      {zyr::kPrimitiveTriangleStrip, 10, false, -1, 10, 8},
      {zyr::kPrimitiveTriangleStrip, 2, false, -1, 2, 0},
      {zyr::kPrimitiveTriangleFan, 10, false, -1, 10, 0},
      {zyr::kPrimitiveLineLoop, 10, false, -1, 10, 0},
      {zyr::kPrimitiveLineList, 10, false, -1, 10, 0},
      {zyr::kPrimitivePointList, 10, false, -1, 10, 0},
      {9, 9, false, -1, 9, 3},  // an unknown primitive draws triangles
      {zyr::kPrimitiveTriangleList, 24, true, -1, 24, 12},  // 36 indices
      {zyr::kPrimitiveTriangleList, 24, true, 6, 24, 2},
      {zyr::kPrimitiveTriangleList, 9, false, 6, 6, 2},
      // Never beyond what the buffers hold.
      {zyr::kPrimitiveTriangleList, 9, false, 100, 9, 3},
      {zyr::kPrimitiveTriangleList, 24, true, 100, 24, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.primitive) << " " << c.vertexCount << " " << c.count);
    zyr::RendererVertices* object =
        MakeVertices({points.begin(), points.begin() + c.vertexCount}, c.indexed ? indices : std::vector<uint16_t>{});
    ZYRRenderState state;
    state.flags = 0;
    ASSERT_EQ(Bind(color, state, Layout(color, c.primitive)), 0);
    // The renderer adds to these counters, so they are zeroed just before the draw to show that
    // draw alone.
    renderer().verticesDrawn = renderer().polygonsDrawn = 0;
    ASSERT_EQ(renderer().DrawVertices(nullptr, object, c.count), 0);
    EXPECT_EQ(renderer().verticesDrawn, c.vertices);
    EXPECT_EQ(renderer().polygonsDrawn, c.polygons);
  }
  // OpenGL holds an error until it is asked for, so one check after the loop covers the draws of
  // all the cases.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
