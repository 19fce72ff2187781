// Pipelines and draws: a render state becomes OpenGL state through the renderer's cache, and
// the vertex object is drawn with the attributes of the current shader. Every OpenGL call is
// made only when the cached value differs.
#include <algorithm>
#include <iterator>

#include "core/apperrors.h"
#include "opengl2_shaders.h"
#include "renderstate.h"
#include "vertexlayout.h"

namespace zyr {

namespace {

// Blend factor codes in order.
constexpr GLenum kBlendFactors[] = {
    GL_ZERO,      GL_ONE,       GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};

// Primitive codes in order; any other code draws triangles.
constexpr GLenum kPrimitiveModes[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN,
                                      GL_LINE_LOOP, GL_LINES,          GL_POINTS};

// The state argument is the cached copy of the switch and is written back through the reference. A
// cached value other than 0 or 1 matches neither request, so the next call reaches OpenGL and the
// cache is right again.
void SetCapability(GLenum capability, int8_t on, int8_t& state) {
  if (state == on) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
  state = on;
}

// The rectangle comes from the render state if it carries its own, otherwise from the last
// SetScissor. Four zeros mean no scissoring, while an empty rectangle with a corner, such as 5, 0,
// 0, 0, keeps the test on and lets no pixel through.
void ApplyScissor(OpenGL2Renderer& r, const ZYRRenderState& state) {
  const bool own = state.flags & kRenderOwnScissor;
  const uint16_t x = own ? state.scissorX : r.scissorX;
  const uint16_t y = own ? state.scissorY : r.scissorY;
  const uint16_t width = own ? state.scissorWidth : r.scissorWidth;
  const uint16_t height = own ? state.scissorHeight : r.scissorHeight;
  if (!x && !y && !width && !height) return r.SetScissorTest(0);
  r.SetScissorTest(1);
  // OpenGL keeps its scissor box while the test is off, so the box is cached apart from the
  // switch: turning the test off and on again with the same rectangle needs no glScissor.
  if (x == r.appliedScissorX && y == r.appliedScissorY && width == r.appliedScissorWidth &&
      height == r.appliedScissorHeight)
    return;
  glScissor(x, y, width, height);
  r.appliedScissorX = x;
  r.appliedScissorY = y;
  r.appliedScissorWidth = width;
  r.appliedScissorHeight = height;
}

void ApplyCulling(OpenGL2Renderer& r, uint32_t mode) {
  if (int8_t(mode) == r.cullModeState) return;
  // The unused code 3 makes no call, so it never says that culling is on.
  const bool culling = r.cullModeState == kCullBack || r.cullModeState == kCullFront;
  if (mode == kCullNone) {
    glDisable(GL_CULL_FACE);
  } else if (mode == kCullBack || mode == kCullFront) {
    // Going between back and front only changes the face. From any other cached mode culling may
    // be off, so it is enabled first; a redundant enable does no harm.
    if (!culling) glEnable(GL_CULL_FACE);
    glCullFace(mode == kCullBack ? GL_BACK : GL_FRONT);
  }
  r.cullModeState = int8_t(mode);
}

// The winding depends on the bound frame buffer as well as on the flag: kRenderFrontCCW gives
// GL_CCW on the screen but GL_CW while a frame buffer is bound, and without the flag it is the
// other way round.
void ApplyFrontFace(OpenGL2Renderer& r, const ZYRRenderState& state) {
  // Image render targets are stored upside down, which turns the winding round.
  const int8_t counterClockwise = ((state.flags & kRenderFrontCCW) != 0) != (r.boundFrameBuffer != nullptr);
  if (counterClockwise == r.frontFaceState) return;
  glFrontFace(counterClockwise ? GL_CCW : GL_CW);
  r.frontFaceState = counterClockwise;
}

void ApplyDepthBias(OpenGL2Renderer& r, float bias) {
  if (bias == r.depthBiasState) return;
  if (bias == 0) {
    glDisable(GL_POLYGON_OFFSET_FILL);
  } else {
    // -1 also stands for a reset cache, after which the OpenGL state is unknown.
    if (r.depthBiasState == 0 || r.depthBiasState == -1.0f) glEnable(GL_POLYGON_OFFSET_FILL);
    // The slope factor is fixed at 1, so a non-zero bias also brings an offset that grows with the
    // polygon's slope; the bias itself is the constant part.
    glPolygonOffset(1, bias);
  }
  r.depthBiasState = bias;
}

void ApplyDepth(OpenGL2Renderer& r, const ZYRRenderState& state) {
  const int8_t test = (state.flags & kRenderDepthTest) != 0;
  SetCapability(GL_DEPTH_TEST, test, r.depthTestState);
  // With the test off OpenGL neither compares nor writes depth, so the remaining settings can
  // wait. Their cached values still describe OpenGL and are compared when a later state turns the
  // test on.
  if (!test) return;
  r.SetDepthWrite((state.flags & kRenderDepthWrite) != 0);
  // The cache holds the function given to OpenGL, after any reversal, and not the one the render
  // state asked for.
  const int8_t func = int8_t(r.reversedDepth ? ReverseDepthFunc(state.GetDepthFunc()) : state.GetDepthFunc());
  if (func != r.depthFuncState) {
    glDepthFunc(GL_NEVER + GLenum(func));  // the codes follow OpenGL's order from never to always
    r.depthFuncState = func;
  }
  SetCapability(GL_DEPTH_CLAMP, (state.flags & kRenderDepthClamp) != 0, r.depthClampState);
  ApplyDepthBias(r, state.depthBias);
  // Reversed depth mirrors the range about one half and swaps its ends, so near stays below far: 0
  // to 0.25 becomes 0.75 to 1.
  const float nearDepth = r.reversedDepth ? 1 - state.depthMax : state.depthMin;
  const float farDepth = r.reversedDepth ? 1 - state.depthMin : state.depthMax;
  if (nearDepth == r.depthRangeNearState && farDepth == r.depthRangeFarState) return;
  glDepthRange(nearDepth, farDepth);
  r.depthRangeNearState = nearDepth;
  r.depthRangeFarState = farDepth;
}

void ApplyBlending(OpenGL2Renderer& r, const ZYRRenderState& state) {
  const int8_t blend = (state.flags & kRenderBlend) != 0;
  SetCapability(GL_BLEND, blend, r.blendState);
  if (!blend) return;
  const uint32_t source = state.GetBlendSource();
  const uint32_t destination = state.GetBlendDestination();
  if (int8_t(source) == r.srcBlendState && int8_t(destination) == r.dstBlendState) return;
  // A code that is not valid for its side falls back to one for the source and zero for the
  // destination, which together simply replace the colour. Alpha ignores both codes and
  // accumulates coverage: under additive blending, source 0.5 over destination 0.5 gives 0.5 * 0.5
  // + 0.5 = 0.75.
  r.gl.glBlendFuncSeparate(IsSourceBlendFactor(source) ? kBlendFactors[source] : GL_ONE,
                           IsDestinationBlendFactor(destination) ? kBlendFactors[destination] : GL_ZERO,
                           GL_ONE_MINUS_DST_ALPHA, GL_ONE);
  // The requested codes are cached, not the factors chosen for them, so repeating an invalid code
  // makes no further call.
  r.srcBlendState = int8_t(source);
  r.dstBlendState = int8_t(destination);
}

// The vertex buffer must already be bound, because glVertexAttribPointer records the buffer bound
// at that moment. DrawVertices therefore binds the buffer before coming here.
void PointAttributes(OpenGL2Renderer& r) {
  const ZYRShader* shader = r.currentShader;
  const ZYRVertexLayout* layout = r.currentLayout;
  for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) {
    const ZYRShaderAttribute& attribute = shader->m_pAttributes[i];
    // A layout made for a shader with fewer attributes feeds the rest from the vertex start.
    const uintptr_t offset = layout->offsets && i < layout->attributeCount ? layout->offsets[i] : 0;
    // Location and component count come from the shader, stride and offset from the layout. With a
    // buffer bound, the pointer argument is a byte offset into that buffer.
    r.gl.glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, layout->stride,
                               reinterpret_cast<const void*>(offset));
    r.gl.glEnableVertexAttribArray(attribute.location);
  }
  r.attributesReady = 1;
}

}  // namespace

