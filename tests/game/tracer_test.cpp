// A bullet's tracer: its particle is born transparent black, turns opaque orange at 0.1 s,
// half-transparent light grey at 0.2 s and ends transparent grey at 0.3 s, blending between.
#include "core/registries.h"
#include "game_fixture.h"
#include "particles/cparticleemitter.h"

namespace {

using gametest::Game;

TEST_F(Game, TracerParticleColoursFollowTheirKeys) {
  RunFromMenu([&]() -> bool {
    const uint32_t tracer = setupTracerParticles();
    zyr::cParticleEmitter* emitter = zyr::particleEmitterRegistry.GetItem(tracer);
    EXPECT_FLOAT_EQ(emitter->GetLife(), 0.3f);
    emitter->SetMax(1);
    emitter->Update(1 / 30.0f);
    const zyr::cParticle& p = emitter->GetSlot(0);
    EXPECT_TRUE(p.alive);
    const struct {
      float age;
      float red, green, blue, alpha;  // 0-255
    } keys[] = {
        {0.05f, 100, 75, 0, 127.5f},  // half way from the birth key to orange
        {0.1f, 200, 150, 0, 255},
        {0.15f, 200, 175, 100, 177.5f},
        {0.2f, 200, 200, 200, 100},
        {0.299f, 101, 101, 101, 1},
    };
    for (const auto& key : keys) {
      SCOPED_TRACE(key.age);
      EXPECT_LT(p.age, key.age);
      emitter->Update(key.age - p.age);
      EXPECT_NEAR(p.red * 255, key.red, 1);
      EXPECT_NEAR(p.green * 255, key.green, 1);
      EXPECT_NEAR(p.blue * 255, key.blue, 1);
      EXPECT_NEAR(p.alpha * 255, key.alpha, 1);
    }
    zyr::DeleteParticles(tracer);
    return false;
  });
}

}  // namespace
