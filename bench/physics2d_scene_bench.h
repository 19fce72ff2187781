// The 2D physics benchmarks, shared by the engine's program and the one on unmodified Box2D: the
// many-island scene and a single-island pyramid, 1,000 steps of 1/60 s a run.
#pragma once

#include <benchmark/benchmark.h>

#include "support/physics2d_scenes.h"

template <class Configure>
void RunScene(benchmark::State& state, bool pyramid, Configure configure) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* world = new b2World(b2Vec2(0.0f, -10.0f));
    configure(*world);
    if (pyramid) {
      scenes2d::BuildPyramid(*world, 63);  // 2,016 boxes
    } else {
      scenes2d::BuildManyIslands(*world, 200, 10, 4, 10);
    }
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) world->Step(1.0f / 60.0f, 8, 3);
    state.PauseTiming();
    delete world;
    state.ResumeTiming();
  }
}

#define PHYSICS2D_BENCHMARK(function) \
  BENCHMARK(function)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)
