// The engine's 2D world with 1, 2, 4 and 8 solver lanes (bench/physics2d_compare.sh runs it beside
// unmodified Box2D on the same scenes).
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"

namespace {

void BM_ManyIslands(benchmark::State& state) {
  RunScene(state, false, [&](b2World& world) { world.SetWorkerThreads(int32(state.range(0))); });
}
PHYSICS2D_BENCHMARK(BM_ManyIslands)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

void BM_Pyramid(benchmark::State& state) {
  RunScene(state, true, [&](b2World& world) { world.SetWorkerThreads(int32(state.range(0))); });
}
PHYSICS2D_BENCHMARK(BM_Pyramid)->Arg(1)->Arg(8);

}  // namespace
