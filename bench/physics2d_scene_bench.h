// The 2D physics benchmarks, shared by the engine's program and the one on unmodified Box2D, 1,000
// steps of 1/60 s a run:
// - many islands: 200 piles of 10 boxes and four hinged chains on one ground; most fall asleep;
// - pyramid: one island of 2,016 boxes;
// - many awake islands: the many-island scene with sleeping off, so that every step solves all
//   204 islands and island solving is most of the step.
#pragma once

#include <benchmark/benchmark.h>

#include "support/physics2d_scenes.h"

enum class Scene2D { kManyIslands, kPyramid, kManyAwakeIslands };

template <class Configure>
void RunScene(benchmark::State& state, Scene2D scene, Configure configure) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* world = new b2World(b2Vec2(0.0f, -10.0f));
    configure(*world);
    if (scene == Scene2D::kPyramid) {
      scenes2d::BuildPyramid(*world, 63);
    } else {
      scenes2d::BuildManyIslands(*world, 200, 10, 4, 10);
      world->SetAllowSleeping(scene != Scene2D::kManyAwakeIslands);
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
