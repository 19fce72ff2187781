// cSprite: collision shapes made from the rectangle, the image's outline or coordinates, and how
// they follow the sprite's size, scale and flips. Shapes are Box2D shapes in physics units about
// the offset point: (x, y) in sprite units is (x * scale, y / aspect * scale).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "box2d/b2_body.h"
#include "core/apperrors.h"
#include "images/cimage.h"
#include "images/outline.h"
#include "physics2d/finitevalues.h"
#include "sprites/csprite.h"
#include "sprites/csprite_shapeutil.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr int kMaxPolygonPoints = 12;

// The outline of the sprite's current frame (the whole image without frames), with that
// rectangle's size in pixels.
struct SpriteOutline {
  const OutlinePoint* points = nullptr;
  float width = 1, height = 1;
};

SpriteOutline OutlineOf(const cSprite& sprite) {
  cImage* image = sprite.GetImage();
  if (const cSpriteFrame* frame = sprite.GetFrame(sprite.GetCurrentFrame()))
    return {image->GetOutlinePolygon(frame->u1, frame->v1, frame->u2, frame->v2), float(frame->width),
            float(frame->height)};
  return {image->GetOutlinePolygon(-1, -1, 1, 1), float(image->GetWidth()), float(image->GetHeight())};
}

// An outline pixel in physics units about the offset point. A flipped axis mirrors the picture
// about the offset point as it stood unflipped, so the shape covers the flipped picture at any
// offset.
b2Vec2 OutlineToPhysics(const cSprite& sprite, const OutlinePoint* p, const SpriteOutline& outline) {
  const float width = sprite.GetWidth(), height = sprite.GetHeight();
  float x = p->x * width / outline.width, y = p->y * height / outline.height;
  x = (sprite.GetFlags() & kSpriteFlipH) ? width - sprite.GetOffsetX() - x : x - sprite.GetOffsetX();
  y = (sprite.GetFlags() & kSpriteFlipV) ? height - sprite.GetOffsetY() - y : y - sprite.GetOffsetY();
  return ToPhysics(x, y);
}

// Sets the polygon from the points, or to the box when Box2D would refuse them.
void SetPolygonOrBox(b2PolygonShape* polygon, const b2Vec2* points, int count, const b2Shape* box) {
  if (PolygonPointsSound(points, count)) polygon->Set(points, count);
  else *polygon = *static_cast<const b2PolygonShape*>(box);
}

// Mirrors a polygon in place (fx, fy each 1 or -1), reversing the order when one axis turns so
// the winding stays. Done by hand rather than by b2PolygonShape::Set, which asserts on the tiny
// boxes of sprites at the minimum size.
void MirrorPolygon(b2PolygonShape* polygon, float fx, float fy) {
  const int count = polygon->m_count;
  b2Vec2 points[b2_maxPolygonVertices];
  for (int v = 0; v < count; ++v)
    points[fx != fy ? count - 1 - v : v].Set(polygon->m_vertices[v].x * fx, polygon->m_vertices[v].y * fy);
  for (int v = 0; v < count; ++v) {
    polygon->m_vertices[v] = points[v];
    polygon->m_normals[v] = b2Cross(points[v + 1 < count ? v + 1 : 0] - points[v], 1.0f);
    polygon->m_normals[v].Normalize();
  }
  polygon->m_centroid.Set(polygon->m_centroid.x * fx, polygon->m_centroid.y * fy);
}

// The set forms' check of the shape index; true (with the report) when the slot does not exist.
bool ShapeMissing(int index, int count) {
  if (index <= count) return false;
  ReportMessage("Error", __FILE__, __LINE__, "Cannot set the shape, shapeID %d does not exist", index + 1);
  return true;
}

