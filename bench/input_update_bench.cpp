// CPU time of one input update (zyr::UpdateInput) with 10 keys held and the mouse moving: each
// frame the held keys repeat and mouse 0 moves, as the window procedure would report them.
#include <benchmark/benchmark.h>

#include "zyr.h"

namespace {

void BM_UpdateInputTenKeysMouseMoving(benchmark::State& state) {
  constexpr uint32_t kHeld[10] = {'W', 'A', 'S', 'D', 37, 38, 39, 40, 16, 32};
  int x = 0;
  for (auto _ : state) {
    for (uint32_t key : kHeld) zyr::KeyDown(key);
    x = (x + 7) % 640;
    zyr::MouseMove(0, x, 480 - x / 2);
    zyr::UpdateInput();
  }
  benchmark::DoNotOptimize(zyr::GetPointerX());
}
BENCHMARK(BM_UpdateInputTenKeysMouseMoving);

}  // namespace
