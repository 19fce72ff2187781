/*
 * Collects Box2D's debug primitives as coloured screen-space vertices and hands them to the
 * renderer in two batches, filled triangles and lines. Each draw call converts its points, drops
 * the shape if its box misses the visible area, makes room, then appends vertices and the indices
 * that join them. Nothing is collected until a shader is set. The batches are plain memory that
 * grows and is reused from frame to frame, while the renderer's objects are made on demand during
 * a flush and can be released on their own. A pass runs as clear, collect, flush.
 */
#include "physics2d/debugdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "box2d/box2d.h"
#include "physics2d/physicssettings.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicsworld2d.h"
#include "renderer.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"
#include "zyrshader.h"

namespace zyr {
namespace {

// Tied to the angle step in CirclePoints, which is a full turn divided by 16; change both
// together.
constexpr int32 kCircleSegments = 16;
// With this many vertices the highest index is 65534, which fits 16 bits.
constexpr uint32_t kMax16BitVertices = 65535;

// Grows an array to n + n / 2 when n exceeds its capacity, keeping its contents.
template <class T>
void Reserve(T*& items, uint32_t& capacity, uint32_t count, uint32_t n) {
  // Capacity, count and n are in elements, not bytes. Asking for 1792 floats allocates 2688, so
  // small additions rarely reallocate. The contents move by memcpy, so T must be trivially
  // copyable.
  if (n <= capacity) return;
  capacity = n + n / 2;
  T* grown = new T[capacity];
  if (count) std::memcpy(grown, items, count * sizeof(T));
  delete[] items;
  items = grown;
}

// Appends the vertices in the colour and returns the index of the first.
uint32_t AddVertices(DebugDraw::Batch& batch, const b2Vec2* screen, int32 count, const b2Color& color) {
  // vertexCount counts vertices but vertexCapacity counts floats, hence the factor of
  // kFloatsPerVertex in each size and offset below.
  const uint32_t first = batch.vertexCount;
  Reserve(batch.vertices, batch.vertexCapacity, first * DebugDraw::kFloatsPerVertex,
          (first + uint32_t(count)) * DebugDraw::kFloatsPerVertex);
  float* out = batch.vertices + first * DebugDraw::kFloatsPerVertex;
  for (int32 i = 0; i < count; ++i, out += DebugDraw::kFloatsPerVertex) {
    const float vertex[DebugDraw::kFloatsPerVertex] = {screen[i].x, screen[i].y, 0, color.r, color.g, color.b, color.a};
    std::memcpy(out, vertex, sizeof(vertex));
  }
  batch.vertexCount += uint32_t(count);
  return first;
}

// The indices count from the start of the batch, so callers add the value AddVertices returned.
void AddIndices(DebugDraw::Batch& batch, std::initializer_list<uint32_t> indices) {
  Reserve(batch.indices, batch.indexCapacity, batch.indexCount, batch.indexCount + uint32_t(indices.size()));
  for (uint32_t index : indices) batch.indices[batch.indexCount++] = index;
}

// Fills kCircleSegments points, starting at +x. Point 4 has the angle 4 * 0.3926991, a quarter
// turn, and so lies at the centre plus (0, radius).
void CirclePoints(const b2Vec2& center, float radius, b2Vec2* points) {
  for (int32 k = 0; k < kCircleSegments; ++k) {
    const float angle = float(k) * 0.3926991f;
    points[k] = center + radius * b2Vec2(std::cos(angle), std::sin(angle));
  }
}

void FreeBatch(DebugDraw::Batch& batch) {
  delete[] batch.vertices;
  delete[] batch.indices;
}

}  // namespace

DebugDraw::DebugDraw() {
  m_renderState.flags = 0x21532;
  Reserve(m_triangles.vertices, m_triangles.vertexCapacity, 0, 256 * kFloatsPerVertex);
  Reserve(m_triangles.indices, m_triangles.indexCapacity, 0, 1024);
  Reserve(m_lines.vertices, m_lines.vertexCapacity, 0, 256 * kFloatsPerVertex);
  Reserve(m_lines.indices, m_lines.indexCapacity, 0, 512);
}

DebugDraw::~DebugDraw() {
  ReleaseRendererObjects();
  FreeBatch(m_triangles);
  FreeBatch(m_lines);
}

// Without a renderer the pointers are just forgotten. Clearing them matters in either case,
// because FlushBatch makes a vertex object only when the pointer is null.
void DebugDraw::ReleaseRendererObjects() {
  Renderer* renderer = GetRenderer();
  for (Batch* batch : {&m_triangles, &m_lines}) {
    if (renderer) {
      if (batch->object) renderer->DeleteVertices(batch->object);
      if (batch->pipeline) renderer->DeletePipeline(batch->pipeline);
      if (batch->binding) renderer->DeleteShaderConstants(batch->binding);
    }
    batch->object = nullptr;
    batch->pipeline = nullptr;
    batch->binding = nullptr;
  }
}

void DebugDraw::SetShader(ZYRShader* shader) {
  if (shader == m_pShader) return;
  m_pShader = shader;
  for (Batch* batch : {&m_triangles, &m_lines}) {
    ZYRVertexLayout& layout = batch->layout;
    delete[] layout.offsets;
    layout.offsets = nullptr;
    layout.attributeCount = shader ? uint8_t(shader->m_iNumAttributes) : 0;
    if (layout.attributeCount) layout.offsets = new uint16_t[layout.attributeCount];
    for (uint8_t i = 0; i < layout.attributeCount; ++i) {
      const uint8_t kind = shader->m_pAttributes[i].kind;
      // Colour follows the three position floats, 3 * 4 = 12 bytes in; any other attribute kind
      // reads from the start of the vertex.
      layout.offsets[i] = kind == ZYRShaderAttribute::kColor ? 12 : 0;
    }
    layout.stride = kFloatsPerVertex * sizeof(float);
  }
  m_triangles.layout.primitive = kPrimitiveTriangleList;
  m_lines.layout.primitive = kPrimitiveLineList;
}

// Only the counts go back to zero; the arrays keep their capacity for the next pass.
void DebugDraw::Clear() {
  m_triangles.vertexCount = m_triangles.indexCount = 0;
  m_lines.vertexCount = m_lines.indexCount = 0;
}

// The box starts inside out so that the first point sets all four sides. All points are converted
// even when the result is false, and a box that just touches the edge counts as visible.
bool DebugDraw::ToScreen(const b2Vec2* points, int32 count, b2Vec2* out) const {
  float left = 1e7f, right = -1e7f, top = 1e7f, bottom = -1e7f;
  for (int32 i = 0; i < count; ++i) {
    out[i].Set(WorldToScreenX(ToVirtualX(points[i].x)), WorldToScreenY(ToVirtualY(points[i].y)));
    left = std::min(left, out[i].x);
    right = std::max(right, out[i].x);
    top = std::min(top, out[i].y);
    bottom = std::max(bottom, out[i].y);
  }
  return !(right < GetScreenBoundsLeft() || bottom < GetScreenBoundsTop() || left > GetScreenBoundsRight() ||
           top > GetScreenBoundsBottom());
}

// Must run before AddVertices, because a flush restarts the numbering at 0. With 65530 vertices
// held, 16 more would make 65546, so both batches are drawn and emptied first.
void DebugDraw::MakeRoom(const Batch& batch, uint32_t vertices) {
  const Renderer* renderer = GetRenderer();
  if (!renderer || renderer->supports32BitIndices || batch.vertexCount + vertices <= kMax16BitVertices) return;
  Flush();
  Clear();
}

// The modulo closes the outline: four points from index 10 give 10-11, 11-12, 12-13 and 13-10.
void DebugDraw::AddLoop(const b2Vec2* screen, int32 count, const b2Color& color) {
  const uint32_t first = AddVertices(m_lines, screen, count, color);
  for (int32 i = 0; i < count; ++i) AddIndices(m_lines, {first + uint32_t(i), first + uint32_t((i + 1) % count)});
}

// Every triangle shares the first point, which fills convex outlines only. Four points from index
// 10 give (10, 11, 12) and (10, 12, 13).
void DebugDraw::AddFan(const b2Vec2* screen, int32 count, const b2Color& color) {
  const uint32_t first = AddVertices(m_triangles, screen, count, color);
  for (int32 i = 1; i + 1 < count; ++i) AddIndices(m_triangles, {first, first + uint32_t(i), first + uint32_t(i + 1)});
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
  b2Vec2 screen[b2_maxPolygonVertices];
  // The count is tested before ToScreen, which would otherwise write past the fixed array.
  if (!m_pShader || count > b2_maxPolygonVertices || !ToScreen(vertices, count, screen)) return;
  MakeRoom(m_lines, uint32_t(count));
  AddLoop(screen, count, color);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) {
  b2Vec2 screen[b2_maxPolygonVertices];
  if (!m_pShader || count > b2_maxPolygonVertices || !ToScreen(vertices, count, screen)) return;
  // Room is made in both batches before either gets vertices, so a flush can't separate the fill
  // from its outline.
  MakeRoom(m_lines, uint32_t(count));
  MakeRoom(m_triangles, uint32_t(count));
  AddFan(screen, count, b2Color(0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f * color.a));
  AddLoop(screen, count, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  b2Vec2 rim[kCircleSegments], screen[kCircleSegments];
  CirclePoints(center, radius, rim);
  if (!m_pShader || !ToScreen(rim, kCircleSegments, screen)) return;
  MakeRoom(m_lines, kCircleSegments);
  AddLoop(screen, kCircleSegments, color);
}

// The centre and the rim point along the axis follow the 16 rim points, so one visibility test
// covers all 18. The line between those two shows the body's rotation.
void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
  b2Vec2 points[kCircleSegments + 2], screen[kCircleSegments + 2];
  CirclePoints(center, radius, points);
  points[kCircleSegments] = center;
  points[kCircleSegments + 1] = center + radius * axis;
  if (!m_pShader || !ToScreen(points, kCircleSegments + 2, screen)) return;
  MakeRoom(m_lines, kCircleSegments + 2);
  MakeRoom(m_triangles, kCircleSegments + 2);
  AddFan(screen, kCircleSegments, b2Color(0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f * color.a));
  AddLoop(screen, kCircleSegments, color);
  const uint32_t radiusStart = AddVertices(m_lines, screen + kCircleSegments, 2, color);
  AddIndices(m_lines, {radiusStart, radiusStart + 1});
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  const b2Vec2 ends[2] = {p1, p2};
  b2Vec2 screen[2];
  if (!m_pShader || !ToScreen(ends, 2, screen)) return;
  MakeRoom(m_lines, 2);
  const uint32_t first = AddVertices(m_lines, screen, 2, color);
  AddIndices(m_lines, {first, first + 1});
}

// A segment one device pixel long in x and y; the size is not used.
void DebugDraw::DrawPoint(const b2Vec2& p, float, const b2Color& color) {
  b2Vec2 screen[2];
  if (!m_pShader || !ToScreen(&p, 1, screen)) return;
  // One device pixel in virtual units: 1280 virtual units over 2560 pixels give 0.5. The lower
  // bound of 1 avoids dividing by a zero device size.
  const float pixelX = float(GetVirtualWidth()) / std::max(1.0f, std::round(float(GetDeviceWidth())));
  const float pixelY = float(GetVirtualHeight()) / std::max(1.0f, std::round(float(GetDeviceHeight())));
  screen[1] = screen[0] + b2Vec2(pixelX, pixelY);
  MakeRoom(m_lines, 2);
  const uint32_t first = AddVertices(m_lines, screen, 2, color);
  AddIndices(m_lines, {first, first + 1});
}

void DebugDraw::FlushBatch(Batch& batch) {
  Renderer* renderer = GetRenderer();
  if (!renderer || !m_pShader || !batch.vertexCount) return;
  if (!batch.object) renderer->CreateVertices(kFloatsPerVertex * sizeof(float), &batch.object);
  renderer->SetVertices(batch.object, batch.vertices, batch.vertexCount);
  if (renderer->supports32BitIndices) {
    renderer->SetIndicesInt(batch.object, batch.indices, batch.indexCount);
  } else {
    // MakeRoom keeps the indices within 16 bits for such renderers, so narrowing loses nothing.
    // The copy lives only until SetIndices returns.
    uint16_t* shortIndices = new uint16_t[batch.indexCount];
    for (uint32_t i = 0; i < batch.indexCount; ++i) shortIndices[i] = uint16_t(batch.indices[i]);
    renderer->SetIndices(batch.object, shortIndices, batch.indexCount);
    delete[] shortIndices;
  }
  renderer->BindPipeline(nullptr, m_pShader, &m_renderState, &batch.layout, &batch.pipeline);
  renderer->BindShaderConstants(nullptr, m_pShader, nullptr, nullptr, nullptr, &batch.binding);
  renderer->DrawVertices(nullptr, batch.object, int32_t(batch.indexCount));
}

// Triangles go first so that outlines are drawn after the fills.
void DebugDraw::Flush() {
  FlushBatch(m_triangles);
  FlushBatch(m_lines);
}

DebugDraw& GetDebugDraw() {
  static DebugDraw draw;
  return draw;
}

// The clear comes first because a flush leaves the batches filled, and last frame's shapes would
// be drawn again.
void DrawPhysicsDebug() {
  if (!GetPhysicsSettings().debugOn || !g_pPhysicsWorld) return;
  DebugDraw& draw = GetDebugDraw();
  draw.Clear();
  spriteMgr.DrawDebugShapes();
  draw.SetFlags(19);  // shapes, joints, centres of mass
  g_pPhysicsWorld->DrawDebugData();
  draw.Flush();
}

}  // namespace zyr
