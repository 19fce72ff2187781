// Unmodified Box2D 2.4.1 on the engine's 2D benchmark scenes, single-threaded.
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"

namespace {

void BM_ManyIslandsStock(benchmark::State& state) {
  RunScene(state, false, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_ManyIslandsStock);

void BM_PyramidStock(benchmark::State& state) {
  RunScene(state, true, [](b2World&) {});
}
PHYSICS2D_BENCHMARK(BM_PyramidStock);

}  // namespace
