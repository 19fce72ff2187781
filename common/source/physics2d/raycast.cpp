// Ray casts against the world's fixtures and against sprites' shapes, and their result getters.
#include "physics2d/raycast.h"

#include "box2d/box2d.h"
#include "core/registries.h"
#include "physics2d/bodysprite.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicsworld2d.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {
namespace {

// The one record shared by world and sprite casts; the getters read whichever cast wrote it last.
MyRayCastCallback g_rayCast;

int CastWorld(int categoryMask, int group, float x1, float y1, float x2, float y2) {
  // Reset also restores the default mask and group, so it must come before the two assignments. It
  // runs ahead of the early return too, so a failed world cast still clears the last hit.
  g_rayCast.Reset();
  g_rayCast.categoryMask = categoryMask;
  g_rayCast.group = group;
  const b2Vec2 p1 = ToPhysics(x1, y1), p2 = ToPhysics(x2, y2);
  // Box2D needs a ray of non-zero length, as it normalises the direction.
  if (p1 == p2 || !g_pPhysicsWorld) return 0;
  g_pPhysicsWorld->RayCast(&g_rayCast, p1, p2);
  if (!g_rayCast.fixture) return 0;
  // Looked up once, for the closest fixture only. The return value rests on the fixture, so
  // hitting a wall, which has no sprite, still gives 1.
  g_rayCast.sprite = SpriteOf(g_rayCast.fixture);
  return 1;
}

// Casts one shape under the sprite's transform; a hit closer than the record replaces it.
void CastShape(cSprite* sprite, const b2Shape* shape, b2Fixture* fixture, const b2RayCastInput& input) {
  // Placed from the sprite's own position and angle instead of a body's, so sprites without
  // physics can be hit.
  const b2Transform transform(ToPhysics(sprite->GetXByOffset(), sprite->GetYByOffset()), b2Rot(sprite->GetAngleRad()));
  b2RayCastOutput output;
  if (!shape->RayCast(&output, input, transform, 0)) return;
  // The fraction runs from 0 at p1 to 1 at p2. Reset leaves 1 in the record, so a hit exactly at
  // either end is not counted. Hits at 0.6, 0.3 and 0.5 in turn leave 0.3.
  if (output.fraction <= 0 || output.fraction >= g_rayCast.fraction) return;
  g_rayCast.fixture = fixture;
  g_rayCast.sprite = sprite;
  g_rayCast.fraction = output.fraction;
  g_rayCast.normal = output.normal;
  g_rayCast.point = input.p1 + output.fraction * (input.p2 - input.p1);
}

// Every sprite's main shape that passes the filter; a ray of zero length keeps the last result.
template <class Filter>
int CastSprites(float x1, float y1, float x2, float y2, Filter passes) {
  b2RayCastInput input{ToPhysics(x1, y1), ToPhysics(x2, y2), 1.0f};
  if (input.p1 == input.p2) return 0;
  g_rayCast.Reset();
  // The registry itself holds the position of this walk, so neither the filter nor CastShape may
  // start another walk over it.
  for (cSprite* sprite = spriteRegistry.GetFirst(); sprite; sprite = spriteRegistry.GetNext())
    if (sprite->GetMainShape() && passes(*sprite)) CastShape(sprite, sprite->GetMainShape(), nullptr, input);
  return g_rayCast.sprite ? 1 : 0;
}

}  // namespace

// The point and normal are not cleared, so they describe a cast only when it hit.
void MyRayCastCallback::Reset() {
  fixture = nullptr;
  fraction = 1;
  categoryMask = 0xFFFF;
  group = 0;
  sprite = nullptr;
}

