// The world's debug drawing: every fixture in its body's colour, the joints, the broad-phase boxes
// and the centres of mass, through the drawer the world was given.
#include "box2d/box2d.h"
#include "dynamics/b2world.h"

namespace {

const b2Color kInactive(0.5f, 0.5f, 0.3f), kStatic(0.5f, 0.9f, 0.5f), kKinematic(0.5f, 0.5f, 0.9f);
const b2Color kSleeping(0.6f, 0.6f, 0.6f), kAwake(0.9f, 0.7f, 0.7f), kJoint(0.5f, 0.8f, 0.8f);
const b2Color kBroadPhase(0.9f, 0.3f, 0.9f);

// The tests run in order, so a disabled body gets kInactive whatever its type, and the sleep state
// decides the colour only once static and kinematic are ruled out.
b2Color BodyColor(const b2Body* body) {
  if (!body->IsEnabled()) return kInactive;
  if (body->GetType() == b2_staticBody) return kStatic;
  if (body->GetType() == b2_kinematicBody) return kKinematic;
  return body->IsAwake() ? kAwake : kSleeping;
}

// Walks the vertices with v1 as the end of the last segment drawn, so each is transformed once. A
// chain of 4 vertices gives 3 solid segments, plus one ghost segment at either end. Vertex 0 is
// read before the loop, so the chain must hold at least one vertex.
void DrawChain(b2Draw& draw, const b2ChainShape& chain, const b2Transform& xf, const b2Color& color) {
  // Ghost parts keep the alpha but take three quarters of each channel: a red of 0.8 becomes 0.6.
  const b2Color ghost(0.75f * color.r, 0.75f * color.g, 0.75f * color.b, color.a);
  b2Vec2 v1 = b2Mul(xf, chain.m_vertices[0]);
  draw.DrawPoint(v1, 4.0f, color);
  const b2Vec2 previous = b2Mul(xf, chain.m_prevVertex);  // 2.4.1 chains always have ghosts
  draw.DrawSegment(previous, v1, ghost);
  draw.DrawCircle(previous, 0.1f, ghost);
  for (int32 i = 1; i < chain.m_count; ++i) {
    const b2Vec2 v2 = b2Mul(xf, chain.m_vertices[i]);
    draw.DrawSegment(v1, v2, color);
    draw.DrawCircle(v1, 0.05f, color);
    v1 = v2;
  }
  // After the loop v1 holds the last vertex, which is where the closing ghost segment has to
  // start.
  const b2Vec2 next = b2Mul(xf, chain.m_nextVertex);
  draw.DrawSegment(v1, next, ghost);
  draw.DrawCircle(next, 0.1f, ghost);
}

}  // namespace

// The casts rely on GetType naming the shape's real class. The drawer is dereferenced without a
// test, so callers must have checked it, as DrawDebugData does.
void b2World::DrawShape(b2Fixture* fixture, const b2Transform& xf, const b2Color& color) {
  b2Draw& draw = *m_debugDraw;
  switch (fixture->GetType()) {
    case b2Shape::e_circle: {
      const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
      // Only the centre goes through the transform: it rotates and moves but never scales, so the
      // radius holds as it is. The x axis lets the drawer show the body's rotation.
      draw.DrawSolidCircle(b2Mul(xf, circle->m_p), circle->m_radius, xf.q.GetXAxis(), color);
      break;
    }
    case b2Shape::e_edge: {
      const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
      draw.DrawSegment(b2Mul(xf, edge->m_vertex1), b2Mul(xf, edge->m_vertex2), color);
      break;
    }
    case b2Shape::e_polygon: {
      const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
      // The count must fit the fixed array on the stack that the loop below fills.
      b2Assert(polygon->m_count <= b2_maxPolygonVertices);
      b2Vec2 vertices[b2_maxPolygonVertices];
      for (int32 i = 0; i < polygon->m_count; ++i) vertices[i] = b2Mul(xf, polygon->m_vertices[i]);
      draw.DrawSolidPolygon(vertices, polygon->m_count, color);
      break;
    }
    case b2Shape::e_chain:
      DrawChain(draw, *static_cast<const b2ChainShape*>(fixture->GetShape()), xf, color);
      break;
    default: break;
  }
}

void b2World::DrawJoint(b2Joint* joint) {
  b2Draw& draw = *m_debugDraw;
  // x1 and x2 are the body origins, while p1 and p2 are the joint's anchors in world coordinates.
  const b2Vec2 x1 = joint->GetBodyA()->GetTransform().p, x2 = joint->GetBodyB()->GetTransform().p;
  const b2Vec2 p1 = joint->GetAnchorA(), p2 = joint->GetAnchorB();
  switch (joint->GetType()) {
    case e_distanceJoint: draw.DrawSegment(p1, p2, kJoint); break;
    // Three lines trace the rope: each body anchor to its ground anchor, and one between the two
    // ground anchors.
    case e_pulleyJoint: {
      const b2PulleyJoint* pulley = static_cast<const b2PulleyJoint*>(joint);
      const b2Vec2 s1 = pulley->GetGroundAnchorA(), s2 = pulley->GetGroundAnchorB();
      draw.DrawSegment(s1, p1, kJoint);
      draw.DrawSegment(s2, p2, kJoint);
      draw.DrawSegment(s1, s2, kJoint);
      break;
    }
    case e_mouseJoint: break;
    default:
      // Draws a path from origin A through both anchors to origin B; where the anchors coincide,
      // the middle segment has no length.
      draw.DrawSegment(x1, p1, kJoint);
      draw.DrawSegment(p1, p2, kJoint);
      draw.DrawSegment(x2, p2, kJoint);
      break;
  }
}

void b2World::DrawDebugData() {
  if (!m_debugDraw) return;
  const uint32 flags = m_debugDraw->GetFlags();
  if (flags & b2Draw::e_shapeBit) {
    for (b2Body* body = m_bodyList; body; body = body->GetNext())
      for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        DrawShape(fixture, body->GetTransform(), BodyColor(body));
  }
  if (flags & b2Draw::e_jointBit) {
    for (b2Joint* joint = m_jointList; joint; joint = joint->GetNext()) DrawJoint(joint);
  }
  if (flags & b2Draw::e_aabbBit) {
    for (b2Body* body = m_bodyList; body; body = body->GetNext()) {
      // A disabled body has no proxies in the broad-phase, so there are no boxes to ask its
      // fixtures for.
      if (!body->IsEnabled()) continue;
      for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // Boxes are kept per child, and a chain has one child per segment, so one fixture can draw
        // several.
        for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
          const b2AABB& box = fixture->GetAABB(i);
          // The corners run counter-clockwise from the lower bound: a box from (0,0) to (2,1)
          // gives (0,0), (2,0), (2,1), (0,1).
          const b2Vec2 corners[4] = {box.lowerBound, b2Vec2(box.upperBound.x, box.lowerBound.y), box.upperBound,
                                     b2Vec2(box.lowerBound.x, box.upperBound.y)};
          m_debugDraw->DrawPolygon(corners, 4, kBroadPhase);
        }
      }
    }
  }
  if (flags & b2Draw::e_centerOfMassBit) {
    for (b2Body* body = m_bodyList; body; body = body->GetNext()) {
      // A copy, so moving its position to the centre of mass leaves the body alone; the rotation
      // stays the body's own.
      b2Transform xf = body->GetTransform();
      xf.p = body->GetWorldCenter();
      m_debugDraw->DrawTransform(xf);
    }
  }
}
