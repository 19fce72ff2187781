// The engine's changes to the Box2D library:
// - a polygon keeps its vertices in the order given (no hull), up to 12 of them;
// - set-mass-data keeps the rotational inertia at 0.00001 or more;
// - a fixture made without copying uses the caller's shape and leaves it alone when destroyed;
// - the rope joint holds two bodies at most its length apart and lets them come closer.
#include <gtest/gtest.h>

#include "box2d/box2d.h"
#include "dynamics/b2ropejoint.h"
#include "support/physics2d_scenes.h"

namespace {

TEST(Box2DChanges, PolygonKeepsTheGivenOrder) {
  // Twelve points of a circle, starting at the top: a hull would start at the rightmost point.
  b2Vec2 points[12];
  for (int i = 0; i < 12; ++i) {
    const float angle = b2_pi / 2 + i * 2 * b2_pi / 12;
    points[i].Set(std::cos(angle), std::sin(angle));
  }
  b2PolygonShape polygon;
  polygon.Set(points, 12);
  ASSERT_EQ(polygon.m_count, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(polygon.m_vertices[i], points[i]) << i;
  EXPECT_NEAR(polygon.m_centroid.x, 0.0f, 1e-6f);
  // The first edge runs from the first point to the second; its normal points between them.
  EXPECT_NEAR(polygon.m_normals[0].x, std::cos(b2_pi / 2 + b2_pi / 12), 1e-5f);
  EXPECT_NEAR(polygon.m_normals[0].y, std::sin(b2_pi / 2 + b2_pi / 12), 1e-5f);
}

TEST(Box2DChanges, SetMassDataKeepsInertiaPositive) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2Body* body = scenes2d::AddBox(world, b2Vec2(0.0f, 0.0f), 0.5f);
  // The inertia is given about the body origin; about the centre of mass it is I - mass * |centre|^2.
  const struct {
    float inertia;
    b2Vec2 centre;
    float aboutCentre;
  } cases[] = {{0.5f, {0.0f, 0.0f}, 0.5f}, {0.000001f, {0.0f, 0.0f}, 0.00001f}, {1.0f, {1.0f, 0.0f}, 0.00001f}};
  for (const auto& c : cases) {
    b2MassData data{1.0f, c.centre, c.inertia};
    body->SetMassData(&data);
    EXPECT_NEAR(body->GetInertia() - body->GetLocalCenter().LengthSquared(), c.aboutCentre, 1e-6f) << c.inertia;
  }
}

TEST(Box2DChanges, FixtureCanUseAShapeWithoutOwningIt) {
  b2PolygonShape shape;
  shape.SetAsBox(1.0f, 2.0f);
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&bodyDef);
  b2FixtureDef def;
  def.shape = &shape;
  def.copyShape = false;
  b2Fixture* shared = body->CreateFixture(&def);
  b2Fixture* copied = body->CreateFixture(&shape, 1.0f);
  EXPECT_EQ(shared->GetShape(), &shape);
  EXPECT_NE(copied->GetShape(), &shape);
  body->DestroyFixture(shared);
  world.DestroyBody(body);
  // The caller's shape is untouched.
  EXPECT_EQ(shape.m_count, 4);
  EXPECT_EQ(shape.m_vertices[2], b2Vec2(1.0f, 2.0f));
}

TEST(Box2DChanges, RopeJointLimitsOnlyTheMaximumLength) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  b2Body* anchor = world.CreateBody(&def);
  b2Body* weight = scenes2d::AddBox(world, b2Vec2(3.0f, 10.0f), 0.25f);
  b2RopeJointDef rope;
  rope.bodyA = anchor;
  rope.bodyB = weight;
  rope.localAnchorA.Set(0.0f, 10.0f);
  rope.localAnchorB.Set(0.0f, 0.0f);
  rope.maxLength = 5.0f;
  auto* joint = static_cast<b2RopeJoint*>(world.CreateJoint(&rope));
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->GetType(), e_ropeJoint);

  // Slack at first: the weight falls freely until the rope is taut, then swings on it.
  world.Step(1.0f / 60.0f, 8, 3);
  EXPECT_NEAR(weight->GetLinearVelocity().y, -10.0f / 60.0f, 1e-5f);
  float longest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    world.Step(1.0f / 60.0f, 8, 3);
    longest = std::max(longest, (weight->GetPosition() - b2Vec2(0.0f, 10.0f)).Length());
  }
  EXPECT_GT(longest, 4.9f);
  EXPECT_LT(longest, 5.0f + 2 * b2_linearSlop);
  // Still on the rope's full length as it swings.
  EXPECT_GT((weight->GetPosition() - b2Vec2(0.0f, 10.0f)).Length(), 4.9f);
}

}  // namespace
