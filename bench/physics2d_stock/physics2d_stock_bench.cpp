// Unmodified Box2D 2.4.1 on the engine's 2D benchmark scenes, single-threaded.
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"
#include "physics2d_sprites_scene.h"

namespace {

// Runs plain Box2D worlds as the baseline for the engine's timings. The first three benchmarks
// pass RunScene an empty configure step, leaving the world at its defaults. The sprite scenes are
// rebuilt from raw bodies: AddWalls and AddBox take virtual units and multiply by kScale, while
// joint anchors are scaled where they are made. Building and deleting the world happen with the
// clock paused, so only the steps count.
void BM_ManyIslandsStock(benchmark::State& state) {
  RunScene(state, Scene2D::kManyIslands, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_ManyIslandsStock);

void BM_PyramidStock(benchmark::State& state) {
  RunScene(state, Scene2D::kPyramid, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_PyramidStock);

void BM_ManyAwakeIslandsStock(benchmark::State& state) {
  RunScene(state, Scene2D::kManyAwakeIslands, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_ManyAwakeIslandsStock);

// The sprite scenes as bare bodies: the same boxes, walls, materials and iterations. Sizes and
// places are virtual units.
b2Body* AddBox(b2World& world, float x, float y, float width, float height, b2BodyType type) {
  using spritescene::kScale;
  b2BodyDef def;
  def.type = type;
  def.position.Set(x * kScale, y * kScale);
  b2PolygonShape box;
  // SetAsBox takes half extents: a 5-unit side becomes 5 / 2 x 0.2 = 0.5, a body 1 metre wide.
  box.SetAsBox(width / 2 * kScale, height / 2 * kScale);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = 0.3f;
  fixture.restitution = 0.1f;
  fixture.density = 1.0f;
  b2Body* body = world.CreateBody(&def);
  // Box2D clones the shape into the fixture, so the local polygon may go out of scope.
  body->CreateFixture(&fixture);
  return body;
}

// The engine's four walls for a square area.
void AddWalls(b2World& world, float area) {
  using spritescene::kScale;
  // Each wall is 2 units thick and lies outside the area: the bottom one, centred at area + 1, has
  // its inner face exactly at area, and the left one, centred at -1.1, has its face at -0.1.
  const spritescene::Wall walls[4] = {{area / 2, area + 1, area / 2, 1},
                                      {area + 1, area / 2, 1, area / 2},
                                      {-1.1f, area / 2, 1, area / 2},
                                      {area / 2, -1.1f, area / 2, 1}};
  for (const spritescene::Wall& wall : walls) {
    // A default body definition is static, so the walls need no density.
    b2BodyDef def;
    def.position.Set(wall.x * kScale, wall.y * kScale);
    b2PolygonShape box;
    box.SetAsBox(wall.hx * kScale, wall.hy * kScale);
    world.CreateBody(&def)->CreateFixture(&box, 0.0f);
  }
}

void BM_SpriteBodiesStock(benchmark::State& state) {
  using namespace spritescene;
  for (auto _ : state) {
    state.PauseTiming();
    // Gravity is positive because y grows downwards here; boxes fall towards the wall at area + 1.
    auto* world = new b2World(b2Vec2(0.0f, 10.0f));
    AddWalls(*world, kArea);
    for (int i = 0; i < kColumns * kRows; ++i) AddBox(*world, BoxX(i), BoxY(i), kSize, kSize, b2_dynamicBody);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->Step(kStep, 10, 10);
    state.PauseTiming();
    delete world;
    state.ResumeTiming();
  }
}
SPRITE_BODIES_BENCHMARK(BM_SpriteBodiesStock);

void BM_JointsStock(benchmark::State& state) {
  using namespace spritescene;
  for (auto _ : state) {
    state.PauseTiming();
    auto* world = new b2World(b2Vec2(0.0f, 10.0f));
    AddWalls(*world, kJointArea);
    b2Body* previous = AddBox(*world, LinkX(0), kChainY, kLinkLength, kLinkThickness, b2_staticBody);
    for (int i = 1; i <= kLinks; ++i) {
      b2Body* link = AddBox(*world, LinkX(i), kChainY, kLinkLength, kLinkThickness, b2_dynamicBody);
      b2RevoluteJointDef hinge;
      // Initialize turns the world anchor into local anchors using the bodies' current transforms,
      // so both links must already be in place. The anchor is in metres: for i = 1 it is (5 x 0.2,
      // 100 x 0.2) = (1, 20).
      hinge.Initialize(previous, link, b2Vec2(kLinkLength * float(i) * kScale, kChainY * kScale));
      world->CreateJoint(&hinge);
      previous = link;
    }
    for (int i = 0; i < kWeldPairs; ++i) {
      b2Body* left = AddBox(*world, PairX(i), kPairY, kSize, kSize, b2_dynamicBody);
      b2Body* right = AddBox(*world, PairX(i) + kSize, kPairY, kSize, kSize, b2_dynamicBody);
      b2WeldJointDef weld;
      // For pair 0 the anchor is (17.5 x 0.2, 2900 x 0.2) = (3.5, 580), on the seam between the
      // boxes.
      weld.Initialize(left, right, b2Vec2((PairX(i) + kSize / 2) * kScale, kPairY * kScale));
      world->CreateJoint(&weld);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->Step(kStep, 10, 10);
    state.PauseTiming();
    // Deleting the world also frees its bodies, fixtures and joints, so no pointer kept from the
    // build may be used afterwards.
    delete world;
    state.ResumeTiming();
  }
}
SPRITE_BODIES_BENCHMARK(BM_JointsStock);

}  // namespace
