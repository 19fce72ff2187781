// cSprite: point, box, circle, sprite and distance tests on the collision shapes, without a
// physics step.
#include <algorithm>
#include <cmath>

#include "box2d/b2_collision.h"
#include "box2d/b2_distance.h"
#include "sprites/csprite.h"
#include "sprites/csprite_shapeutil.h"
#include "zyr.h"

namespace zyr {
namespace {

// A main shape as an overlap test takes it: the shape itself, or a copy shrunk by the view zoom
// for a sprite fixed to the screen, with its transform and bounding radius in physics units.
struct OverlapShape {
  // May point at the circle or polygon inside this same struct, so a copied struct would still
  // point into the first one.
  const b2Shape* shape = nullptr;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2Transform xf;
  // Filled by PrepareOverlap for GetCollision. The box and circle tests do their own reach check
  // and leave it 0.
  float radius = 0;
};

// Both shapes must be circles or polygons, which the callers check, because the last branch takes
// whatever is left to be a circle against a polygon. Two circles that just touch do not overlap.
bool Overlap(const OverlapShape& a, const OverlapShape& b) {
  const b2Shape::Type ta = a.shape->GetType(), tb = b.shape->GetType();
  if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
    const b2CircleShape* ca = static_cast<const b2CircleShape*>(a.shape);
    const b2CircleShape* cb = static_cast<const b2CircleShape*>(b.shape);
    return b2Distance(b2Mul(a.xf, ca->m_p), b2Mul(b.xf, cb->m_p)) < ca->m_radius + cb->m_radius;
  }
  b2Manifold manifold;
  if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
    b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(a.shape), a.xf,
                      static_cast<const b2PolygonShape*>(b.shape), b.xf);
  else if (ta == b2Shape::e_polygon)
    b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(a.shape), a.xf,
                              static_cast<const b2CircleShape*>(b.shape), b.xf);
  else
    b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(b.shape), b.xf,
                              static_cast<const b2CircleShape*>(a.shape), a.xf);
  return manifold.pointCount > 0;
}

}  // namespace

// The overlap and distance tests read the main shape without a null check, so they call this
// first. GetHitTest does not, and falls back to the sprite's rectangle.
void cSprite::EnsureMainShape() {
  if (!m_phyShape) SetShape(1, -1);
}

// The transform of the sprite's shapes: its offset point in physics units and its angle.
static b2Transform SpriteTransform(float x, float y, float angle) { return b2Transform(ToPhysics(x, y), b2Rot(angle)); }

// Takes a world point and brings it to screen units for a sprite fixed to the screen, so that it
// can be compared with the sprite's position and scissor.
bool cSprite::GetHitTest(float x, float y) {
  if (!(m_iFlags & kSpriteInWorld)) {
    x = WorldToScreenX(x);
    y = WorldToScreenY(y);
  }
  if ((m_iFlags & kSpriteScissor) &&
      (x < m_fScissorX1 || x > m_fScissorX2 || y < m_fScissorY1 || y > m_fScissorY2))
    return false;
  const float s = PhysicsScale(), a = PhysicsAspect();
  // A cheap test against the bounding circle in physics units, where y is divided by the aspect,
  // before the exact shapes are tried.
  const float dy = (m_fY - y) / a * s, dx = (m_fX - x) * s;
  // Written so that a point that is no number meets nothing.
  if (!(dy * dy + dx * dx <= m_fPhysicsRadius * m_fPhysicsRadius)) return false;
  if (m_phyShape) {
    const b2Transform xf = SpriteTransform(m_fX, m_fY, m_fAngle);
    const b2Vec2 point = ToPhysics(x, y);
    for (int i = 0; i <= m_iNumAdditionalShapes; ++i) {
      const b2Shape* shape = i ? m_phyAdditionalShapes[i - 1] : m_phyShape;
      if (shape && shape->TestPoint(xf, point)) return true;
    }
    return false;
  }
  const float ox = x - m_fX, oy = y - m_fY;
  float lx = ox, ly = oy;
  // Turns the point back by the sprite's angle, the reverse of the turn in Corners. With aspect 2
  // and a quarter turn, (0.5, -4) gives (-2, -1); adding an offset of (2, 1) gives (0, 0), the
  // left top corner.
  if (m_fAngle != 0) {
    const float sine = std::sin(m_fAngle), cosine = std::cos(m_fAngle);
    lx = oy * sine / a + ox * cosine;
    ly = oy * cosine - ox * sine * a;
  }
  lx += m_fOffsetX;
  ly += m_fOffsetY;
  return lx >= 0 && lx <= m_fWidth && ly >= 0 && ly <= m_fHeight;
}

