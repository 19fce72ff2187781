// Decoding a large PNG and JPEG to RGBA: the engine's decoders beside ImageMagick's convert of the
// same files in the same run (convert's figure includes starting the process). Throughput is in
// decoded RGBA bytes per second of wall time; five repetitions, medians reported.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "images/imagecodecs.h"

namespace {

constexpr uint32_t kSide = 2048;
constexpr int64_t kRGBABytes = int64_t(kSide) * kSide * 4;

// A noisy 2048 x 2048 picture in the format of the extension, made once per run.
std::string TestFile(const char* extension) {
  const std::string path = "/tmp/zyr_bench_decode_" + std::to_string(getpid()) + "." + extension;
  if (access(path.c_str(), R_OK) != 0) {
    const std::string make = "convert -size " + std::to_string(kSide) + "x" + std::to_string(kSide) +
                             " -seed 7 plasma:fractal '" + path + "'";
    if (std::system(make.c_str()) != 0) std::abort();
  }
  return path;
}

void EngineDecode(benchmark::State& state, const char* extension) {
  const std::string path = "raw:" + TestFile(extension);
  for (auto _ : state) {
    uint8_t* pixels = nullptr;
    uint32_t width = 0, height = 0;
    if (!zyr::PlatformLoadImage(path.c_str(), &pixels, &width, &height)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels);
    delete[] pixels;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kRGBABytes);
}

void MagickDecode(benchmark::State& state, const char* extension) {
  const std::string command = "convert '" + TestFile(extension) + "' -depth 8 RGBA:/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kRGBABytes);
}

BENCHMARK_CAPTURE(EngineDecode, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(MagickDecode, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(EngineDecode, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(MagickDecode, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
