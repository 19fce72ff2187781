// Sprite hit tests: the rectangle of a shapeless sprite, screen-fixed sprites, the topmost sprite
// under a point and its filters, sprite overlaps against an independent test, and the reports.
#include <cmath>
#include <random>

#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;

// Sprites made here have no image and no shape, so a hit test uses their plain rectangle until a
// test adds a shape. The x and y given are the top left corner.
class SpriteHits : public SpriteCommands {
 protected:
  uint32_t Make(float x, float y, float width, float height) {
    const uint32_t id = zyr::CreateSprite(0);
    zyr::SetSpriteSize(id, width, height);
    zyr::SetSpritePosition(id, x, y);
    return id;
  }
};

// The rectangle runs from 10 to 40 across and from 20 to 60 down. Points on the corners count as
// hits, while 40.01 and 19.99 lie just outside.
TEST_F(SpriteHits, AShapelessSpriteHoldsItsRectangleEdgesIncluded) {
  const uint32_t id = Make(10, 20, 30, 40);
  struct Case {
    float x, y;
    int hit;
  } cases[] = {{10, 20, 1}, {40, 60, 1}, {40, 20, 1}, {25, 40, 1}, {40.01f, 40, 0}, {25, 19.99f, 0}};
  for (const Case& c : cases) EXPECT_EQ(zyr::GetSpriteHitTest(id, c.x, c.y), c.hit) << c.x << ", " << c.y;
  // After the turn the rectangle covers 5 to 45 across and 25 to 55 down. The point (6, 40) was
  // outside before and is now inside, and (25, 24) has gone the other way.
  zyr::SetSpriteAngle(id, 90);  // about its centre (25, 40): now 40 wide and 30 high
  EXPECT_EQ(zyr::GetSpriteHitTest(id, 6, 40), 1);
  EXPECT_EQ(zyr::GetSpriteHitTest(id, 25, 24), 0);
}

TEST_F(SpriteHits, AScreenFixedSpriteIsTestedWhereItIsShown) {
  const uint32_t id = Make(0, 0, 10, 10);
  zyr::SetViewZoom(2);
  zyr::SetViewOffset(-20, -20);
  const float x = zyr::ScreenToWorldX(5), y = zyr::ScreenToWorldY(5);  // shown over the fixed sprite
  // The world point has to lie outside the sprite's own 0 to 10 range. Otherwise the checks below
  // could not tell a screen test from a world test.
  ASSERT_LT(x, 0);
  EXPECT_EQ(zyr::GetSpriteHitTest(id, x, y), 0);
  EXPECT_EQ(zyr::GetSpriteHitTest(id, 5, 5), 1);
  zyr::FixSpriteToScreen(id, 1);
  EXPECT_EQ(zyr::GetSpriteHitTest(id, x, y), 1);
  EXPECT_EQ(zyr::GetSpriteHitTest(id, 5, 5), 0);
  // Two screen-fixed sprites overlapping on screen collide whatever the view.
  const uint32_t other = Make(9, 9, 10, 10);
  zyr::FixSpriteToScreen(other, 1);
  EXPECT_EQ(zyr::GetSpriteCollision(id, other), 1);
  // The sprites shared the square from 9 to 10; moving the second one to x = 11 leaves a gap of
  // one unit.
  zyr::SetSpritePosition(other, 11, 0);
  EXPECT_EQ(zyr::GetSpriteCollision(id, other), 0);
}

