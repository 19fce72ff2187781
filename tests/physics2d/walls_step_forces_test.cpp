// The screen walls, the settings, the frame's step and the radial forces.
#include <limits>
#include <vector>

#include "sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;
using zyr::PhysicsWall;

// Reads the walls back from their Box2D bodies in virtual units, so that expectations can be
// written in the 100 x 100 area. Centre and HalfExtents dereference the wall without a check and
// need one that is turned on: GetPhysicsWall gives null for a wall that is off.
class WallsStepForces : public SpritePhysics {
 protected:
  static b2Vec2 Centre(PhysicsWall wall) { return Virtual(zyr::GetPhysicsWall(wall)->GetPosition()); }
  static b2Vec2 HalfExtents(PhysicsWall wall) {
    const auto* box = static_cast<const b2PolygonShape*>(zyr::GetPhysicsWall(wall)->GetFixtureList()->GetShape());
    // SetAsBox stores the corners counter-clockwise from (-hx, -hy), which makes vertex 2 the
    // corner (hx, hy): the half extents themselves.
    return Virtual(box->m_vertices[2]);
  }
  static void ExpectNear(const b2Vec2& actual, const b2Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  }
};

TEST_F(WallsStepForces, StartUpWallsLie1Point1OutsideEveryEdgeUntilRefitted) {
  // SetUp has already refitted the walls through SetVirtualResolution; a second start-up brings
  // back the unfitted ones.
  zyr::InitPhysics2D();
  ExpectNear(Centre(zyr::kWallBottom), {50, 101.1f});
  ExpectNear(Centre(zyr::kWallRight), {101.1f, 50});
  ExpectNear(Centre(zyr::kWallLeft), {-1.1f, 50});
  ExpectNear(Centre(zyr::kWallTop), {50, -1.1f});
  ExpectNear(HalfExtents(zyr::kWallBottom), {50, 1});
  ExpectNear(HalfExtents(zyr::kWallLeft), {1, 50});
  EXPECT_EQ(World().GetBodyCount(), 5);  // the ground and the walls
  // Box2D puts a new body at the head of its list, so the fifth of five is the oldest: the ground
  // is created before the walls.
  EXPECT_EQ(World().GetBodyList()->GetNext()->GetNext()->GetNext()->GetNext(), zyr::g_pGroundBody);

  // The refit moves the bottom and right walls to 1 beyond the edge, which puts their inner faces
  // exactly on it (1921 - 1 = 1920). The left and top walls keep their 1.1 and are only lengthened
  // and centred anew.
  zyr::SetVirtualResolution(1080, 1920);
  ExpectNear(Centre(zyr::kWallBottom), {540, 1921});
  ExpectNear(Centre(zyr::kWallRight), {1081, 960});
  ExpectNear(Centre(zyr::kWallLeft), {-1.1f, 960});
  ExpectNear(Centre(zyr::kWallTop), {540, -1.1f});
  ExpectNear(HalfExtents(zyr::kWallBottom), {540, 1});
  ExpectNear(HalfExtents(zyr::kWallRight), {1, 960});
  const b2Fixture* fixture = zyr::GetPhysicsWall(zyr::kWallTop)->GetFixtureList();
  // A refit must leave one fixture per wall; an old one left behind would still collide at the
  // former size.
  EXPECT_EQ(fixture->GetNext(), nullptr);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.0f);
}

TEST_F(WallsStepForces, AWallIsTurnedOnOnceAndOffWhenItExists) {
  zyr::SetPhysicsWallTop(1);
  EXPECT_EQ(World().GetBodyCount(), 5);
  zyr::SetPhysicsWallTop(0);
  // Turning off a wall that is already gone must neither crash nor remove another body.
  zyr::SetPhysicsWallTop(0);
  EXPECT_EQ(World().GetBodyCount(), 4);
  EXPECT_EQ(zyr::GetPhysicsWall(zyr::kWallTop), nullptr);
  zyr::SetPhysicsWallTop(1);
  zyr::SetPhysicsWallTop(1);
  EXPECT_EQ(World().GetBodyCount(), 5);
  ExpectNear(Centre(zyr::kWallTop), {50, -1.1f});
}