// A box given by two corners and an angle, or null (with the report) when it has no area or a
// number is not finite: Box2D would give its body a position that is not a number.
b2Shape* MakeCornerBox(float x1, float y1, float x2, float y2, float angle) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const float s = PhysicsScale(), a = PhysicsAspect();
  const b2Vec2 half((x2 - x1) / 2 * s, (y2 - y1) / 2 / a * s), centre = ToPhysics((x1 + x2) / 2, (y1 + y2) / 2);
  if (!(half.x > 0 && half.y > 0 && half.IsValid() && centre.IsValid() && std::isfinite(angle))) {
    Error("Could not make the box shape, its corners and angle must be finite and its width and height greater than 0");
    return nullptr;
  }
  b2PolygonShape* box = new b2PolygonShape;
  box->SetAsBox(half.x, half.y, centre, angle);
  return box;
}

// A circle about a point, or null (with the report) for a negative radius or a number that is not
// finite.
b2Shape* MakeCentredCircle(float x, float y, float radius) {
  const b2Vec2 centre = ToPhysics(x, y);
  const float physicsRadius = radius * PhysicsScale();
  if (!(physicsRadius >= 0 && std::isfinite(physicsRadius) && centre.IsValid())) {
    Error("Could not make the circle shape, its centre and radius must be finite and the radius not negative");
    return nullptr;
  }
  b2CircleShape* circle = new b2CircleShape;
  circle->m_p = centre;
  circle->m_radius = physicsRadius;
  return circle;
}

// How far the shape reaches from the offset point, in physics units; in doubles, so that the
// reach of a shape the world cannot hold is measured, not turned into infinity.
double Reach(const b2Vec2& point) { return std::hypot(double(point.x), double(point.y)); }

double ShapeReach(const b2Shape* shape) {
  double reach = 0;
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
      return Reach(circle->m_p) + circle->m_radius;
    }
    case b2Shape::e_polygon: {
      const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int v = 0; v < polygon->m_count; ++v) reach = std::max(reach, Reach(polygon->m_vertices[v]));
      return reach;
    }
    case b2Shape::e_chain: {
      const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
      for (int v = 0; v < chain->m_count; ++v) reach = std::max(reach, Reach(chain->m_vertices[v]));
      return reach;
    }
    default: Error("Unsupported Box2D shape"); return 0;
  }
}

}  // namespace

// The points of a polygon or chain given so far, by index, and the point count they are gathered
// for. Only given points are held, so announcing a large count costs nothing.
struct cSprite::GatheredPoints {
  int count = 0;
  std::map<int, b2Vec2> points;

  // Points 0 to n - 1 in physics units; those never given are (0, 0).
  std::vector<b2Vec2> ToPhysicsPoints(int n) const {
    std::vector<b2Vec2> result(size_t(n), b2Vec2(0, 0));
    for (auto [index, point] : points)
      if (index < n) result[size_t(index)] = ToPhysics(point.x, point.y);
    return result;
  }
};

b2Shape** cSprite::ShapeSlot(int index) { return index <= 0 ? &m_phyShape : &m_phyAdditionalShapes[index - 1]; }

// Takes the slot's shape out for a set form, which has checked the index; -1 first removes the
// additional shapes.
b2Shape* cSprite::TakeShapeForSet(int index) {
  if (index == -1) ClearAdditionalShapes();
  b2Shape** slot = ShapeSlot(index);
  b2Shape* old = *slot;
  *slot = nullptr;
  return old;
}

// Puts a shape made from coordinates into its slot (the index checked), in place of the old one.
void cSprite::PutShape(int index, b2Shape* shape) {
  if (!BodyTakesShape(shape)) return;
  b2Shape* old = TakeShapeForSet(index);
  *ShapeSlot(index) = shape;
  if (index <= 0) m_iShapeType = 4;
  ReplaceShape(old, shape);
  UpdatePhysicsRadius();
}

b2Shape* cSprite::MakeBoxShape() const {
  b2PolygonShape* box = new b2PolygonShape;
  const float s = PhysicsScale(), a = PhysicsAspect();
  box->SetAsBox(m_fWidth / 2 * s, m_fHeight / 2 / a * s,
                b2Vec2((m_fWidth / 2 - m_fOffsetX) * s, (m_fHeight / 2 - m_fOffsetY) / a * s), 0);
  return box;
}