TEST_F(SpriteHits, TheSmallestDepthWinsHiddenOrNotAndEqualDepthsGoToTheLaterInTheWalk) {
  const uint32_t back = Make(0, 0, 10, 10), front = Make(5, 5, 10, 10);
  zyr::SetSpriteDepth(back, 10);
  zyr::SetSpriteDepth(front, 5);
  zyr::SetSpriteVisible(front, 0);
  // The front sprite is hidden but still wins with its smaller depth. At (2, 2) only the back one
  // is present, since the front one starts at 5.
  EXPECT_EQ(zyr::GetSpriteHit(7, 7), front);
  EXPECT_EQ(zyr::GetSpriteHit(2, 2), back);
  EXPECT_EQ(zyr::GetSpriteHit(50, 50), 0u);
  zyr::SetSpriteDepth(back, 5);
  // The registry's order is not assumed but read from a walk. GetNext continues from GetFirst, so
  // the two calls must stay in this order and in separate statements.
  zyr::cSprite* first = zyr::spriteRegistry.GetFirst();
  zyr::cSprite* later = zyr::spriteRegistry.GetNext();
  EXPECT_EQ(zyr::GetSpriteHit(7, 7), later->GetID());
  EXPECT_NE(first, later);
}

TEST_F(SpriteHits, GroupAndCategoryFiltersPickAmongSprites) {
  const uint32_t a = Make(0, 0, 10, 10), b = Make(0, 0, 10, 10);
  // Both sprites cover the same square, and depth 1 puts a in front of b at its default 10. A hit
  // on b therefore proves that the filter passed over a.
  zyr::SetSpriteDepth(a, 1);
  zyr::SetSpriteGroup(b, 7);
  // Category bits are numbered from 1, so bit 3 is the mask 0x4. Clearing bit 1 removes the
  // category a new sprite starts with, which is why the mask 0x1 finds only a.
  zyr::SetSpriteCategoryBit(b, 3, 1);
  zyr::SetSpriteCategoryBit(b, 1, 0);
  zyr::SetSpriteCategoryBit(b, 17, 1);  // out of range: nothing
  EXPECT_EQ(zyr::GetSpriteHitGroup(0, 5, 5), a);
  EXPECT_EQ(zyr::GetSpriteHitGroup(7, 5, 5), b);
  EXPECT_EQ(zyr::GetSpriteHitCategory(0x4, 5, 5), b);
  EXPECT_EQ(zyr::GetSpriteHitCategory(0x1, 5, 5), a);
  EXPECT_EQ(zyr::GetSpriteHitCategory(0, 5, 5), 0u);
  EXPECT_EQ(zyr::GetSpritePtr(b)->GetCategoryBits(), 0x4u);
}

TEST_F(SpriteHits, UnknownSpritesAreReportedSignedByTheOverlapCommands) {
  const uint32_t id = Make(0, 0, 10, 10);
  EXPECT_EQ(zyr::GetSpriteCollision(id, 99), 0);
  // The same value, uint32_t(-1), is printed as -1 by the box query and as 4294967295 by the point
  // test.
  EXPECT_EQ(zyr::GetSpriteInBox(uint32_t(-1), 0, 0, 1, 1), 0);
  EXPECT_EQ(zyr::GetSpriteHitTest(uint32_t(-1), 0, 0), 0);
  EXPECT_EQ(TakeReports(), "Sprite 99 does not exist\nSprite -1 does not exist\nSprite 4294967295 does not exist\n");
}

TEST_F(SpriteHits, BoxAndCircleQueriesGiveAShapelessSpriteABox) {
  const uint32_t id = Make(0, 0, 10, 10);
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 0);
  // The box corners are given in reverse order and still work: the box spans 9 to 12 and overlaps
  // the sprite's last unit.
  EXPECT_EQ(zyr::GetSpriteInBox(id, 12, 12, 9, 9), 1);
  // The query leaves a lasting effect, since the box shape it needed stays on the sprite.
  EXPECT_EQ(zyr::GetSpriteNumShapes(id), 1);
  EXPECT_EQ(zyr::GetSpriteInBox(id, 11, 0, 20, 10), 0);
  // The circle's centre is 4 units from the sprite's right edge at x = 10, so radius 4.1 reaches
  // it and 3.9 does not.
  EXPECT_EQ(zyr::GetSpriteInCircle(id, 14, 5, 4.1f), 1);
  EXPECT_EQ(zyr::GetSpriteInCircle(id, 14, 5, 3.9f), 0);
  zyr::SetSpriteShape(id, 1);  // circle of radius sqrt(50) about (5, 5)
  // The sprite's circle ends at about 5 + 7.07 = 12.07, which is 2.93 short of x = 15. Radius 2.8
  // misses and 3.0 touches.
  EXPECT_EQ(zyr::GetSpriteInCircle(id, 15, 5, 2.8f), 0);
  EXPECT_EQ(zyr::GetSpriteInCircle(id, 15, 5, 3.0f), 1);
}

}  // namespace

