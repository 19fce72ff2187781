/*
 * Duplicates circles, polygons and chains into new shapes that the caller owns, and judges point
 * lists by finite coordinates, spacing and, for polygons, signed area.
 */
#include "sprites/csprite_shapeutil.h"

#include <cmath>
#include <cstring>

namespace zyr {

b2Shape* CopyShape(const b2Shape* shape) {
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      return new b2CircleShape(*static_cast<const b2CircleShape*>(shape));
    case b2Shape::e_polygon:
      return new b2PolygonShape(*static_cast<const b2PolygonShape*>(shape));
    case b2Shape::e_chain: {
      const b2ChainShape* source = static_cast<const b2ChainShape*>(shape);
      b2ChainShape* chain = new b2ChainShape;
      chain->m_count = source->m_count;
      // The chain's destructor releases its points with b2Free, so they must come from b2Alloc;
      // sharing the source's array would free it twice.
      chain->m_vertices = static_cast<b2Vec2*>(b2Alloc(source->m_count * int32(sizeof(b2Vec2))));
      std::memcpy(chain->m_vertices, source->m_vertices, size_t(source->m_count) * sizeof(b2Vec2));
      chain->m_prevVertex = source->m_prevVertex;
      chain->m_nextVertex = source->m_nextVertex;
      return chain;
    }
    // Other types, such as a lone edge, give null, so callers must allow for it.
    default:
      return nullptr;
  }
}

bool PolygonPointsSound(const b2Vec2* points, int count) {
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  for (int i = 0; i < count; ++i) {
    if (!points[i].IsValid()) return false;
    const b2Vec2 edge = points[i + 1 < count ? i + 1 : 0] - points[i];
    if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
  }
  // The area as Box2D's centroid computes it, about the first point.
  float area = 0;
  for (int i = 1; i + 1 < count; ++i) area += 0.5f * b2Cross(points[i] - points[0], points[i + 1] - points[0]);
  // The sign carries the winding: (0,0), (1,0), (0,1) gives 0.5 and passes, the same points
  // reversed give -0.5 and fail.
  return area > b2_epsilon;
}

bool ChainPointsSound(const b2Vec2* points, int count, bool loop) {
  if (count < (loop ? 3 : 2)) return false;
  for (int i = 0; i < count; ++i)
    if (!points[i].IsValid()) return false;
  for (int i = 1; i < count; ++i)
    if (!(b2DistanceSquared(points[i - 1], points[i]) > b2_linearSlop * b2_linearSlop)) return false;
  // A loop also joins its last point to its first, so a list that repeats the first point at the
  // end fails.
  return !loop || b2DistanceSquared(points[count - 1], points[0]) > b2_linearSlop * b2_linearSlop;
}

}  // namespace zyr
