// The queries between steps: the world's and a sprite's contacts, collisions between two
// sprites, distances, ray casts, what each step forgets and what a deleted sprite leaves behind.
#include <cmath>
#include <string>
#include <vector>

#include "sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;

// Places sprites between the fixture's walls, runs steps where a contact has to form, and checks
// what the query calls return. Each kind of query keeps its last result in the engine: one call
// makes the query and returns 1, 0 or a distance, and separate getters then read the sprites,
// points or fraction it left. A test therefore runs the query first and its getters after it, with
// a step, a deletion or a move between them where losing the result is the point. Reports gather
// until TakeReports, and the tests compare them as whole strings.
class PhysicsQueries : public SpritePhysics {
 protected:
  // A dynamic box resting on the bottom wall.
  static uint32_t Resting(float x = 50) {
    // The box is 10 high, so its lower edge starts at 99.9, just above the wall's face at 100. The
    // steps let it fall the last 0.1 and settle, so that a touching contact exists when the id is
    // returned.
    const uint32_t id = Body(x, 94.9f);
    Steps(30);
    return id;
  }
  static std::string Id(uint32_t id) { return std::to_string(id); }
};

TEST_F(PhysicsQueries, BoxesWhoseBoundsOverlapWithoutTouchingGiveNoContact) {
  // Without gravity the gap stays as placed: the facing edges lie at 45 and 45.3, and 0.3 at the
  // default scale of 0.2 is the 0.06 below.
  zyr::SetPhysicsGravity(0, 0);
  Body(40, 50);
  Body(50.3f, 50);  // 0.06 world units apart: beyond both skins, inside the fattened bounds
  Steps(1);
  // Box2D makes a contact as soon as the fattened bounds overlap, so the world counts one here,
  // while the engine's walk passes over a contact that is not touching.
  EXPECT_EQ(World().GetContactCount(), 1);
  EXPECT_EQ(zyr::GetFirstContact(), 0);
  EXPECT_EQ(zyr::GetContactSpriteID1(), 0u);
  EXPECT_EQ(zyr::GetContactWorldX(), 0.0f);
}

TEST_F(PhysicsQueries, AWallContactGivesTheSpriteAndZeroAndAStepEndsTheIteration) {
  const uint32_t id = Resting();
  ASSERT_EQ(zyr::GetFirstContact(), 1);
  // Either fixture may come first in a Box2D contact, so both orders are accepted; the wall counts
  // as sprite 0.
  const uint32_t a = zyr::GetContactSpriteID1(), b = zyr::GetContactSpriteID2();
  EXPECT_TRUE((a == id && b == 0) || (a == 0 && b == id)) << a << " " << b;
  EXPECT_NEAR(zyr::GetContactWorldY(), 100, 0.2f);
  // The point may lie anywhere along the box's lower edge, from 45 to 55, hence a tolerance of
  // half its width.
  EXPECT_NEAR(zyr::GetContactWorldX(), 50, 5.01f);
  EXPECT_EQ(zyr::GetNextContact(), 0);
  // Started afresh, because the walk above had already run out: the 0 below has to come from the
  // step.
  ASSERT_EQ(zyr::GetFirstContact(), 1);
  Steps(1);
  EXPECT_EQ(zyr::GetNextContact(), 0);
  EXPECT_EQ(zyr::GetContactSprite1(), nullptr);

  ASSERT_EQ(zyr::GetSpriteFirstContact(id), 1);
  EXPECT_EQ(zyr::GetSpriteContactSpriteID(), 0u);  // the wall
  EXPECT_NEAR(zyr::GetSpriteContactWorldY(), 100, 0.2f);
  EXPECT_EQ(zyr::GetSpriteNextContact(), 0);
  Steps(1);
  EXPECT_EQ(zyr::GetSpriteContactWorldY(), 0.0f);
}

TEST_F(PhysicsQueries, SpriteContactsReportTheirSpritesAsWritten) {
  const uint32_t bodiless = Box(20, 20);
  EXPECT_EQ(zyr::GetSpriteFirstContact(bodiless), 0);
  // No sprite has this id, so a missing sprite and a missing body can be told apart by their
  // texts. Asking for the next contact after a failed start adds no report.
  EXPECT_EQ(zyr::GetSpriteFirstContact(bodiless + 7), 0);
  EXPECT_EQ(zyr::GetSpriteNextContact(), 0);
  EXPECT_EQ(TakeReports(), "Sprite " + Id(bodiless) + " is not setup for physics\nSprite " + Id(bodiless + 7) +
                               " does not exist\n");
}