TEST_F(WallsStepForces, SettingsAreClampedAndTheScaleRefitsTheWalls) {
  struct Case {
    float scale, expected;
  };
  for (const Case& c : std::vector<Case>{{0, 0.0001f}, {-3, 0.0001f}, {0.5f, 0.5f}}) {
    zyr::SetPhysicsScale(c.scale);
    EXPECT_FLOAT_EQ(zyr::GetPhysicsSettings().scale, c.expected);
    // This position is in world units, not virtual ones: the refitted bottom centre 101 times the
    // scale, such as 50.5 at 0.5.
    EXPECT_NEAR(zyr::GetPhysicsWall(zyr::kWallBottom)->GetPosition().y, 101 * c.expected, 1e-5f);
  }
  // Drops whatever the loop above reported, so the comparisons below see one message each.
  TakeReports();
  for (float scale : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    zyr::SetPhysicsScale(scale);
    EXPECT_EQ(TakeReports(), "Failed to set physics scale, scale must be a finite number\n") << scale;
    // A scale that is not finite is refused rather than clamped, so the last valid value, 0.5,
    // stays.
    EXPECT_FLOAT_EQ(zyr::GetPhysicsSettings().scale, 0.5f) << scale;
  }
  struct Points {
    int given, expected;
  };
  // The limit is held to 2..12: 1 is raised to 2 and 20 is lowered to 12.
  for (const Points& p : std::vector<Points>{{1, 2}, {2, 2}, {7, 7}, {12, 12}, {20, 12}}) {
    zyr::SetPhysicsMaxPolygonPoints(p.given);
    EXPECT_EQ(zyr::GetPhysicsSettings().maxPolygonPoints, p.expected);
  }
}

TEST_F(WallsStepForces, ADynamicSpriteFallsAndRestsOnTheBottomWallsInnerFace) {
  const uint32_t id = Body(50, 50);
  // No step is called here, so the fall comes from Update alone. The wall's inner face is at 101 -
  // 1 = 100 and the box is 5 high from its centre, which gives 95 before the skins.
  for (int frame = 0; frame < 240; ++frame) zyr::Update(1.0f / 60.0f);
  // Box2D keeps polygons apart by their skins, 0.01 world units each (0.1 virtual together).
  EXPECT_NEAR(zyr::GetSpriteYByOffset(id), 95 - 0.1f, 0.03f);
  EXPECT_NEAR(zyr::GetSpriteXByOffset(id), 50, 1e-3f);
  // Fails only for a body that is awake and still moving down faster than 0.1; sleeping or nearly
  // still both count as rest.
  EXPECT_FALSE(zyr::GetSpritePtr(id)->GetBody()->IsAwake() && zyr::GetSpritePhysicsVelocityY(id) > 0.1f);
}

TEST_F(WallsStepForces, AProgramsOwnStepReplacesTheFramesStep) {
  zyr::SetPhysicsWallBottom(0);
  const uint32_t id = Body(50, 50);
  const float dt = 0.05f;
  // Gravity 10 world units per second squared: one step of dt adds 10 dt, 50 dt virtual.
  struct Frame {
    int ownSteps;
    float velocityAfter;
  };
  float velocity = 0;
  // After two own steps Update adds nothing: the gain is 5, not 7.5. The last frame has no own
  // step and gains 2.5 again, so the replacement holds for one frame. The running total goes 2.5,
  // 5, 10, 12.5.
  for (const Frame& f : std::vector<Frame>{{0, 2.5f}, {1, 2.5f}, {2, 5}, {0, 2.5f}}) {
    for (int i = 0; i < f.ownSteps; ++i) zyr::StepPhysics(dt);
    zyr::Update(dt);
    velocity += f.velocityAfter;
    EXPECT_NEAR(zyr::GetSpritePhysicsVelocityY(id), velocity, 1e-3f) << f.ownSteps << " own steps";
  }
  EXPECT_GE(zyr::GetPhysicsTime(), 0.0f);
}

// One step of 1 s from rest, no gravity and no walls: the velocity is the force over the mass.
class Forces : public WallsStepForces {
 protected:
  void SetUp() override {
    WallsStepForces::SetUp();
    zyr::SetPhysicsGravity(0, 0);
    // Without walls, bodies placed near an edge, such as the one at x = 90, cannot touch anything
    // that would alter their velocity.
    for (auto wall : {zyr::SetPhysicsWallBottom, zyr::SetPhysicsWallTop, zyr::SetPhysicsWallLeft, zyr::SetPhysicsWallRight})
      wall(0);
  }
  // The world velocity of a body at (x, 50) after one step under the force.
  static b2Vec2 VelocityAfterOneStep(uint32_t force, float x, int mode = 2) {
    const uint32_t id = Body(x, 50, mode);
    // With a step of one second the change in velocity equals force / mass, so power 4 on mass 4
    // gives 1.
    zyr::StepPhysics(1);
    // Copied by value: GetLinearVelocity returns a reference into the body, and the sprite that
    // owns it is deleted next.
    const b2Vec2 velocity = BodyOf(id)->GetLinearVelocity();
    zyr::DeleteSprite(id);
    // Removed so that the next case's body feels its own force alone.
    zyr::DeletePhysicsForce(force);
    return velocity;
  }
};