namespace {

// A shared nonzero group settles the question before the masks are looked at: the second case
// collides although both masks are 0. Otherwise each sprite's category must be in the other's
// mask. In the fourth case 0xFFFD lacks the bit 0x2 that is a's category, so one refusal is
// enough.
TEST_F(SpriteHits, ShouldCollideFollowsGroupsThenBothCategoryMasks) {
  const uint32_t a = Make(0, 0, 10, 10), b = Make(0, 0, 10, 10);
  zyr::cSprite &sa = *zyr::GetSpritePtr(a), &sb = *zyr::GetSpritePtr(b);
  struct Case {
    int groupA, groupB;
    uint32_t categoryA, collideA, categoryB, collideB;
    bool collide;
  } cases[] = {
      {0, 0, 1, 0xFFFF, 1, 0xFFFF, true},
      {3, 3, 1, 0, 1, 0, true},          // same positive group: always
      {-3, -3, 1, 0xFFFF, 1, 0xFFFF, false},  // same negative group: never
      {3, 4, 2, 0xFFFF, 1, 0xFFFD, false},    // b does not take a's category
      {0, 0, 2, 0x1, 1, 0x2, true},
      {0, 0, 2, 0x4, 1, 0x2, false},          // a does not take b's category
  };
  // The two sprites are reused for all cases, so every round sets all six values and nothing is
  // left over from the round before.
  for (const Case& c : cases) {
    sa.SetGroup(c.groupA, -1);
    sb.SetGroup(c.groupB, -1);
    sa.SetCategoryBits(c.categoryA, -1);
    sa.SetCollideBits(c.collideA, -1);
    sb.SetCategoryBits(c.categoryB, -1);
    sb.SetCollideBits(c.collideB, -1);
    EXPECT_EQ(sa.ShouldCollide(&sb), c.collide) << c.groupA << " " << c.groupB << " " << c.categoryA;
  }
}

TEST_F(SpriteHits, AClonedSpriteOwnsCopiesOfTheShapes) {
  const uint32_t source = Make(0, 0, 10, 10);
  zyr::SetSpriteShape(source, 1);
  // A chain is built one point per call, giving the point count, the index from 0 and the
  // position. It becomes shape 2, after the circle.
  zyr::AddSpriteShapeChain(source, 3, 0, 0, 0, 0);
  zyr::AddSpriteShapeChain(source, 3, 1, 0, 20, 0);
  zyr::AddSpriteShapeChain(source, 3, 2, 0, 20, 20);
  zyr::SetSpriteGroup(source, 5);
  const uint32_t clone = zyr::CloneSprite(source);
  // The source is deleted before the checks, so shapes that were merely shared with the clone
  // would be gone by now.
  zyr::DeleteSprite(source);
  EXPECT_EQ(zyr::GetSpriteNumShapes(clone), 2);
  EXPECT_EQ(zyr::GetSpriteShapeVertexX(clone, 2, 2), 20);
  EXPECT_EQ(zyr::GetSpriteGroup(clone), 5);
  // The circle ends near x = 12.07, so 11.9 is inside it although it lies beyond the 10-unit
  // rectangle. This shows that the clone is tested by its circle.
  EXPECT_EQ(zyr::GetSpriteHitTest(clone, 12.2f, 5), 0);  // the circle of radius sqrt(50) about (5, 5)
  EXPECT_EQ(zyr::GetSpriteHitTest(clone, 11.9f, 5), 1);
}

}  // namespace
