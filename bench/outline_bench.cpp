// The convex outline tracer on filled discs of 1024², 2048² and 4096² pixels and on a 32,768 x 2
// opaque strip, the long thin shape whose ring scan stays narrow for thousands of rings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "images/outline.h"

namespace {

std::vector<uint8_t> Disc(int size) {
  std::vector<uint8_t> mask(size_t(size) * size_t(size));
  const int64_t r = size / 2 - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int64_t dx = x - size / 2, dy = y - size / 2;
      mask[size_t(y) * size_t(size) + size_t(x)] = dx * dx + dy * dy <= r * r;
    }
  return mask;
}

void Trace(benchmark::State& state, int width, int height, const std::vector<uint8_t>& mask) {
  for (auto _ : state) {
    zyr::OutlinePoint* outline = zyr::TraceConvexOutline(width, height, mask.data(), 8);
    benchmark::DoNotOptimize(outline);
    zyr::OutlineFree(outline);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}

void BM_TraceDisc(benchmark::State& state) {
  const int size = int(state.range(0));
  const std::vector<uint8_t> mask = Disc(size);
  Trace(state, size, size, mask);
}
BENCHMARK(BM_TraceDisc)->Arg(1024)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_TraceLongStrip(benchmark::State& state) {
  const std::vector<uint8_t> mask(32768 * 2, 1);
  Trace(state, 32768, 2, mask);
}
BENCHMARK(BM_TraceLongStrip)->Unit(benchmark::kMillisecond);

}  // namespace