// Fills the main shape for an overlap with another sprite; false (with a report) for a shape
// kind the test cannot handle.
static bool PrepareOverlap(const cSprite& sprite, OverlapShape& out) {
  const b2Shape* shape = sprite.GetMainShape();
  if (shape->GetType() != b2Shape::e_circle && shape->GetType() != b2Shape::e_polygon) {
    Error("Unsupported Box2D shape");
    return false;
  }
  float x = sprite.GetXByOffset(), y = sprite.GetYByOffset();
  out.shape = shape;
  out.radius = sprite.GetPhysicsRadius();
  // A sprite fixed to the screen covers less of the world the closer the view: at zoom 2 a radius
  // of 10 counts as 5. The copy is shrunk because a body may be using the sprite's own shape.
  if (!(sprite.GetFlags() & kSpriteInWorld)) {
    x = ScreenToWorldX(x);
    y = ScreenToWorldY(y);
    const float zoom = GetViewZoom();
    out.radius /= zoom;
    if (shape->GetType() == b2Shape::e_circle) {
      out.circle = *static_cast<const b2CircleShape*>(shape);
      out.circle.m_radius /= zoom;
      out.circle.m_p *= 1 / zoom;
      out.shape = &out.circle;
    } else {
      out.polygon = *static_cast<const b2PolygonShape*>(shape);
      // The normals need no change, as an even scaling keeps their directions.
      for (int v = 0; v < out.polygon.m_count; ++v) out.polygon.m_vertices[v] *= 1 / zoom;
      out.polygon.m_centroid *= 1 / zoom;
      out.shape = &out.polygon;
    }
  }
  out.xf = SpriteTransform(x, y, sprite.GetAngleRad());
  return true;
}

bool cSprite::GetCollision(cSprite* other) {
  EnsureMainShape();
  other->EnsureMainShape();
  OverlapShape a, b;
  // Main shapes alone are compared; added shapes play no part.
  if (!PrepareOverlap(*this, a) || !PrepareOverlap(*other, b)) return false;
  const float reach = a.radius + b.radius;
  if (b2DistanceSquared(a.xf.p, b.xf.p) > reach * reach) return false;
  return Overlap(a, b);
}

bool cSprite::GetInBox(float x1, float y1, float x2, float y2) {
  EnsureMainShape();
  // The corners may come in either order, but the reach test and the half sizes need the smaller
  // one first.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const float s = PhysicsScale(), a = PhysicsAspect(), r = m_fPhysicsRadius;
  // The radius is turned back into the sprite's units, y with the aspect: radius 2 at scale 0.5
  // and aspect 1.5 reaches 4 across and 6 down.
  if (x1 > m_fX + r / s || x2 < m_fX - r / s || y1 > m_fY + r * a / s || y2 < m_fY - r * a / s) return false;
  OverlapShape box, main;
  box.polygon.SetAsBox((x2 - x1) / 2 * s, (y2 - y1) / 2 / a * s, ToPhysics((x1 + x2) / 2, (y1 + y2) / 2), 0);
  box.shape = &box.polygon;
  // The polygon already holds the box's place, so its transform adds nothing.
  box.xf.SetIdentity();
  main.shape = m_phyShape;
  main.xf = SpriteTransform(m_fX, m_fY, m_fAngle);
  if (m_phyShape->GetType() != b2Shape::e_circle && m_phyShape->GetType() != b2Shape::e_polygon) return false;
  return Overlap(box, main);
}

bool cSprite::GetInCircle(float x, float y, float radius) {
  EnsureMainShape();
  const float s = PhysicsScale();
  const b2Vec2 centre = ToPhysics(x, y), position = ToPhysics(m_fX, m_fY);
  const float reach = m_fPhysicsRadius + radius * s;
  if (b2DistanceSquared(centre, position) > reach * reach) return false;
  OverlapShape circle, main;
  circle.circle.m_p = centre;
  circle.circle.m_radius = radius * s;
  circle.shape = &circle.circle;
  circle.xf.SetIdentity();
  main.shape = m_phyShape;
  main.xf = SpriteTransform(m_fX, m_fY, m_fAngle);
  if (m_phyShape->GetType() != b2Shape::e_circle && m_phyShape->GetType() != b2Shape::e_polygon) return false;
  return Overlap(circle, main);
}

float cSprite::GetDistance(cSprite* other) {
  EnsureMainShape();
  other->EnsureMainShape();
  b2DistanceInput input;
  input.proxyA.Set(m_phyShape, 0);
  input.proxyB.Set(other->m_phyShape, 0);
  input.transformA = SpriteTransform(m_fX, m_fY, m_fAngle);
  input.transformB = SpriteTransform(other->m_fX, other->m_fY, other->m_fAngle);
  input.useRadii = true;
  b2SimplexCache cache;
  // Box2D reads the cache on entry, and a count of 0 tells it to start afresh.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  const float s = PhysicsScale(), a = PhysicsAspect();
  // The nearest points are kept in the sprite's units, the first on this sprite and the second on
  // the other. With useRadii a circle is measured from its rim, and overlapping shapes give a
  // distance of 0.
  m_fDistancePoints[0] = output.pointA.x / s;
  m_fDistancePoints[1] = output.pointA.y * a / s;
  m_fDistancePoints[2] = output.pointB.x / s;
  m_fDistancePoints[3] = output.pointB.y * a / s;
  return output.distance / s;
}

bool cSprite::ShouldCollide(const cSprite* other) const {
  // Sprites sharing a group other than 0 are decided by its sign: positive collides, negative does
  // not. Otherwise both must accept the other: if one has category 2 and the other's collide bits
  // are 1, they do not collide, whatever the first accepts.
  if (m_iGroup != 0 && m_iGroup == other->m_iGroup) return m_iGroup > 0;
  return (other->m_iCollideBits & m_iCategoryBits) && (other->m_iCategoryBits & m_iCollideBits);
}

}  // namespace zyr
