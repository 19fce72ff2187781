// SHA-256 throughput over a 64 MiB buffer.
#include "files/sha2.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_Sha256_64MiB(benchmark::State& state) {
  std::vector<unsigned char> data(size_t(64) << 20);
  uint32_t seed = 12345;
  for (unsigned char& byte : data) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<unsigned char>(seed >> 24);
  }
  unsigned char digest[zyr::SHA256Context::kDigestBytes];
  for (auto _ : state) {
    zyr::SHA256Context context;
    context.Add(data.data(), data.size());
    context.Finish(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Sha256_64MiB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