TEST_F(PhysicsQueries, TheCollisionPointIsGivenInTheWorldAndInSprite1sFrame) {
  const uint32_t ground = Body(50, 95, 1, 100, 10);
  const uint32_t box = Box(50, 84.9f);
  zyr::SetSpriteAngle(box, 90);
  zyr::SetSpritePhysicsOn(box, 2);
  // With rotation off the box keeps its quarter turn while it settles, and the frame checks below
  // rely on that.
  zyr::SetSpritePhysicsCanRotate(box, 0);
  Steps(30);
  ASSERT_EQ(zyr::GetPhysicsCollision(box, ground), 1);
  const float worldX = zyr::GetPhysicsCollisionWorldX(), worldY = zyr::GetPhysicsCollisionWorldY();
  EXPECT_NEAR(worldY, 90, 0.1f);
  // A quarter turn: the frame's x is the world's y and its y the world's -x.
  const float dx = worldX - zyr::GetSpriteXByOffset(box), dy = worldY - zyr::GetSpriteYByOffset(box);
  EXPECT_NEAR(zyr::GetPhysicsCollisionX(), dy, 1e-3f);
  EXPECT_NEAR(zyr::GetPhysicsCollisionY(), -dx, 1e-3f);
  // The point lies half the box's height below its centre, and this downward 5 is read along the
  // frame's x.
  EXPECT_NEAR(zyr::GetPhysicsCollisionX(), 5, 0.1f);
  Steps(1);
  EXPECT_EQ(zyr::GetPhysicsCollisionWorldY(), 0.0f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(PhysicsQueries, CollisionChecksSpritesBeforeBodies) {
  const uint32_t withBody = Body(20, 20), without = Box(60, 20);
  struct Case {
    uint32_t first, second;
    std::string report;
  };
  // Both sprites are looked up before either body: in the second row the first sprite has no body,
  // yet the report names the missing second one. When both are missing, the first is named. A
  // sprite paired with itself gives 0 without a report.
  const std::vector<Case> cases = {
      {without + 9, withBody + 9, "Sprite " + Id(without + 9) + " does not exist\n"},
      {without, withBody + 9, "Sprite " + Id(withBody + 9) + " does not exist\n"},
      {without, withBody, "Sprite " + Id(without) + " not setup for physics\n"},
      {withBody, without, "Sprite " + Id(without) + " not setup for physics\n"},
      {withBody, withBody, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyr::GetPhysicsCollision(c.first, c.second), 0);
    EXPECT_EQ(TakeReports(), c.report);
  }
}

TEST_F(PhysicsQueries, DistancesBetweenMainShapes) {
  const uint32_t a = Box(20, 20), b = Box(50, 20), c = Box(55, 22);
  // Polygon skins of 0.01 world units (0.05 virtual) count.
  EXPECT_NEAR(zyr::GetSpriteDistance(a, b), 19.9f, 1e-3f);
  // The facing edges are at 25 and 45. Each closest point sits one skin outside its edge, which
  // leaves 44.95 - 25.05 = 19.9.
  EXPECT_NEAR(zyr::GetSpriteDistancePoint1X(), 25.05f, 1e-3f);
  EXPECT_NEAR(zyr::GetSpriteDistancePoint2X(), 44.95f, 1e-3f);
  // Boxes spanning 45 to 55 and 50 to 60 overlap and give 0. A missing sprite gives 0 as well, so
  // the report is what tells the two apart.
  EXPECT_EQ(zyr::GetSpriteDistance(b, c), 0.0f);
  EXPECT_EQ(zyr::GetSpriteDistance(b, c + 5), 0.0f);
  EXPECT_EQ(TakeReports(), "Sprite " + Id(c + 5) + " does not exist\n");
}

TEST_F(PhysicsQueries, WorldRayCastsFilterByTheLow16MaskBitsAndByGroup) {
  zyr::SetPhysicsGravity(0, 0);
  const uint32_t near = Body(30, 50), far = Body(60, 50);
  zyr::SetSpriteCategoryBits(near, 2);
  zyr::SetSpriteGroup(far, -1);
  struct Case {
    const char* name;
    int (*cast)(float, float, float, float);
    uint32_t expected;
  };
  // A mask whose low 16 bits are 0 filters nothing, so 0x10000 acts like 0 and hits the nearer
  // box. 0x10002 comes down to 2, that box's category. Mask 1 does not match it, and the ray goes
  // on to the box behind, which still has the default category 1.
  const std::vector<Case> cases = {
      {"no filter", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCast(x1, y1, x2, y2); }, near},
      {"mask 0", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCastCategory(0, x1, y1, x2, y2); }, near},
      {"mask 0x10000", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCastCategory(0x10000, x1, y1, x2, y2); }, near},
      {"mask 1", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCastCategory(1, x1, y1, x2, y2); }, far},
      {"mask 0x10002", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCastCategory(0x10002, x1, y1, x2, y2); }, near},
      {"group -1", [](float x1, float y1, float x2, float y2) { return zyr::PhysicsRayCastGroup(-1, x1, y1, x2, y2); }, far},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cast(10, 50, 90, 50), 1) << c.name;
    EXPECT_EQ(zyr::GetRayCastSpriteID(), c.expected) << c.name;
  }
  ASSERT_EQ(zyr::PhysicsRayCast(10, 50, 90, 50), 1);
  // A cast meets the bare polygon at 25, without the skin that distances count. The ray is 80 long
  // and starts 15 before that edge.
  EXPECT_NEAR(zyr::GetRayCastX(), 25, 1e-3f);
  EXPECT_NEAR(zyr::GetRayCastY(), 50, 1e-3f);
  EXPECT_NEAR(zyr::GetRayCastFraction(), 15.0f / 80, 1e-5f);
  EXPECT_NEAR(zyr::GetRayCastNormalX(), -5, 1e-4f);  // (-1, 0) converted as a position
  EXPECT_EQ(zyr::GetRayCastSprite(), zyr::GetSpritePtr(near));
}

