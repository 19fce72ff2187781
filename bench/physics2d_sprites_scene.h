// The sprite benchmarks' scenes, shared by the engine's program and the one on unmodified Box2D,
// at scale 0.2 with square units, 600 frames of 1/60 s a run:
// - bodies: 1,000 dynamic 5 x 5 boxes in a 40 x 25 grid falling inside the four screen walls of
//   a 500 x 500 virtual area;
// - joints: a 500-link revolute chain hinged to a static anchor, and 200 welded pairs of boxes
//   falling onto the bottom wall of a 3000 x 3000 area.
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

// A wall in virtual units as the engine fits it: centre and half extents.
struct Wall {
  float x, y, hx, hy;
};

// The joint scene, in virtual units.
constexpr float kJointArea = 3000;
constexpr int kLinks = 500;
constexpr float kLinkLength = 5;
constexpr float kLinkThickness = 1.25f;
constexpr float kChainY = 100;
inline float LinkX(int i) { return kLinkLength * (float(i) + 0.5f); }  // link 0 is the anchor
constexpr int kWeldPairs = 200;
inline float PairX(int i) { return 15 * float(i + 1); }  // the left box; the right one is kSize to its right
constexpr float kPairY = 2900;

}  // namespace spritescene

#define SPRITE_BODIES_BENCHMARK(function) \
  BENCHMARK(function)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)
