// Sprites in the engine's 2D world over the recording renderer: a 100 x 100 virtual area of
// square units, the start-up world and walls refitted to it, scale 0.2, and everything physical
// gone after each test.
#pragma once

#include <cmath>

#include "box2d/box2d.h"
#include "physics2d/bodysprite.h"
#include "physics2d/cphysicsforce.h"
#include "physics2d/physicsqueries.h"
#include "physics2d/physicsunits.h"
#include "physics2d/physicswalls.h"
#include "physics2d/physicsworld2d.h"
#include "physics2d/raycast.h"
#include "sprites/sprite_commands_fixture.h"

namespace physicstest {

class SpritePhysics : public spritetest::SpriteCommands {
 protected:
  void SetUp() override {
    SpriteCommands::SetUp();
    zyr::GetPhysicsSettings() = zyr::PhysicsSettings{};
    zyr::InitPhysics2D();
    zyr::SetVirtualResolution(100, 100);
  }

  void TearDown() override {
    SpriteCommands::TearDown();
    zyr::DeleteAllPhysicsForces();
    zyr::DeletePhysicsWorld2D();
    zyr::Reset2DContactsCollisionsAndRayCasts();
    zyr::GetPhysicsSettings() = zyr::PhysicsSettings{};
  }

  static b2World& World() { return *zyr::g_pPhysicsWorld; }

  // A sprite of the size whose offset point (its centre) is at (x, y).
  static uint32_t Box(float x, float y, float width = 10, float height = 10) {
    const uint32_t id = zyr::CreateSprite(0);
    zyr::SetSpriteSize(id, width, height);
    zyr::SetSpritePositionByOffset(id, x, y);
    return id;
  }
  // The same with a body: mode 1 static, 2 dynamic, 3 kinematic.
  static uint32_t Body(float x, float y, int mode = 2, float width = 10, float height = 10) {
    const uint32_t id = Box(x, y, width, height);
    zyr::SetSpritePhysicsOn(id, mode);
    return id;
  }
  static b2Body* BodyOf(uint32_t id) { return zyr::GetSpritePtr(id)->GetBody(); }

  // A point of the world in virtual units.
  static b2Vec2 Virtual(const b2Vec2& world) { return b2Vec2(zyr::ToVirtualX(world.x), zyr::ToVirtualY(world.y)); }

  static void Steps(int count, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) zyr::StepPhysics(seconds);
  }
};

}  // namespace physicstest
