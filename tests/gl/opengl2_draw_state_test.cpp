// Pipelines through the state cache: repeated binds reach OpenGL not at all, each part of the
// render state becomes its OpenGL state, and draws without a pipeline are refused.
#include "opengl2_draw_fixture.h"

namespace {

using zyr::ZYRRenderState;
using zyr::ZYRShader;
using zyrtest::DrawTest;
using zyrtest::GLCalls;
using zyrtest::Vertex;

class OpenGL2Pipeline : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    if (IsSkipped()) return;
    shader = Keep(renderer().LoadDefaultShaderColor());
    // One layout serves all the binds of a test, so a repeated bind passes the same pointer and
    // not just equal contents.
    layout = Layout(shader);
    triangle = MakeVertices({{-1, -1, 0, 1, 0, 0, 1, 0, 0}, {1, -1, 0, 1, 0, 0, 1, 0, 0}, {-1, 1, 0, 1, 0, 0, 1, 0, 0}});
  }

  // Fields other than the flags keep their defaults; tests set scissor, bias or depth range on the
  // result.
  ZYRRenderState StateWith(uint32_t flags) {
    ZYRRenderState state;
    state.flags = flags;
    return state;
  }
  // Binds the pipeline without shader constants, which is enough for tests that only read OpenGL
  // state back.
  int BindState(const ZYRRenderState& state) { return renderer().BindPipeline(nullptr, shader, &state, layout, nullptr); }

  ZYRShader* shader = nullptr;
  const zyr::ZYRVertexLayout* layout = nullptr;
  zyr::RendererVertices* triangle = nullptr;
};

TEST_F(OpenGL2Pipeline, RepeatedBindsMakeNoOpenGLCall) {
  // Turns on blending, its own scissor, a depth bias and a depth range together, so that a repeat
  // would show up if any of them were sent again.
  ZYRRenderState blended = StateWith(zyr::kRenderStateDefaultFlags | zyr::kRenderBlend | zyr::kRenderOwnScissor |
                                     zyr::kBlendSrcAlpha | zyr::kBlendOneMinusSrcAlpha << 4);
  blended.scissorWidth = 10;
  blended.scissorHeight = 10;
  blended.depthBias = 2;
  blended.depthMin = 0.25f;
  const ZYRRenderState states[] = {ZYRRenderState{}, blended, StateWith(0), StateWith(zyr::kCullFront << 18)};
  for (const ZYRRenderState& state : states) {
    SCOPED_TRACE(state.flags);
    // The first bind and draw bring OpenGL into this state. The draw is part of it, so that work
    // left until drawing is also done before the count is read.
    ASSERT_EQ(Bind(shader, state, layout), 0);
    ASSERT_EQ(renderer().DrawVertices(nullptr, triangle, -1), 0);
    const uint64_t before = GLCalls::total;
    EXPECT_EQ(Bind(shader, state, layout), 0);
    EXPECT_EQ(GLCalls::total, before);
    EXPECT_EQ(renderer().DrawVertices(nullptr, triangle, -1), 0);
    // The triangle has no indices, so its draw is a single glDrawArrays.
    EXPECT_EQ(GLCalls::total, before + 1);  // the draw itself
  }
}

TEST_F(OpenGL2Pipeline, ScissorComesFromTheStateOrTheRenderer) {
  struct Case {
    bool own;
    std::array<uint16_t, 4> stateRect, rendererRect;
    bool enabled;
    std::array<GLint, 4> box;
  };
  // The cases depend on their order. A rectangle without size switches the scissor off and leaves
  // the box alone, so the last two still read 5, 6, 7, 8 from the second. The third shows that a
  // state with its own scissor does not fall back to the renderer's rectangle.
  const Case cases[] = {
      {false, {0, 0, 0, 0}, {1, 2, 30, 40}, true, {1, 2, 30, 40}},
      {true, {5, 6, 7, 8}, {1, 2, 30, 40}, true, {5, 6, 7, 8}},
      {true, {0, 0, 0, 0}, {1, 2, 30, 40}, false, {5, 6, 7, 8}},  // off despite the renderer's rectangle
      {false, {9, 9, 9, 9}, {0, 0, 0, 0}, false, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    ZYRRenderState state = StateWith(c.own ? zyr::kRenderOwnScissor : 0u);
    state.scissorX = c.stateRect[0];
    state.scissorY = c.stateRect[1];
    state.scissorWidth = c.stateRect[2];
    state.scissorHeight = c.stateRect[3];
    // Set before the bind, because binding the pipeline is what chooses between the two
    // rectangles.
    renderer().SetScissor(c.rendererRect[0], c.rendererRect[1], c.rendererRect[2], c.rendererRect[3]);
    ASSERT_EQ(BindState(state), 0);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), c.enabled);
    std::array<GLint, 4> box;
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_EQ(box, c.box);
  }
}

