// The 2D world's debug drawer: world points become screen points, primitives outside the visible
// area are dropped, the rest are collected in a triangle batch and a line batch of coloured
// vertices (x, y, z, r, g, b, a) and drawn by Flush, two draws a frame. Main thread only.
#pragma once

#include <cstdint>

#include "box2d/b2_draw.h"
#include "renderstate.h"
#include "vertexlayout.h"

namespace zyr {

class ZYRShader;
struct RendererBinding;
struct RendererPipeline;
struct RendererVertices;

class DebugDraw : public b2Draw {
 public:
  static constexpr uint32_t kFloatsPerVertex = 7;

  DebugDraw();
  ~DebugDraw() override;
  DebugDraw(const DebugDraw&) = delete;
  DebugDraw& operator=(const DebugDraw&) = delete;

  void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
  void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  void DrawTransform(const b2Transform&) override {}
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  void Clear();
  // Draws what the batches hold; they keep it.
  void Flush();
  // The shader of both batches; the layouts follow its attributes.
  void SetShader(ZYRShader* shader);
  // The renderer goes: its objects are released (made again by the next flush).
  void ReleaseRendererObjects();

  struct Batch {
    float* vertices = nullptr;
    uint32_t vertexCount = 0, vertexCapacity = 0;
    uint32_t* indices = nullptr;
    uint32_t indexCount = 0, indexCapacity = 0;
    RendererVertices* object = nullptr;
    RendererPipeline* pipeline = nullptr;
    RendererBinding* binding = nullptr;
    ZYRVertexLayout layout;
  };
  const Batch& Triangles() const { return m_triangles; }
  const Batch& Lines() const { return m_lines; }

 private:
  // Screen points of the world points; false when their box lies outside the visible area.
  bool ToScreen(const b2Vec2* points, int32 count, b2Vec2* out) const;
  // Flushes and empties both batches when the vertices would not fit 16-bit indices.
  void MakeRoom(const Batch& batch, uint32_t vertices);
  void AddLoop(const b2Vec2* screen, int32 count, const b2Color& color);
  void AddFan(const b2Vec2* screen, int32 count, const b2Color& color);
  void FlushBatch(Batch& batch);

  ZYRShader* m_pShader = nullptr;
  ZYRRenderState m_renderState;
  Batch m_triangles;
  Batch m_lines;
};

DebugDraw& GetDebugDraw();
// The frame's debug pass while debug drawing is on: the outlines of sprites with shapes and no
// body, then the world's shapes, joints and centres of mass.
void DrawPhysicsDebug();

}  // namespace zyr
