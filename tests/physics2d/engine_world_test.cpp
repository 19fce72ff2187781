// The engine's 2D world at start-up: gravity (0, 10) and a fixtureless static ground body at the
// origin; creating it again replaces the world and its ground.
#include <gtest/gtest.h>

#include "box2d/box2d.h"
#include "physics2d/physicsworld2d.h"

namespace {

TEST(EngineWorld2D, StartUpWorldAndItsGround) {
  for (int round = 0; round < 2; ++round) {
    zyr::CreatePhysicsWorld2D();
    ASSERT_NE(zyr::g_pPhysicsWorld, nullptr);
    EXPECT_EQ(zyr::g_pPhysicsWorld->GetGravity(), b2Vec2(0.0f, 10.0f));
    EXPECT_EQ(zyr::g_pPhysicsWorld->GetBodyCount(), 1);
    ASSERT_EQ(zyr::g_pPhysicsWorld->GetBodyList(), zyr::g_pGroundBody);
    EXPECT_EQ(zyr::g_pGroundBody->GetType(), b2_staticBody);
    EXPECT_EQ(zyr::g_pGroundBody->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(zyr::g_pGroundBody->GetFixtureList(), nullptr);
  }
  zyr::DeletePhysicsWorld2D();
  EXPECT_EQ(zyr::g_pPhysicsWorld, nullptr);
  EXPECT_EQ(zyr::g_pGroundBody, nullptr);
}

}  // namespace
