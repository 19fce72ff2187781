// cSpriteMgrEx: the outlines of sprites that have shapes but no body, for the physics debug pass
// (bodies are drawn by the world's own debug drawing).
#include "box2d/box2d.h"
#include "physics2d/debugdraw.h"
#include "sprites/csprite.h"
#include "sprites/csprite_shapeutil.h"
#include "sprites/cspritemgr.h"
#include "zyr.h"

namespace zyr {

// Walks the draw list from head to tail without changing it and passes the main shape of each
// visible sprite without a body to the debug drawer. A shape's points are relative to its sprite,
// so the sprite's position and angle are made into a transform that is applied to them first.
void cSpriteMgrEx::DrawDebugShapes() const {
  const b2Color colour(0.4f, 0.77f, 1.0f, 1.0f);
  DebugDraw& draw = GetDebugDraw();
  for (const cSpriteMgrEntry* entry = GetFirstEntry(); entry; entry = entry->next) {
    if (entry->type != cSpriteMgrEntry::kSprite) continue;
    const cSprite* sprite = static_cast<const cSprite*>(entry->item);
    const b2Shape* shape = sprite->GetMainShape();
    if (!sprite->GetVisible() || !shape || sprite->GetBody()) continue;
    const b2Transform xf(ToPhysics(sprite->GetXByOffset(), sprite->GetYByOffset()), b2Rot(sprite->GetAngleRad()));
    if (shape->GetType() == b2Shape::e_circle) {
      const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
      // The radius goes through unchanged because the transform turns and moves but does not
      // scale.
      draw.DrawCircle(b2Mul(xf, circle->m_p), circle->m_radius, colour);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
      // Box2D polygons hold at most this many vertices, so the fixed array needs no check.
      b2Vec2 vertices[b2_maxPolygonVertices];
      for (int32 i = 0; i < polygon->m_count; ++i) vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
      draw.DrawPolygon(vertices, polygon->m_count, colour);
    } else {
      Error("Unsupported Box2D shape");
    }
  }
}

}  // namespace zyr
