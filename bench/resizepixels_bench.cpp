// Box-filter resampling of RGBA pixels: the engine's ResizePixels beside stb_image_resize's box
// filter (in memory, one thread, alpha in the fourth channel) and ImageMagick's
// `-filter box -resize` of the same raw pixels in the same run. ImageMagick runs on one thread
// (MAGICK_THREAD_LIMIT=1), as the engine does, and its figure includes starting the process and
// reading and writing raw RGBA. Throughput is in source megapixels per second of wall time;
// five repetitions, medians reported; on a shared machine run with
// --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <stb/stb_image_resize.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "images/cimage.h"

namespace {

constexpr uint32_t kSide = 2048;

// A smooth gradient with a hard-edged block, so both flat and changing areas are resampled.
const std::vector<uint8_t>& Source() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> made(size_t(kSide) * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        uint8_t* p = &made[(size_t(y) * kSide + x) * 4];
        const bool block = x / 256 % 2 == y / 256 % 2;
        p[0] = uint8_t(x);
        p[1] = uint8_t(y);
        p[2] = block ? 255 : 0;
        p[3] = block ? 255 : uint8_t(x + y);
      }
    }
    return made;
  }();
  return pixels;
}

// The source as a raw RGBA file, written once per run.
std::string SourceFile() {
  static const std::string path = [] {
    const std::string made = "/tmp/zyr_bench_resize_" + std::to_string(getpid()) + ".rgba";
    FILE* file = std::fopen(made.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(Source().data(), 1, Source().size(), file);
    std::fclose(file);
    return made;
  }();
  return path;
}

void SetThroughput(benchmark::State& state) {
  state.counters["MPixel/s"] =
      benchmark::Counter(double(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}

void EngineResize(benchmark::State& state) {
  const uint32_t side = uint32_t(state.range(0));
  std::vector<uint8_t> out(size_t(side) * side * 4);
  for (auto _ : state) {
    zyr::cImage::ResizePixels(Source().data(), kSide, kSide, out.data(), side, side);
    benchmark::DoNotOptimize(out.data());
  }
  SetThroughput(state);
}

void StbResize(benchmark::State& state) {
  const int side = int(state.range(0));
  std::vector<uint8_t> out(size_t(side) * side * 4);
  for (auto _ : state) {
    if (!stbir_resize_uint8_generic(Source().data(), kSide, kSide, 0, out.data(), side, side, 0, 4, 3, 0,
                                    STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr))
      state.SkipWithError("stbir_resize_uint8_generic failed");
    benchmark::DoNotOptimize(out.data());
  }
  SetThroughput(state);
}

void MagickResize(benchmark::State& state) {
  const std::string side = std::to_string(state.range(0));
  const std::string command = "MAGICK_THREAD_LIMIT=1 /usr/bin/convert -size " + std::to_string(kSide) + "x" +
                              std::to_string(kSide) + " -depth 8 'RGBA:" + SourceFile() +
                              "' -filter box -resize " + side + "x" + side + "! RGBA:/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
  }
  SetThroughput(state);
}

// Down to a quarter of the pixels, and up to four times as many.
BENCHMARK(EngineResize)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StbResize)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MagickResize)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