b2Shape* cSprite::MakeCircleShape() const {
  b2CircleShape* circle = new b2CircleShape;
  circle->m_p.SetZero();
  if (!m_pImage) {
    const float dx = m_fOffsetX < m_fWidth / 2 ? m_fWidth - m_fOffsetX : m_fOffsetX;
    const float dy = m_fOffsetY < m_fHeight / 2 ? m_fHeight - m_fOffsetY : m_fOffsetY;
    circle->m_radius = ToPhysics(dx, dy).Length();
    return circle;
  }
  const SpriteOutline outline = OutlineOf(*this);
  circle->m_radius = 0;
  for (const OutlinePoint* p = outline.points; p; p = p->next)
    circle->m_radius = std::max(circle->m_radius, OutlineToPhysics(*this, p, outline).Length());
  return circle;
}

// The polygon traced from the image; the box when the outline has 2 points or fewer, or when its
// points collapse at the sprite's size.
b2Shape* cSprite::MakeTracedShape() const {
  const SpriteOutline outline = OutlineOf(*this);
  const int count = OutlineCountPoints(outline.points);
  b2Vec2 points[kMaxPolygonPoints];
  if (count < 3 || count > kMaxPolygonPoints) return MakeBoxShape();
  const bool reverse = ((m_iFlags & kSpriteFlipH) != 0) != ((m_iFlags & kSpriteFlipV) != 0);
  int i = 0;
  for (const OutlinePoint* p = outline.points; p; p = p->next, ++i)
    points[reverse ? count - 1 - i : i] = OutlineToPhysics(*this, p, outline);
  if (!PolygonPointsSound(points, count)) return MakeBoxShape();
  b2PolygonShape* polygon = new b2PolygonShape;
  polygon->Set(points, count);
  return polygon;
}

// A shape made from the sprite passes the body's door too: a scale raised since the sprite was
// sized can make it one the world cannot hold.
void cSprite::SetShape(int type, int index) {
  if (type == 4) return;
  if (ShapeMissing(index, m_iNumAdditionalShapes)) return;
  if (type == 3 && (!m_pImage || !m_pImage->GetRoot()->GetRendererImage())) type = 1;
  b2Shape* shape = nullptr;
  switch (type) {
    case 0: break;
    case 1: shape = MakeBoxShape(); break;
    case 2: shape = MakeCircleShape(); break;
    case 3: shape = MakeTracedShape(); break;
    default: Error("Unrecognised physics shape for sprite in SetSpriteShape()"); break;
  }
  if (shape && !BodyTakesShape(shape)) return;
  b2Shape* old = TakeShapeForSet(index);
  if (shape) {
    *ShapeSlot(index) = shape;
    if (index <= 0) m_iShapeType = type;
  }
  ReplaceShape(old, shape);
  UpdatePhysicsRadius();
}

void cSprite::SetShapeBox(float x1, float y1, float x2, float y2, float angle, int index) {
  if (ShapeMissing(index, m_iNumAdditionalShapes)) return;
  if (b2Shape* box = MakeCornerBox(x1, y1, x2, y2, angle)) PutShape(index, box);
}

void cSprite::SetShapeCircle(float x, float y, float radius, int index) {
  if (ShapeMissing(index, m_iNumAdditionalShapes)) return;
  if (b2Shape* circle = MakeCentredCircle(x, y, radius)) PutShape(index, circle);
}

