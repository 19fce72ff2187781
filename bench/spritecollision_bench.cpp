// Sprite overlap tests: GetSpriteCollision over every pair of 100 sprites with 8-point polygon
// shapes, beside b2CollidePolygons on the same shapes and transforms (the same Box2D build), and
// GetSpriteHit over 2,000 sprites. Compare the medians: --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "box2d/b2_collision.h"
#include "box2d/b2_polygon_shape.h"
#include "frame/display.h"
#include "physics2d/physicssettings.h"
#include "sprites/csprite.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

// Every ordered pair is tested, a sprite with itself included: 100 x 100 = 10,000 tests an
// iteration.
constexpr int kPairSide = 100;

// The renderer member is built before the constructor body and destroyed after the destructor
// body, so it is installed for as long as the sprites exist.
struct Scene {
  zyrtest::InstalledRecordingRenderer renderer{zyr::kRendererOpenGL2, 1000, 1000};
  std::vector<uint32_t> ids;

  explicit Scene(int count) {
    zyr::SetDisplayDeviceSize(1000, 1000);
    zyr::SetVirtualResolution(1000, 1000);
    zyr::ZYRShader::InitGlobals(0, 1000, 1000);
    // The fixed seed makes scenes of equal count identical, so both pair benchmarks test the same
    // sprites. Adding or reordering Random calls below changes the layout.
    zyr::SetRandomSeed(11);
    for (int i = 0; i < count; ++i) {
      const uint32_t id = zyr::CreateSprite(0);
      zyr::SetSpriteSize(id, 20, 20);
      zyr::SetSpritePositionByOffset(id, float(zyr::Random(0, 300)), float(zyr::Random(0, 300)));
      zyr::SetSpriteAngle(id, float(zyr::Random(0, 359)));
      zyr::SetSpriteDepth(id, int(zyr::Random(0, 1000)));
      // Steps of 0.785398, an eighth of a turn, put the points on a circle of radius 10: p = 0
      // gives (10, 0) and p = 2 about (0, 10).
      for (int p = 0; p < 8; ++p)
        zyr::SetSpriteShapePolygon(id, 8, p, 10 * std::cos(p * 0.785398f), 10 * std::sin(p * 0.785398f));
      ids.push_back(id);
    }
  }
  ~Scene() { zyr::DeleteAllSprites(); }
};

void SpriteCollisionPairs(benchmark::State& state) {
  Scene scene(kPairSide);
  int hits = 0;
  for (auto _ : state) {
    for (uint32_t a : scene.ids)
      for (uint32_t b : scene.ids) hits += zyr::GetSpriteCollision(a, b);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kPairSide * kPairSide);
}

void DirectCollidePolygonsPairs(benchmark::State& state) {
  Scene scene(kPairSide);
  // Factors that take sprite positions to physics units; y is also divided by the aspect.
  const float s = zyr::GetPhysicsSettings().scale, aspect = zyr::GetDisplayState().physicsAspect;
  std::vector<const b2PolygonShape*> shapes;
  std::vector<b2Transform> transforms;
  for (uint32_t id : scene.ids) {
    zyr::cSprite* sprite = zyr::GetSpritePtr(id);
    // The cast relies on the polygon that Scene gave each sprite. The pointers are borrowed, so
    // the scene must outlive the loop.
    shapes.push_back(static_cast<const b2PolygonShape*>(sprite->GetMainShape()));
    transforms.emplace_back(b2Vec2(sprite->GetXByOffset() * s, sprite->GetYByOffset() / aspect * s),
                            b2Rot(sprite->GetAngleRad()));
  }
  int hits = 0;
  for (auto _ : state) {
    for (int a = 0; a < kPairSide; ++a)
      for (int b = 0; b < kPairSide; ++b) {
        // Needs no initialising, since b2CollidePolygons sets pointCount to zero before it looks
        // for contacts.
        b2Manifold manifold;
        b2CollidePolygons(&manifold, shapes[a], transforms[a], shapes[b], transforms[b]);
        hits += manifold.pointCount > 0;
      }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kPairSide * kPairSide);
}

void SpriteHitOverTwoThousand(benchmark::State& state) {
  Scene scene(2000);
  int found = 0;
  float x = 0;
  for (auto _ : state) {
    // The point walks the line x + y = 300 in steps of 7.3. The test sees the previous x, so it
    // reaches about 306.6 (y about -6.6) before returning to 0.
    x = x > 300 ? 0 : x + 7.3f;
    found += zyr::GetSpriteHit(x, 300 - x) != 0;
  }
  benchmark::DoNotOptimize(found);
}

BENCHMARK(SpriteCollisionPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectCollidePolygonsPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(SpriteHitOverTwoThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