// Follows Box2D's callback contract: -1 skips the fixture and goes on with the ray unchanged,
// while a fraction shortens the ray to that point. After a hit at 0.6 nothing farther is reported,
// so each accepted hit can simply overwrite the one before.
float MyRayCastCallback::ReportFixture(b2Fixture* hit, const b2Vec2& hitPoint, const b2Vec2& hitNormal, float hitFraction) {
  // Box2D's category bits are 16 wide. A mask with only higher bits, such as 0x10000, becomes 0
  // here and so accepts every category.
  categoryMask &= 0xFFFF;
  const b2Filter& filter = hit->GetFilterData();
  if (categoryMask != 0 && !(categoryMask & filter.categoryBits)) return -1;
  if (group != 0 && group != filter.groupIndex) return -1;
  fixture = hit;
  point = hitPoint;
  normal = hitNormal;
  fraction = hitFraction;
  return hitFraction;
}

MyRayCastCallback& GetRayCastResult() { return g_rayCast; }
void ResetRayCastResult() { g_rayCast.Reset(); }

void ForgetRayCastSprite(const cSprite* sprite) {
  if (g_rayCast.sprite == sprite) g_rayCast.sprite = nullptr;
}

int PhysicsRayCast(float x1, float y1, float x2, float y2) { return CastWorld(0xFFFF, 0, x1, y1, x2, y2); }

int PhysicsRayCastCategory(uint32_t categoryMask, float x1, float y1, float x2, float y2) {
  return CastWorld(int(categoryMask), 0, x1, y1, x2, y2);
}

int PhysicsRayCastGroup(int group, float x1, float y1, float x2, float y2) { return CastWorld(0xFFFF, group, x1, y1, x2, y2); }

int SpriteRayCast(float x1, float y1, float x2, float y2) {
  return CastSprites(x1, y1, x2, y2, [](const cSprite&) { return true; });
}

int SpriteRayCastCategory(uint32_t categoryMask, float x1, float y1, float x2, float y2) {
  // A mask of 0 passes no sprite here, whereas the world cast takes 0 as every category.
  return CastSprites(x1, y1, x2, y2, [categoryMask](const cSprite& sprite) { return (sprite.GetCategoryBits() & categoryMask & 0xFFFF) != 0; });
}

int SpriteRayCastGroup(int group, float x1, float y1, float x2, float y2) {
  // Group 0 matches only sprites whose group is 0; it does not mean every group as in the world
  // cast.
  return CastSprites(x1, y1, x2, y2, [group](const cSprite& sprite) { return sprite.GetGroup() == group; });
}

int SpriteRayCastSingle(uint32_t spriteID, float x1, float y1, float x2, float y2) {
  cSprite* sprite = GetSpritePtr(spriteID);
  if (!sprite) return 0;
  b2RayCastInput input{ToPhysics(x1, y1), ToPhysics(x2, y2), 1.0f};
  if (input.p1 == input.p2) return 0;
  g_rayCast.Reset();
  // With a body, each fixture is tested and the closest is recorded along with the sprite. Without
  // one the main shape is used and the recorded fixture stays null.
  if (b2Body* body = sprite->GetBody()) {
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
      CastShape(sprite, fixture->GetShape(), fixture, input);
  } else if (sprite->GetMainShape()) {
    CastShape(sprite, sprite->GetMainShape(), nullptr, input);
  } else {
    Error("Attmepted to perform a single sprite ray cast on a sprite that has no shape or physics, must have one or the other");
    return 0;
  }
  return g_rayCast.sprite ? 1 : 0;
}

float GetRayCastFraction() { return g_rayCast.fraction; }
float GetRayCastX() { return ToVirtualX(g_rayCast.point.x); }
float GetRayCastY() { return ToVirtualY(g_rayCast.point.y); }
float GetRayCastNormalX() { return ToVirtualX(g_rayCast.normal.x); }
float GetRayCastNormalY() { return ToVirtualY(g_rayCast.normal.y); }
cSprite* GetRayCastSprite() { return g_rayCast.sprite; }
// 0 stands for no sprite, which covers both a miss and a world hit on a body without one.
uint32_t GetRayCastSpriteID() { return g_rayCast.sprite ? g_rayCast.sprite->GetID() : 0; }

}  // namespace zyr
