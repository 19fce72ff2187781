// The engine's 2D world with 1, 2, 4 and 8 solver lanes and the default, -1, one lane per
// processor (bench/physics2d_compare.sh runs it beside unmodified Box2D on the same scenes).
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"

namespace {

template <Scene2D scene>
void BM_Scene(benchmark::State& state) {
  RunScene(state, scene, [&](b2World& world) { world.SetWorkerThreads(int32(state.range(0))); });
}

void BM_ManyIslands(benchmark::State& state) { BM_Scene<Scene2D::kManyIslands>(state); }
PHYSICS2D_BENCHMARK(BM_ManyIslands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(-1);

void BM_Pyramid(benchmark::State& state) { BM_Scene<Scene2D::kPyramid>(state); }
PHYSICS2D_BENCHMARK(BM_Pyramid)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(-1);

void BM_ManyAwakeIslands(benchmark::State& state) { BM_Scene<Scene2D::kManyAwakeIslands>(state); }
PHYSICS2D_BENCHMARK(BM_ManyAwakeIslands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(-1);

}  // namespace