// Stores one point of a polygon or chain being gathered; true when it was the last point. A
// larger count than the one gathered for starts afresh.
bool cSprite::GatherPoint(int numPoints, int pointIndex, float x, float y, const char* message) {
  if (pointIndex >= numPoints || pointIndex < 0) {
    Error(message);
    return false;
  }
  if (!m_pGatheredPoints) m_pGatheredPoints = new GatheredPoints;
  if (numPoints > m_pGatheredPoints->count) {
    m_pGatheredPoints->points.clear();
    m_pGatheredPoints->count = numPoints;
  }
  m_pGatheredPoints->points[pointIndex] = b2Vec2(x, y);
  return pointIndex == numPoints - 1;
}

void cSprite::FreeGatheredPoints() {
  delete m_pGatheredPoints;
  m_pGatheredPoints = nullptr;
}

namespace {
constexpr const char* kPolygonIndexMessage =
    "Could not add point to polygon shape, index must be less than the number of points. index starts at 0.";
constexpr const char* kChainIndexMessage =
    "Could not add point to chain shape, index must be less than the number of points. index starts at 0.";
}  // namespace

// The gathered points as a polygon, or null (with a report) when Box2D could not take them.
b2Shape* cSprite::MakePolygonFromPoints(int count) {
  if (count < 2) return nullptr;
  if (count > kMaxPolygonPoints) {
    Error("Too many points for a physics polygon");
    return nullptr;
  }
  const std::vector<b2Vec2> points = m_pGatheredPoints->ToPhysicsPoints(count);
  if (!PolygonPointsSound(points.data(), count)) {
    Error("Could not make the polygon shape, its points must enclose an area in order and lie apart");
    return nullptr;
  }
  b2PolygonShape* polygon = new b2PolygonShape;
  polygon->Set(points.data(), count);
  return polygon;
}

b2Shape* cSprite::MakeChainFromPoints(int count, int loop) {
  if (count < 2) return nullptr;
  constexpr const char* kNeighboursMessage =
      "Could not make the chain shape, neighbouring points must lie more than 0.005 physics units apart";
  // With more points missing than given plus one, two missing neighbours would both be (0, 0).
  const auto given = m_pGatheredPoints->points.lower_bound(count);
  if (int64_t(count) > 2 * int64_t(std::distance(m_pGatheredPoints->points.begin(), given)) + 1) {
    Error(kNeighboursMessage);
    return nullptr;
  }
  const std::vector<b2Vec2> points = m_pGatheredPoints->ToPhysicsPoints(count);
  if (!ChainPointsSound(points.data(), count, loop == 1)) {
    Error(kNeighboursMessage);
    return nullptr;
  }
  b2ChainShape* chain = new b2ChainShape;
  if (loop == 1) chain->CreateLoop(points.data(), count);
  else chain->CreateChain(points.data(), count, 2 * points[0] - points[1], 2 * points[size_t(count) - 1] - points[size_t(count) - 2]);
  return chain;
}

void cSprite::SetShapePolygon(int numPoints, int pointIndex, float x, float y, int index) {
  if (numPoints > kMaxPolygonPoints) {
    ReportMessage("Error", __FILE__, __LINE__, "Could not add polygon point, polygon shapes have a maximum of %d points",
                  kMaxPolygonPoints);
    return;
  }
  if (!GatherPoint(numPoints, pointIndex, x, y, kPolygonIndexMessage)) return;
  b2Shape* shape = ShapeMissing(index, m_iNumAdditionalShapes) ? nullptr : MakePolygonFromPoints(numPoints);
  FreeGatheredPoints();
  if (shape) PutShape(index, shape);
}

void cSprite::SetShapeChain(int numPoints, int pointIndex, int loop, float x, float y, int index) {
  if (!GatherPoint(numPoints, pointIndex, x, y, kChainIndexMessage)) return;
  b2Shape* shape = ShapeMissing(index, m_iNumAdditionalShapes) ? nullptr : MakeChainFromPoints(numPoints, loop);
  FreeGatheredPoints();
  if (shape) PutShape(index, shape);
}