// The arguments are checked before anything changes, so a failed call leaves the earlier pipeline
// in force. Scissor and winding are taken from the renderer at this moment, so SetScissor and
// BindFrameBuffer have to come first to count. No pipeline object is made and the last argument is
// left alone.
int OpenGL2Renderer::BindPipeline(void*, ZYRShader* shader, const ZYRRenderState* renderState,
                                  const ZYRVertexLayout* layout, RendererPipeline**) {
  if (!shader || !shader->m_pRendererData) return kRendererUnusable;
  if (!renderState || !layout) return kRendererNullArgument;
  UseProgram(GetOpenGL2ShaderData(shader)->program);
  // Only the pointers are kept and DrawVertices reads through them, so the layout and the shader
  // have to stay alive until the last draw that uses them.
  currentLayout = layout;
  currentShader = shader;
  ApplyScissor(*this, *renderState);
  ApplyCulling(*this, renderState->GetCullMode());
  ApplyFrontFace(*this, *renderState);
  ApplyDepth(*this, *renderState);
  SetCapability(GL_STENCIL_TEST, 0, stencilTestState);
  ApplyBlending(*this, *renderState);
  return kRendererOK;
}

// BindPipeline puts its state straight into OpenGL and makes no object, so there is nothing to
// release.
int OpenGL2Renderer::DeletePipeline(RendererPipeline*) { return kRendererOK; }

