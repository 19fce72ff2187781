// The sprite-body benchmark's scene, shared by the engine's program and the one on unmodified
// Box2D: 1,000 dynamic 5 x 5 boxes in a 40 x 25 grid falling inside the four screen walls of a
// 500 x 500 virtual area at scale 0.2 (square units), 600 frames of 1/60 s a run.
#pragma once

#include <benchmark/benchmark.h>

namespace spritescene {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kArea = 500;     // virtual units
constexpr float kSpacing = 12;   // between box centres
constexpr float kSize = 5;
constexpr float kScale = 0.2f;
constexpr int kFrames = 600;
constexpr float kStep = 1.0f / 60.0f;

inline float BoxX(int i) { return kSpacing * float(1 + i % kColumns); }
inline float BoxY(int i) { return kSpacing * float(1 + i / kColumns); }

// The walls in virtual units as the engine fits them: centre and half extents.
struct Wall {
  float x, y, hx, hy;
};
constexpr Wall kWalls[4] = {{kArea / 2, kArea + 1, kArea / 2, 1},
                            {kArea + 1, kArea / 2, 1, kArea / 2},
                            {-1.1f, kArea / 2, 1, kArea / 2},
                            {kArea / 2, -1.1f, kArea / 2, 1}};

}  // namespace spritescene

#define SPRITE_BODIES_BENCHMARK(function) \
  BENCHMARK(function)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)