// A new shape passes the body's door with its reach and, once that fits, with the mass it adds
// at the body's greatest density (1 without fixtures, as a new fixture gets); a refused shape is
// deleted.
bool cSprite::BodyTakesShape(b2Shape* shape) {
  WorldFit fit = FitWorld({ShapeReach(shape)}, kWorldLengthLimit);
  if (m_phyBody && fit == WorldFit::kFits) {
    b2MassData area;
    shape->ComputeMass(&area, 1);
    fit = FitWorld({FixtureMass() + area.mass * std::max(GreatestDensity(), 1.0f)}, kWorldMassLimit);
  }
  if (BodyTakes("set shape for sprite ", fit)) return true;
  delete shape;
  return false;
}

void cSprite::AddShape(b2Shape* shape) {
  if (!BodyTakesShape(shape)) return;
  b2Shape** shapes = new b2Shape*[size_t(m_iNumAdditionalShapes) + 1];
  std::copy(m_phyAdditionalShapes, m_phyAdditionalShapes + m_iNumAdditionalShapes, shapes);
  shapes[m_iNumAdditionalShapes++] = shape;
  delete[] m_phyAdditionalShapes;
  m_phyAdditionalShapes = shapes;
  ReplaceShape(nullptr, shape);
  UpdatePhysicsRadius();
}

void cSprite::AddShapeBox(float x1, float y1, float x2, float y2, float angle) {
  if (b2Shape* box = MakeCornerBox(x1, y1, x2, y2, angle)) AddShape(box);
}

void cSprite::AddShapeCircle(float x, float y, float radius) {
  if (b2Shape* circle = MakeCentredCircle(x, y, radius)) AddShape(circle);
}

void cSprite::AddShapePolygon(int numPoints, int pointIndex, float x, float y) {
  if (numPoints > kMaxPolygonPoints) {
    ReportMessage("Error", __FILE__, __LINE__, "Could not add polygon point, polygon shapes have a maximum of %d points",
                  kMaxPolygonPoints);
    return;
  }
  if (!GatherPoint(numPoints, pointIndex, x, y, kPolygonIndexMessage)) return;
  b2Shape* shape = MakePolygonFromPoints(numPoints);
  FreeGatheredPoints();
  if (shape) AddShape(shape);
}

void cSprite::AddShapeChain(int numPoints, int pointIndex, int loop, float x, float y) {
  if (!GatherPoint(numPoints, pointIndex, x, y, kChainIndexMessage)) return;
  b2Shape* shape = MakeChainFromPoints(numPoints, loop);
  FreeGatheredPoints();
  if (shape) AddShape(shape);
}

void cSprite::ClearAdditionalShapes() {
  for (int i = 0; i < m_iNumAdditionalShapes; ++i) ReplaceShape(m_phyAdditionalShapes[i], nullptr);
  delete[] m_phyAdditionalShapes;
  m_phyAdditionalShapes = nullptr;
  m_iNumAdditionalShapes = 0;
  UpdatePhysicsRadius();
}

// Swaps a shape for another in the sprite's records and in the fixtures of its body.
void cSprite::ReplaceShape(b2Shape* oldShape, b2Shape* newShape) {
  if (newShape && newShape == m_phyShape) m_fBaseCircleRadius = newShape->m_radius / std::max(GetScaleY(), GetScaleX());
  if (m_phyBody) ReplaceShapeFixtures(oldShape, newShape);
  delete oldShape;
}

void cSprite::UpdatePhysicsRadius() {
  if (!m_phyShape) {
    const float dx = (m_fOffsetX < m_fWidth / 2 ? m_fWidth : 0) - m_fOffsetX;
    const float dy = (m_fOffsetY < m_fHeight / 2 ? m_fHeight : 0) - m_fOffsetY;
    m_fPhysicsRadius = ToPhysics(dx, dy).Length();
    return;
  }
  float radius = 0;
  for (int i = 0; i <= m_iNumAdditionalShapes; ++i)
    if (const b2Shape* shape = *ShapeSlot(i)) radius = std::max(radius, float(ShapeReach(shape)));
  m_fPhysicsRadius = radius;
}