TEST_F(Forces, ReachMagnitudeAndDirectionFollowRangeFadeAndLimit) {
  const float mass = 4;  // a 10 x 10 box is 2 x 2 world units of density 1
  struct Case {
    const char* name;
    // Positive power pulls towards the force. A limit of 0 means no cap. The range is in virtual
    // units, with -1 for no bound and 0 for the force's own point only.
    float forceX, power, limit, range;
    // When set, the power is divided by the squared distance in world units. From 40 to 50 is 10
    // virtual or 2 world units, so 16 becomes 16 / 4 = 4, and a limit of 2 cuts that to 2.
    int fade;
    float bodyX;
    float expectedX;  // world velocity along x
  };
  // Velocities stay below Box2D's largest translation per step (2 world units).
  const std::vector<Case> cases = {
      {"range -1 reaches far", 0, 4, 0, -1, 0, 90, -4 / mass},
      {"range 0, coincident, pushed along +x", 50, 4, 0, 0, 0, 50, 4 / mass},
      {"range 0, one unit away", 49, 4, 0, 0, 0, 50, 0},
      {"range 100 at scale 0.2 reaches 99", -49, 4, 0, 100, 0, 50, -4 / mass},
      {"range 100 misses 101", -51, 4, 0, 100, 0, 50, 0},
      {"fade: power over squared distance", 40, 16, 0, -1, 1, 50, -16.0f / 4 / mass},
      {"fade capped by limit", 40, 16, 2, -1, 1, 50, -2 / mass},
      {"fade coincident: finite, the power", 50, 4, 0, -1, 1, 50, 4 / mass},
      {"negative power pushes away", 40, -4, 0, -1, 0, 50, 4 / mass},
  };
  for (const Case& c : cases) {
    const uint32_t force = zyr::CreatePhysicsForce(c.forceX, 50, c.power, c.limit, c.range, c.fade);
    const b2Vec2 velocity = VelocityAfterOneStep(force, c.bodyX);
    EXPECT_NEAR(velocity.x, c.expectedX, 1e-4f) << c.name;
    // Force and body share y = 50, so the pull has no y part and exact zero can be asked for.
    EXPECT_EQ(velocity.y, 0.0f) << c.name;
  }
}

TEST_F(Forces, StaticAndKinematicBodiesAreUntouchedAndASleepingBodyWakes) {
  for (int mode : {1, 3}) {
    const uint32_t force = zyr::CreatePhysicsForce(0, 50, 100, 0, -1, 0);
    EXPECT_EQ(VelocityAfterOneStep(force, 50, mode), b2Vec2_zero) << mode;
  }
  const uint32_t id = Body(50, 50);
  // Box2D does not move a sleeping body, so the force has to wake it as well as push it.
  BodyOf(id)->SetAwake(false);
  zyr::CreatePhysicsForce(0, 50, 4, 0, -1, 0);
  zyr::StepPhysics(1);
  EXPECT_TRUE(BodyOf(id)->IsAwake());
  EXPECT_NEAR(BodyOf(id)->GetLinearVelocity().x, -1, 1e-4f);
}

// TearDown deletes the forces and the world once more, so both calls must also work when these are
// already gone.
TEST_F(Forces, GoWithTheWorldAtCleanUp) {
  zyr::CreatePhysicsForce(0, 0, 1, 0, -1, 0);
  zyr::CreatePhysicsForce(10, 0, 1, 0, -1, 1);
  zyr::DeletePhysicsWorld2D();
  EXPECT_EQ(zyr::physicsForceRegistry.GetFirst(), nullptr);
}

TEST_F(Forces, CommandsReportMissingForcesAndDeleteQuietly) {
  const uint32_t force = zyr::CreatePhysicsForce(0, 0, 1, 0, -1, 0);
  EXPECT_GT(force, 100000u);
  // The test creates a single force, so the next id belongs to none. Power, range and position
  // commands share one message text, hence the same line three times below.
  zyr::SetPhysicsForcePower(force + 1, 2);
  zyr::SetPhysicsForceRange(force + 1, 2);
  zyr::SetPhysicsForcePosition(force + 1, 2, 2);
  const std::string missing = "Failed to set force position, force " + std::to_string(force + 1) + " does not exist\n";
  EXPECT_EQ(TakeReports(), missing + missing + missing);
  zyr::DeletePhysicsForce(force);
  // The second delete meets an id that no longer exists and must stay silent, unlike the setters.
  zyr::DeletePhysicsForce(force);
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
