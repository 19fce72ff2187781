// The engine's 2D world with 1, 2, 4 and 8 solver lanes (bench/physics2d_compare.sh runs it beside
// unmodified Box2D on the same scenes).
#include "box2d/box2d.h"
#include "physics2d_scene_bench.h"

namespace {

void BM_ManyIslands(benchmark::State& state) {
  RunScene(state, false, [&](b2World& world) { world.SetWorkerThreads(int32(state.range(0))); });
}
PHYSICS2D_BENCHMARK(BM_ManyIslands)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

// One island, solved by whichever worker wakes first while the calling thread waits: the island's
// bodies and contacts move from the calling thread's core to the worker's and back every step. That
// costs little between cores that share a last-level cache and several times more between cores
// that do not, so the 8-worker figure changes with where the system runs the worker; 2 workers with
// the program pinned to two cores that share a cache (taskset) give the steadier figure.
void BM_Pyramid(benchmark::State& state) {
  RunScene(state, true, [&](b2World& world) { world.SetWorkerThreads(int32(state.range(0))); });
}
PHYSICS2D_BENCHMARK(BM_Pyramid)->Arg(1)->Arg(2)->Arg(8);

}  // namespace
