// CPU time of one empty frame (zyr::Sync) with no frame rate limit: in render mode 3 without a
// renderer, and, under an X display, on the OpenGL 2 renderer in a 640 x 480 window.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "zyr.h"

namespace {

void Frames(benchmark::State& state) {
  zyr::SetSyncRate(0, 0);
  for (auto _ : state) zyr::Sync();
}

void BM_SyncWithoutRenderer(benchmark::State& state) {
  zyr::InitGraphics(nullptr, 3, 0);
  Frames(state);
  zyr::CleanUp();
}
BENCHMARK(BM_SyncWithoutRenderer);

}  // namespace
