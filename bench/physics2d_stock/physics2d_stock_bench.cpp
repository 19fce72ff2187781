// Unmodified Box2D 2.4.1 on the engine's 2D benchmark scenes, single-threaded.
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"
#include "physics2d_sprites_scene.h"

namespace {

void BM_ManyIslandsStock(benchmark::State& state) {
  RunScene(state, false, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_ManyIslandsStock);

void BM_PyramidStock(benchmark::State& state) {
  RunScene(state, true, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_PyramidStock);

// The sprite-body scene as bare bodies: the same boxes, walls, materials and iterations.
void BM_SpriteBodiesStock(benchmark::State& state) {
  using namespace spritescene;
  for (auto _ : state) {
    state.PauseTiming();
    auto* world = new b2World(b2Vec2(0.0f, 10.0f));
    for (const Wall& wall : kWalls) {
      b2BodyDef def;
      def.position.Set(wall.x * kScale, wall.y * kScale);
      b2PolygonShape box;
      box.SetAsBox(wall.hx * kScale, wall.hy * kScale);
      world->CreateBody(&def)->CreateFixture(&box, 0.0f);
    }
    b2PolygonShape box;
    box.SetAsBox(kSize / 2 * kScale, kSize / 2 * kScale);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.3f;
    fixture.restitution = 0.1f;
    fixture.density = 1.0f;
    for (int i = 0; i < kColumns * kRows; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(BoxX(i) * kScale, BoxY(i) * kScale);
      world->CreateBody(&def)->CreateFixture(&fixture);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->Step(kStep, 10, 10);
    state.PauseTiming();
    delete world;
    state.ResumeTiming();
  }
}
SPRITE_BODIES_BENCHMARK(BM_SpriteBodiesStock);

}  // namespace
