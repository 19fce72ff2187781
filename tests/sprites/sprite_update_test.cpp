// The frame's update of the draw list reaches every sprite with something to update, whenever it
// came by it: a body, a playing animation, a kept collision contact; an inactive sprite waits, a
// clone plays on; once none is left the count of sprites to update is back to 0. The sprite count
// is what the last update saw, with or without anything to update.
#include "physics2d/sprite_physics_fixture.h"

namespace {

using physicstest::SpritePhysics;
using zyr::cSprite;
using zyr::spriteMgr;

class SpriteUpdates : public SpritePhysics {
 protected:
  static cSprite& Sprite(uint32_t id) { return *zyr::GetSpritePtr(id); }

  // A sprite of four frames, 0.1 s each, not playing.
  uint32_t Animated(float x) {
    const uint32_t id = Box(x, 20);
    Sprite(id).SetImage(Image(16, 4));
    Sprite(id).SetAnimation(4, 4, 4);
    return id;
  }

  // Moves the body a physics unit right and turns it to the angle, without a step.
  static void MoveBody(uint32_t id, float angle) {
    BodyOf(id)->SetTransform(BodyOf(id)->GetPosition() + b2Vec2(1, 0), angle);
  }
  static bool FollowsBody(uint32_t id) {
    return Sprite(id).GetXByOffset() == zyr::ToVirtualX(BodyOf(id)->GetPosition().x) &&
           Sprite(id).GetAngleRad() == BodyOf(id)->GetAngle();
  }
};

TEST_F(SpriteUpdates, WhatASpriteGainsAfterTheListWasBuiltIsUpdated) {
  const uint32_t player = Animated(20), mover = Box(40, 20);
  Box(60, 20);
  spriteMgr.UpdateAll(0.05f);
  EXPECT_EQ(cSprite::GetMayUpdateCount(), 0u);

  Sprite(player).Play(10, false, 1, 4);
  zyr::SetSpritePhysicsOn(mover, 2);
  MoveBody(mover, 0.5f);
  spriteMgr.UpdateAll(0.15f);
  EXPECT_EQ(Sprite(player).GetCurrentFrame(), 1);
  EXPECT_TRUE(FollowsBody(mover));

  Sprite(mover).SetActive(false);
  MoveBody(mover, 0.25f);
  spriteMgr.UpdateAll(0);
  EXPECT_FALSE(FollowsBody(mover));
  Sprite(mover).SetActive(true);
  spriteMgr.UpdateAll(0);
  EXPECT_TRUE(FollowsBody(mover));

  // The last frame stops the animation; without its body the mover has nothing left either.
  spriteMgr.UpdateAll(1);
  EXPECT_EQ(Sprite(player).GetCurrentFrame(), 3);
  EXPECT_FALSE(Sprite(player).GetPlaying());
  Sprite(mover).SetPhysicsDelete();
  spriteMgr.UpdateAll(0);
  EXPECT_EQ(cSprite::GetMayUpdateCount(), 0u);
  Sprite(player).Resume();
  EXPECT_EQ(cSprite::GetMayUpdateCount(), 1u);
}

TEST_F(SpriteUpdates, AKeptCollisionContactIsForgottenByTheNextUpdate) {
  zyr::SetPhysicsGravity(0, 0);
  const uint32_t a = Body(40, 50), b = Body(45, 50);
  Steps(1);
  ASSERT_TRUE(Sprite(a).GetPhysicsCollision(&Sprite(b)));
  ASSERT_NE(Sprite(a).GetCollisionContact(), nullptr);
  spriteMgr.UpdateAll(0);
  EXPECT_EQ(Sprite(a).GetCollisionContact(), nullptr);
}

TEST_F(SpriteUpdates, AClonePlaysOnAndDeletedLeavesTheCount) {
  const uint32_t player = Animated(20);
  Sprite(player).Play(10, true, 1, 4);
  const uint32_t clone = zyr::CloneSprite(player);
  EXPECT_EQ(cSprite::GetMayUpdateCount(), 2u);
  spriteMgr.UpdateAll(0.15f);
  EXPECT_EQ(Sprite(clone).GetCurrentFrame(), 1);
  zyr::DeleteSprite(player);
  zyr::DeleteSprite(clone);
  EXPECT_EQ(cSprite::GetMayUpdateCount(), 0u);
}

TEST_F(SpriteUpdates, TheSpriteCountIsWhatTheLastUpdateSaw) {
  Box(20, 20);
  const uint32_t second = Box(40, 20);
  spriteMgr.UpdateAll(0);
  EXPECT_EQ(zyr::GetDrawListSpriteCount(), 2);
  Box(60, 20);
  zyr::DeleteSprite(second);
  Box(80, 20);
  EXPECT_EQ(zyr::GetDrawListSpriteCount(), 2);
  spriteMgr.UpdateAll(0);
  EXPECT_EQ(zyr::GetDrawListSpriteCount(), 3);
  zyr::SetSpritePhysicsOn(Box(90, 20), 2);
  spriteMgr.UpdateAll(0);
  EXPECT_EQ(zyr::GetDrawListSpriteCount(), 4);
}

}  // namespace
