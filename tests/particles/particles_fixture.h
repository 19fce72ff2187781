// Particle emitters over the sprite fixture (recording renderer, 1000 x 1000 virtual units on a
// 1000 x 1000 surface), with a fixed random seed and every emitter gone after each test.
#pragma once

#include "core/registries.h"
#include "particles/cparticleemitter.h"
#include "sprites/sprite_commands_fixture.h"
#include "zyr.h"

namespace particletest {

class Particles : public spritetest::SpriteCommands {
 protected:
  void SetUp() override {
    SpriteCommands::SetUp();
    zyr::SetRandomSeed(7);
  }
  void TearDown() override {
    zyr::DeleteAllParticles();
    SpriteCommands::TearDown();
  }

  static zyr::cParticleEmitter* Emitter(uint32_t id) { return zyr::particleEmitterRegistry.GetItem(id); }

  // An emitter whose particles stand still where they start: no spread, no direction.
  static uint32_t Still(float x, float y, float size = 10) {
    const uint32_t id = zyr::CreateParticles(x, y);
    zyr::SetParticlesAngle(id, 0);
    zyr::SetParticlesDirection(id, 0, 0);
    zyr::SetParticlesSize(id, size);
    return id;
  }
};

}  // namespace particletest