TEST_F(PhysicsQueries, AWallHitFirstGivesSpriteZeroAndAMissResetsTheResult) {
  Body(50, 50, 1);
  ASSERT_EQ(zyr::PhysicsRayCast(50, 150, 50, 50), 1);  // from below: the bottom wall first
  EXPECT_EQ(zyr::GetRayCastSpriteID(), 0u);
  // The ray comes from outside and enters the wall through its outer face at 102, not through the
  // face at 100 on which bodies rest.
  EXPECT_NEAR(zyr::GetRayCastY(), 102, 1e-3f);
  EXPECT_EQ(zyr::PhysicsRayCast(10, 10, 20, 10), 0);
  EXPECT_EQ(zyr::GetRayCastFraction(), 1.0f);
  EXPECT_EQ(zyr::GetRayCastSprite(), nullptr);
  EXPECT_EQ(zyr::PhysicsRayCast(50, 20, 50, 20), 0);  // zero length
}

TEST_F(PhysicsQueries, SpriteRayCastsTestMainShapesWithOrWithoutBodies) {
  const uint32_t a = Box(30, 50), b = Body(60, 50, 1);
  zyr::SetSpriteShape(a, 2);
  zyr::SetSpriteGroup(a, 3);
  zyr::SetSpriteCategoryBits(b, 4);
  ASSERT_EQ(zyr::SpriteRayCast(10, 50, 90, 50), 1);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), a);
  EXPECT_NEAR(zyr::GetRayCastX(), 25, 1e-3f);
  // The mask comes down to 4, so the ray passes through the first box and hits the one behind it.
  ASSERT_EQ(zyr::SpriteRayCastCategory(0x10004, 10, 50, 90, 50), 1);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), b);
  // Cast from the right, the ray meets the static body first, but that one is not in group 3. It
  // ends on the other box's right edge, 30 + 5 = 35.
  ASSERT_EQ(zyr::SpriteRayCastGroup(3, 90, 50, 10, 50), 1);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), a);
  EXPECT_NEAR(zyr::GetRayCastX(), 35, 1e-3f);
  // Zero length keeps the last result; a miss resets it.
  EXPECT_EQ(zyr::SpriteRayCast(5, 5, 5, 5), 0);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), a);
  EXPECT_EQ(zyr::SpriteRayCast(5, 5, 10, 5), 0);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), 0u);
  EXPECT_EQ(zyr::GetRayCastFraction(), 1.0f);
  // A ray that starts on a shape's surface does not hit it.
  EXPECT_EQ(zyr::SpriteRayCastSingle(a, 25, 50, 10, 50), 0);
}

TEST_F(PhysicsQueries, ASingleSpriteCastUsesItsFixturesOrItsShape) {
  const uint32_t withBody = Body(60, 50, 1);
  // The circle's centre is 20 left of the box's, at 40, so with radius 2 it begins at 38, well
  // before the box's edge at 55.
  zyr::AddSpriteShapeCircle(withBody, -20, 0, 2);
  ASSERT_EQ(zyr::SpriteRayCastSingle(withBody, 10, 50, 90, 50), 1);
  EXPECT_NEAR(zyr::GetRayCastX(), 38, 1e-3f);  // the added circle comes first
  EXPECT_EQ(zyr::GetRayCastSpriteID(), withBody);
  EXPECT_NE(zyr::GetRayCastResult().fixture, nullptr);

  const uint32_t shapeOnly = Box(30, 50);
  zyr::SetSpriteShape(shapeOnly, 2);
  ASSERT_EQ(zyr::SpriteRayCastSingle(shapeOnly, 90, 50, 10, 50), 1);
  EXPECT_NEAR(zyr::GetRayCastX(), 35, 1e-3f);
  // The sprite was tested by its shape alone, so a caller that reads the fixture from a result
  // must allow for null.
  EXPECT_EQ(zyr::GetRayCastResult().fixture, nullptr);

  const uint32_t bare = Box(80, 80);
  zyr::SetSpriteShape(bare, 0);
  EXPECT_EQ(zyr::SpriteRayCastSingle(bare, 70, 80, 90, 80), 0);
  EXPECT_EQ(zyr::SpriteRayCastSingle(bare + 5, 70, 80, 90, 80), 0);
  EXPECT_EQ(TakeReports(),
            "Attmepted to perform a single sprite ray cast on a sprite that has no shape or physics, must have one or the "
            "other\nSprite " + Id(bare + 5) + " does not exist\n");
}