// A new size: shapes made from the sprite are rebuilt when asked, coordinates are kept.
void cSprite::ShapesFollowSize(bool rebuild) {
  if (rebuild && m_iShapeType >= 1 && m_iShapeType <= 3) SetShape(m_iShapeType, -1);
  else if (rebuild && m_iShapeType == 0) ClearAdditionalShapes();
  UpdatePhysicsRadius();
}

void cSprite::ShapesFollowImage() {
  if (m_iShapeType == 2 || m_iShapeType == 3) SetShape(m_iShapeType, -1);
}

// Scales every shape in place by the ratios of the new to the old size. A polygon that collapses
// becomes the box of the sprite's size.
void cSprite::ScaleShapes(float fx, float fy) {
  float circleRatio = 1;
  if (m_phyShape && m_phyShape->GetType() == b2Shape::e_circle) {
    b2CircleShape* circle = static_cast<b2CircleShape*>(m_phyShape);
    const float radius = std::max(GetScaleX(), GetScaleY()) * m_fBaseCircleRadius;
    circleRatio = circle->m_radius > 0 ? radius / circle->m_radius : 1;
    circle->m_radius = radius;
  }
  b2Shape* box = nullptr;
  for (int i = 0; i <= m_iNumAdditionalShapes; ++i) {
    b2Shape* shape = *ShapeSlot(i);
    if (!shape) continue;
    switch (shape->GetType()) {
      case b2Shape::e_circle: {
        b2CircleShape* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(circle->m_p.x * fx, circle->m_p.y * fy);
        if (i > 0) circle->m_radius *= circleRatio;
        break;
      }
      case b2Shape::e_polygon: {
        b2PolygonShape* polygon = static_cast<b2PolygonShape*>(shape);
        b2Vec2 points[b2_maxPolygonVertices];
        for (int v = 0; v < polygon->m_count; ++v) points[v].Set(polygon->m_vertices[v].x * fx, polygon->m_vertices[v].y * fy);
        if (!box && !PolygonPointsSound(points, polygon->m_count)) box = MakeBoxShape();
        SetPolygonOrBox(polygon, points, polygon->m_count, box);
        break;
      }
      case b2Shape::e_chain: {
        b2ChainShape* chain = static_cast<b2ChainShape*>(shape);
        for (int v = 0; v < chain->m_count; ++v) chain->m_vertices[v].Set(chain->m_vertices[v].x * fx, chain->m_vertices[v].y * fy);
        chain->m_prevVertex.Set(chain->m_prevVertex.x * fx, chain->m_prevVertex.y * fy);
        chain->m_nextVertex.Set(chain->m_nextVertex.x * fx, chain->m_nextVertex.y * fy);
        break;
      }
      default: break;
    }
  }
  delete box;
  ShapesChangedInPlace();
  UpdatePhysicsRadius();
}

// Mirrors every shape on the axes whose flip changed; a polygon mirrored on one axis reverses its
// order to keep its winding.
void cSprite::FlipShapes(bool flipX, bool flipY) {
  const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  for (int i = 0; i <= m_iNumAdditionalShapes; ++i) {
    b2Shape* shape = *ShapeSlot(i);
    if (!shape) continue;
    switch (shape->GetType()) {
      case b2Shape::e_circle: {
        b2CircleShape* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(circle->m_p.x * fx, circle->m_p.y * fy);
        break;
      }
      case b2Shape::e_polygon: {
        MirrorPolygon(static_cast<b2PolygonShape*>(shape), fx, fy);
        break;
      }
      case b2Shape::e_chain: {
        b2ChainShape* chain = static_cast<b2ChainShape*>(shape);
        for (int v = 0; v < chain->m_count; ++v) chain->m_vertices[v].Set(chain->m_vertices[v].x * fx, chain->m_vertices[v].y * fy);
        chain->m_prevVertex.Set(chain->m_prevVertex.x * fx, chain->m_prevVertex.y * fy);
        chain->m_nextVertex.Set(chain->m_nextVertex.x * fx, chain->m_nextVertex.y * fy);
        break;
      }
      default: break;
    }
  }
  ShapesChangedInPlace();
}