// A negative count draws the whole object. The count is in indices for an indexed object and in
// vertices otherwise.
int OpenGL2Renderer::DrawVertices(void*, RendererVertices* vertices, int32_t count) {
  if (!vertices) return kRendererNullArgument;
  if (!currentShader) {
    ReportMessage("Error", __FILE__, __LINE__, "You must call BindPipeline with a valid shader before DrawVertices");
    return kOpenGL2NoShader;
  }
  if (!currentLayout) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "You must call BindPipeline with a valid vertex layout before DrawVertices");
    return kOpenGL2NoLayout;
  }
  const OpenGL2Vertices* object = static_cast<const OpenGL2Vertices*>(vertices);
  BindVertexBuffer(object->vertexBuffer);
  if (!attributesReady) PointAttributes(*this);
  uint32_t primitive = currentLayout->primitive;
  // The code is corrected before its two uses, so the mode table and CountPolygons agree on what
  // is drawn.
  if (primitive >= std::size(kPrimitiveModes)) primitive = kPrimitiveTriangleList;
  const bool indexed = object->indexCount > 0;
  // Never more than the buffers hold; an object without vertices has nothing to draw.
  const uint32_t available = !object->vertexCount ? 0 : indexed ? object->indexCount : object->vertexCount;
  // With 36 indices available, a count of 100 draws 36, 12 draws 12 and -1 draws 36. The sign is
  // tested first because -1 cast to unsigned would be a huge number.
  const uint32_t n = count < 0 ? available : std::min(uint32_t(count), available);
  if (indexed) {
    BindIndexBuffer(object->indexBuffer);
    const GLenum type = object->flags & OpenGL2Vertices::kIndices32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // The null pointer means offset zero in the bound index buffer.
    if (n) glDrawElements(kPrimitiveModes[primitive], GLsizei(n), type, nullptr);
    // Here n counts indices, so the statistic takes the object's vertex count instead.
    verticesDrawn += object->vertexCount;
  } else {
    BindIndexBuffer(0);
    if (n) glDrawArrays(kPrimitiveModes[primitive], 0, GLsizei(n));
    verticesDrawn += n;
  }
  polygonsDrawn += CountPolygons(primitive, n);
  return kRendererOK;
}

}  // namespace zyr
