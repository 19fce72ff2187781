/*
 * Gathers coloured 2D line segments in one global array and sends them to the renderer as a single
 * line list. InitLineBatch prepares the render state, the layout and the vertex object. A draw
 * command then takes its pixel measures from GetLinePixels and passes them to AddLineSegment,
 * which appends two vertices per segment. DrawAllLines uploads, binds and draws what is queued,
 * then sets the count back to zero, while DiscardLines only does the latter. CleanUpLineBatch has
 * to run while the renderer still exists, otherwise the handles are forgotten without being
 * deleted.
 */
#include "linebatch.h"

#include <cstdint>
#include <vector>

#include "frame/display.h"
#include "renderer.h"
#include "renderstate.h"
#include "vertexlayout.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {

namespace {

struct LineVertex {
  float x, y, z;
  LineColor color;
};
static_assert(sizeof(LineVertex) == 28, "the layout's stride and colour offset");

constexpr uint32_t kInitialCapacity = 128;
// The position's three floats take bytes 0 to 11, so the colour starts at 12 and its four floats
// bring the vertex to 28.
constexpr uint16_t kColorOffset = 12;

// One global batch. Its size is the capacity; it only grows, so a steady frame allocates nothing.
struct LineBatch {
  std::vector<LineVertex> vertices = std::vector<LineVertex>(kInitialCapacity);
  uint32_t count = 0;
  RendererVertices* vertexObject = nullptr;
  ZYRRenderState renderState;
  ZYRVertexLayout layout;
  RendererPipeline* pipeline = nullptr;
  RendererBinding* binding = nullptr;
};

LineBatch g_batch;

// One offset per attribute of the shader: the colour after the position, everything else at 0.
void BuildLayout(ZYRVertexLayout& layout, const ZYRShader* shader) {
  const uint8_t attributes = shader ? uint8_t(shader->m_iNumAttributes) : 0;
  // The offsets array is owned by the layout and replaced only when the attribute count changes,
  // so a repeated start-up reuses it.
  if (layout.attributeCount != attributes) {
    delete[] layout.offsets;
    layout.offsets = attributes ? new uint16_t[attributes] : nullptr;
    layout.attributeCount = attributes;
  }
  for (uint8_t i = 0; i < attributes; ++i)
    layout.offsets[i] = shader->m_pAttributes[i].kind == ZYRShaderAttribute::kColor ? kColorOffset : 0;
  layout.stride = sizeof(LineVertex);
  layout.primitive = kPrimitiveLineList;
}

}  // namespace

LinePixels GetLinePixels() {
  const DisplayState& d = GetDisplayState();
  const float vw = float(d.virtualWidth);
  const float vh = float(d.virtualHeight);
  const float screenWidth = Nearest(d.viewportWidth);
  const float screenHeight = Nearest(d.viewportHeight);
  LinePixels pixels{screenWidth / vw, screenHeight / vh, vw / screenWidth, vh / screenHeight};
  // Only the scales follow the image, and its borders count as part of the visible range: a target
  // 512 wide with 100 virtual units and a border of 14 gives 512 / 128 = 4.
  if (d.renderingToImage) {
    pixels.scaleX = float(d.targetWidth) / (vw + 2 * d.borderVirtualX);
    pixels.scaleY = float(d.targetHeight) / (vh + 2 * d.borderVirtualY);
  }
  return pixels;
}

void AddLineSegment(const LinePixels& pixels, float x1, float y1, float x2, float y2, const LineColor& color1,
                    const LineColor& color2) {
  std::vector<LineVertex>& vertices = g_batch.vertices;
  // Growing by half is enough for the two new vertices, as the size starts at 128: 128, 192, 288.
  if (g_batch.count + 2 > vertices.size()) vertices.resize(vertices.size() + vertices.size() / 2);
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  const float spx = pixels.screenPixelX;
  const float spy = pixels.screenPixelY;
  // Squared lengths avoid a root. With screen pixels of 0.5 the limit is 0.5, so (10,10)-(10.1,10)
  // at 0.01 becomes (10,10)-(10.5,10.5).
  if (dx * dx + dy * dy < spx * spx + spy * spy) {
    x2 = x1 + spx;
    y2 = y1 + spy;
  }
  vertices[g_batch.count++] = {x1, y1, 0, color1};
  vertices[g_batch.count++] = {x2, y2, 0, color2};
}

void InitLineBatch() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  LineBatch& batch = g_batch;
  batch.renderState = ZYRRenderState{};
  // The source blend factor sits in the lowest bits, the destination factor from bit 4 and the
  // depth comparison from bit 12.
  batch.renderState.flags = uint32_t(kBlendSrcAlpha) | uint32_t(kBlendOneMinusSrcAlpha) << 4 |
                            uint32_t(kRenderBlend) | uint32_t(kRenderDepthWrite) | uint32_t(kDepthLess) << 12 |
                            uint32_t(kRenderFrontCCW);
  BuildLayout(batch.layout, ZYRShader::g_pDefaultColor);
  batch.vertices.assign(kInitialCapacity, LineVertex{});
  batch.count = 0;
  // Handles of an earlier renderer went with it.
  batch.vertexObject = nullptr;
  batch.pipeline = nullptr;
  batch.binding = nullptr;
  renderer->CreateVertices(sizeof(LineVertex), &batch.vertexObject);
}

void DiscardLines() { g_batch.count = 0; }

void CleanUpLineBatch() {
  LineBatch& batch = g_batch;
  if (Renderer* renderer = GetRenderer()) {
    if (batch.vertexObject) renderer->DeleteVertices(batch.vertexObject);
    if (batch.pipeline) renderer->DeletePipeline(batch.pipeline);
    if (batch.binding) renderer->DeleteShaderConstants(batch.binding);
  }
  batch.vertexObject = nullptr;
  batch.pipeline = nullptr;
  batch.binding = nullptr;
  batch.count = 0;
}

void DrawAllLines() {
  Renderer* renderer = GetRenderer();
  LineBatch& batch = g_batch;
  if (!renderer || batch.count == 0) return;
  ZYRShader* shader = ZYRShader::g_pDefaultColor;
  renderer->SetVertices(batch.vertexObject, batch.vertices.data(), batch.count);
  // The pipeline and binding go in by address, so the renderer can keep its objects there for
  // later draws and for CleanUpLineBatch.
  renderer->BindPipeline(nullptr, shader, &batch.renderState, &batch.layout, &batch.pipeline);
  renderer->BindShaderConstants(nullptr, shader, nullptr, nullptr, nullptr, &batch.binding);
  renderer->DrawVertices(nullptr, batch.vertexObject, int32_t(batch.count));
  batch.count = 0;
}

}  // namespace zyr