TEST_F(OpenGL2Pipeline, CullModes) {
  struct Case {
    uint32_t mode;
    bool enabled;
    GLenum face;
  };
  // Code 3 makes no call; back culling after it must still switch culling on.
  const Case sequence[] = {{zyr::kCullBack, true, GL_BACK},  {zyr::kCullFront, true, GL_FRONT},
                           {zyr::kCullNone, false, GL_FRONT}, {3, false, GL_FRONT},
                           {zyr::kCullBack, true, GL_BACK},   {3, true, GL_BACK}};
  // Each step starts from the state left by the one before. Code 3 is tried once with culling off
  // and once with it on, and keeps whichever it finds.
  for (const Case& c : sequence) {
    SCOPED_TRACE(c.mode);
    // The cull mode sits in the flags from bit 18 up.
    ASSERT_EQ(BindState(StateWith(c.mode << 18)), 0);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.enabled);
    // Switching culling off leaves the face as it was, so GL_FRONT is still read after kCullNone.
    EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GLint(c.face));
  }
}

TEST_F(OpenGL2Pipeline, FrontFaceTurnsOnAnImageTarget) {
  zyr::RendererImage* colour = MakeImage(16, 16, {}, 0);
  zyr::RendererFrameBuffer* target = nullptr;
  ASSERT_EQ(renderer().CreateFrameBuffer(colour, nullptr, 1, &target), 0);
  struct Case {
    bool image;
    bool counterClockwise;
    GLenum front;
  };
  // On the window the front face follows the flag. On an image target it is reversed, so a
  // counter-clockwise front becomes GL_CW.
  const Case cases[] = {{false, true, GL_CCW}, {false, false, GL_CW}, {true, true, GL_CW}, {true, false, GL_CCW}};
  for (const Case& c : cases) {
    // The winding depends on both target and state, so the target is bound first and the pipeline
    // after it.
    renderer().BindFrameBuffer(nullptr, c.image ? target : nullptr);
    ASSERT_EQ(BindState(StateWith(c.counterClockwise ? zyr::kRenderFrontCCW : 0u)), 0);
    EXPECT_EQ(Integer(GL_FRONT_FACE), GLint(c.front)) << c.image << c.counterClockwise;
  }
  // The window is made the target again before the frame buffer is deleted, so the renderer is not
  // left drawing into it.
  renderer().BindFrameBuffer(nullptr, nullptr);
  renderer().DeleteFrameBuffer(target);
}

TEST_F(OpenGL2Pipeline, DepthFunctions) {
  // Listed in the order of the renderer's codes, so the index is the code: 3 << 12 must give
  // GL_LEQUAL.
  const GLenum functions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  for (uint32_t code = 0; code < 8; ++code) {
    // The depth test flag is needed here, since the function is not passed on while the test is
    // off.
    ASSERT_EQ(BindState(StateWith(zyr::kRenderDepthTest | code << 12)), 0);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GLint(functions[code])) << code;
  }
}

TEST_F(OpenGL2Pipeline, DepthStateIsLeftAloneWhileTheTestIsOff) {
  // Sets values that differ from what the next state asks for, so a change that should not happen
  // would be seen.
  ZYRRenderState on = StateWith(zyr::kRenderDepthTest | zyr::kRenderDepthWrite | zyr::kDepthLess << 12);
  on.depthBias = 3;
  on.depthMin = 0.25f;
  ASSERT_EQ(BindState(on), 0);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

  // Asks for another function, depth clamp, a new range, no depth writes and no bias, all without
  // the depth test flag. Only the test itself may change.
  ZYRRenderState off = StateWith(zyr::kDepthAlways << 12 | zyr::kRenderDepthClamp);
  off.depthMax = 0.5f;
  ASSERT_EQ(BindState(off), 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_CLAMP));
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  float range[2], units = 0;
  glGetFloatv(GL_DEPTH_RANGE, range);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  // Still the range and bias of the first state: the 0.5 maximum was not applied, and the bias of
  // 3 remains.
  EXPECT_EQ(range[0], 0.25f);
  EXPECT_EQ(range[1], 1.0f);
  EXPECT_EQ(units, 3.0f);

  // With the test on again the depth state is applied once more: no bias switches the polygon
  // offset off, and the missing write flag clears the depth mask.
  ASSERT_EQ(BindState(StateWith(zyr::kRenderDepthTest)), 0);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_EQ(Integer(GL_DEPTH_WRITEMASK), GL_FALSE);
}