// The body's fixtures use the shapes: the next step gives their proxies the new bounds.
void cSprite::ShapesChangedInPlace() {
  if (!m_phyBody) return;
  m_phyBody->ShapesChangedInPlace();
  m_phyBody->SetAwake(true);
}

void cSprite::CloneShapesFrom(const cSprite& source) {
  m_phyShape = source.m_phyShape ? CopyShape(source.m_phyShape) : nullptr;
  if (source.m_iNumAdditionalShapes) {
    m_phyAdditionalShapes = new b2Shape*[size_t(source.m_iNumAdditionalShapes)];
    for (int i = 0; i < source.m_iNumAdditionalShapes; ++i) {
      const b2Shape* shape = source.m_phyAdditionalShapes[i];
      m_phyAdditionalShapes[i] = shape ? CopyShape(shape) : nullptr;
    }
  }
  m_iNumAdditionalShapes = source.m_iNumAdditionalShapes;
  m_iShapeType = source.m_iShapeType;
  m_fBaseCircleRadius = source.m_fBaseCircleRadius;
  m_fPhysicsRadius = source.m_fPhysicsRadius;
  m_iGroup = source.m_iGroup;
  m_iCategoryBits = source.m_iCategoryBits;
  m_iCollideBits = source.m_iCollideBits;
}

void cSprite::DeleteShapes() {
  delete m_phyShape;
  m_phyShape = nullptr;
  for (int i = 0; i < m_iNumAdditionalShapes; ++i) delete m_phyAdditionalShapes[i];
  delete[] m_phyAdditionalShapes;
  m_phyAdditionalShapes = nullptr;
  m_iNumAdditionalShapes = 0;
  FreeGatheredPoints();
}

// Vertex read-outs.
namespace {

const b2Vec2* ShapeVertices(const b2Shape* shape, int& count) {
  count = 0;
  if (!shape) return nullptr;
  if (shape->GetType() == b2Shape::e_polygon) {
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
    count = polygon->m_count;
    return polygon->m_vertices;
  }
  if (shape->GetType() == b2Shape::e_chain) {
    const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
    count = chain->m_count;
    return chain->m_vertices;
  }
  return nullptr;
}

}  // namespace

int cSprite::GetShapeNumVertices(int index) const {
  if (index > m_iNumAdditionalShapes) return 0;
  int count;
  ShapeVertices(index <= 0 ? m_phyShape : m_phyAdditionalShapes[index - 1], count);
  return count;
}

float cSprite::GetShapeVertexX(int index, int vertex) const {
  const b2Vec2* point = ShapeVertex(index, vertex);
  return point ? point->x / PhysicsScale() : 0;
}

float cSprite::GetShapeVertexY(int index, int vertex) const {
  const b2Vec2* point = ShapeVertex(index, vertex);
  return point ? point->y * PhysicsAspect() / PhysicsScale() : 0;
}

const b2Vec2* cSprite::ShapeVertex(int index, int vertex) const {
  if (index > m_iNumAdditionalShapes) {
    ReportMessage("Error", __FILE__, __LINE__, "Cannot get shape vertex, shapeID %d does not exist", index + 1);
    return nullptr;
  }
  int count;
  const b2Vec2* vertices = ShapeVertices(index <= 0 ? m_phyShape : m_phyAdditionalShapes[index - 1], count);
  if (!vertices) return nullptr;
  if (vertex < 0 || vertex >= count) {
    ReportMessage("Error", __FILE__, __LINE__, "Cannot get shape vertex, vertex %d does not exist", vertex + 1);
    return nullptr;
  }
  return &vertices[vertex];
}

}  // namespace zyr