// Every getter after the sprite each query keeps was deleted (run under AddressSanitizer too).
TEST_F(PhysicsQueries, DeletingTheSpritesTheQueriesKeepLeavesEveryGetterSound) {
  const uint32_t ground = Body(50, 95, 1, 100, 10);
  const uint32_t box = Body(50, 84.9f);
  const uint32_t other = Body(20, 84.9f);
  Steps(30);
  // Each query has to succeed before the deletions; otherwise the zeros and nulls further down
  // would hold without proving anything.
  ASSERT_EQ(zyr::GetFirstContact(), 1);
  ASSERT_EQ(zyr::GetSpriteFirstContact(ground), 1);
  ASSERT_EQ(zyr::GetPhysicsCollision(box, ground), 1);
  ASSERT_GT(zyr::GetSpriteDistance(box, other), 0.0f);
  ASSERT_EQ(zyr::SpriteRayCastSingle(box, 50, 10, 50, 90), 1);
  zyr::DeleteSprite(box);
  zyr::DeleteSprite(ground);

  EXPECT_EQ(zyr::GetRayCastSprite(), nullptr);
  EXPECT_EQ(zyr::GetRayCastSpriteID(), 0u);
  EXPECT_EQ(zyr::GetPhysicsCollisionWorldX() + zyr::GetPhysicsCollisionWorldY() + zyr::GetPhysicsCollisionX() +
                zyr::GetPhysicsCollisionY(),
            0.0f);
  EXPECT_EQ(zyr::GetSpriteDistancePoint1X() + zyr::GetSpriteDistancePoint1Y() + zyr::GetSpriteDistancePoint2X() +
                zyr::GetSpriteDistancePoint2Y(),
            0.0f);
  EXPECT_EQ(zyr::GetSpriteNextContact(), 0);
  EXPECT_EQ(zyr::GetSpriteContactSprite(), nullptr);
  EXPECT_EQ(zyr::GetSpriteContactWorldX() + zyr::GetSpriteContactWorldY(), 0.0f);
  // The world's iteration stepped past the deleted bodies' contacts onto live ones, if any.
  for (int more = 1; more; more = zyr::GetNextContact()) {
    const zyr::cSprite* a = zyr::GetContactSprite1();
    const zyr::cSprite* b = zyr::GetContactSprite2();
    EXPECT_TRUE(a == nullptr || a == zyr::GetSpritePtr(other));
    EXPECT_TRUE(b == nullptr || b == zyr::GetSpritePtr(other));
    // The value is dropped: the call is made so that a read through a freed contact would show up
    // under AddressSanitizer.
    zyr::GetContactWorldX();
    if (!zyr::GetContactSprite1() && !zyr::GetContactSprite2()) break;
  }
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(PhysicsQueries, ASpriteSwitchedOffOrMovedReleasesTheContactsOthersWalk) {
  const uint32_t ground = Body(50, 95, 1, 100, 10);
  const uint32_t box = Body(50, 84.9f);
  Steps(30);
  // The walk goes over the ground's contacts while the box is the one switched off, so the kept
  // contact has to be let go although its owner is untouched.
  ASSERT_EQ(zyr::GetSpriteFirstContact(ground), 1);
  ASSERT_EQ(zyr::GetPhysicsCollision(ground, box), 1);
  ASSERT_EQ(zyr::GetFirstContact(), 1);
  zyr::SetSpritePhysicsOff(box);
  EXPECT_EQ(zyr::GetSpriteContactSprite(), nullptr);
  EXPECT_EQ(zyr::GetPhysicsCollisionWorldY(), 0.0f);
  EXPECT_EQ(zyr::GetSpriteNextContact(), 0);
  zyr::SetSpritePhysicsOn(box, 2);
  // Box2D destroys the contacts of a body when it is disabled, so steps are needed to find the
  // ground again before the next walk.
  Steps(2);
  ASSERT_EQ(zyr::GetSpriteFirstContact(box), 1);
  // The roles are now swapped: the box's contacts are walked and the ground under it is moved
  // away.
  zyr::SetSpritePosition(ground, 0, 0);
  EXPECT_EQ(zyr::GetSpriteContactSprite(), nullptr);
  EXPECT_EQ(zyr::GetSpriteNextContact(), 0);
}

}  // namespace