TEST_F(OpenGL2Pipeline, DepthBiasAfterAResetSwitchesPolygonOffsetOn) {
  ZYRRenderState biased = StateWith(zyr::kRenderDepthTest);
  biased.depthBias = 2;
  ASSERT_EQ(BindState(biased), 0);
  // Changes OpenGL behind the renderer's back, so the state it remembers no longer matches.
  glDisable(GL_POLYGON_OFFSET_FILL);  // whatever a host left behind
  // Without the reset, binding the same state again would make no OpenGL call, and the polygon
  // offset would stay off.
  renderer().ResetInternalState();
  ASSERT_EQ(BindState(biased), 0);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(OpenGL2Pipeline, BlendFactors) {
  struct Case {
    uint32_t source, destination;
    GLenum sourceFactor, destinationFactor;
  };
  // A code not allowed on its side falls back to GL_ONE as source or GL_ZERO as destination, which
  // amounts to plain overwriting.
  const Case cases[] = {
      {zyr::kBlendSrcAlpha, zyr::kBlendOneMinusSrcAlpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {zyr::kBlendOne, zyr::kBlendOne, GL_ONE, GL_ONE},
      {zyr::kBlendDstColor, zyr::kBlendZero, GL_DST_COLOR, GL_ZERO},
      {zyr::kBlendSrcAlphaSaturate, zyr::kBlendOneMinusSrcColor, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_COLOR},
      {zyr::kBlendSrcColor, zyr::kBlendDstColor, GL_ONE, GL_ZERO},  // codes not allowed on that side
      {15, 15, GL_ONE, GL_ZERO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " " << c.destination);
    // Codes 15 and 15 give 15 | 15 << 4, or 255, filling both four-bit fields.
    ASSERT_EQ(BindState(StateWith(zyr::kRenderBlend | c.source | c.destination << 4)), 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GLint(c.sourceFactor));
    EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GLint(c.destinationFactor));
    // The alpha factors stay the same whatever the colour codes are. They give source x (1 -
    // destination) + destination, which keeps an opaque target opaque.
    EXPECT_EQ(Integer(GL_BLEND_SRC_ALPHA), GL_ONE_MINUS_DST_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST_ALPHA), GL_ONE);
  }
  ASSERT_EQ(BindState(StateWith(0)), 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(OpenGL2Pipeline, RefusedCalls) {
  // The pixel source declares ApplyFog but gives it no body. Both bind calls are expected to
  // refuse this shader with the same code as a null one.
  ZYRShader* base = Load("attribute vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n",
                         "vec3 ApplyFog( vec3 color, vec3 pointPos );\nvoid main() {}\n");
  const ZYRRenderState state;
  EXPECT_EQ(renderer().BindPipeline(nullptr, nullptr, &state, layout, nullptr), zyr::kRendererUnusable);
  EXPECT_EQ(renderer().BindPipeline(nullptr, base, &state, layout, nullptr), zyr::kRendererUnusable);
  EXPECT_EQ(renderer().BindShaderConstants(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            zyr::kRendererUnusable);
  EXPECT_EQ(renderer().BindShaderConstants(nullptr, base, nullptr, nullptr, nullptr, nullptr),
            zyr::kRendererUnusable);
  // The refused binds above must not have left a shader behind, so the draw finds none.
  EXPECT_EQ(renderer().DrawVertices(nullptr, triangle, -1), zyr::kOpenGL2NoShader);
  // No shader is bound at this point either, so this result shows that the vertex object is
  // checked first.
  EXPECT_EQ(renderer().DrawVertices(nullptr, nullptr, -1), zyr::kRendererNullArgument);
  ASSERT_EQ(BindState(state), 0);
  // Cleared by hand after a good bind, so that the shader check passes and the layout check is
  // reached.
  renderer().currentLayout = nullptr;
  EXPECT_EQ(renderer().DrawVertices(nullptr, triangle, -1), zyr::kOpenGL2NoLayout);
  EXPECT_EQ(renderer().BindShaderConstantUpdates(), 1);
  EXPECT_EQ(renderer().DeletePipeline(nullptr), 0);
  EXPECT_EQ(renderer().DeleteShaderConstants(nullptr), 0);
  // Only the two draws lacking a shader or a layout and the unused update call leave a message, in
  // call order. The refused binds and the null vertex object show up in their return codes alone.
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "E You must call BindPipeline with a valid shader before DrawVertices",
                           "E You must call BindPipeline with a valid vertex layout before DrawVertices",
                           "E BindShaderConstantUpdates currently not used"}));
}

// The pipeline's shader is deleted while another shader's program is in use: the next draw is
// refused instead of reading the deleted shader's attributes.
TEST_F(OpenGL2Pipeline, DeletingThePipelinesShaderForgetsIt) {
  ZYRShader* other = Keep(renderer().LoadDefaultShaderQuad());
  ASSERT_EQ(BindState(ZYRRenderState{}), 0);
  // Puts the other shader's program in use while the pipeline still refers to the first shader, so
  // the two differ when the first is deleted.
  ASSERT_EQ(renderer().BindShaderConstants(nullptr, other, nullptr, nullptr, nullptr, nullptr), 0);
  // The fixture still holds this object, so TearDown passes it to DeleteShader a second time and
  // then frees it.
  renderer().DeleteShader(shader);
  EXPECT_EQ(renderer().currentShader, nullptr);
  EXPECT_EQ(renderer().DrawVertices(nullptr, triangle, -1), zyr::kOpenGL2NoShader);
  Reports();
}

}  // namespace
