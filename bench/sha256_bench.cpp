// SHA-256 throughput over a 64 MiB buffer: the engine with the CPU's SHA instructions where it
// has them, the engine's portable code, and OpenSSL's EVP digest, in the same run.
#include "files/sha2.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace {

const std::vector<unsigned char>& Data() {
  static const std::vector<unsigned char> data = [] {
    std::vector<unsigned char> bytes(size_t(64) << 20);
    uint32_t seed = 12345;
    for (unsigned char& byte : bytes) {
      seed = seed * 1664525u + 1013904223u;
      byte = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
  }();
  return data;
}

void HashWithEngine(benchmark::State& state, zyr::SHA2Code code) {
  const std::vector<unsigned char>& data = Data();
  unsigned char digest[zyr::SHA256Context::kDigestBytes];
  for (auto _ : state) {
    zyr::SHA256Context context(code);
    context.Add(data.data(), data.size());
    context.Finish(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void BM_Sha256_64MiB(benchmark::State& state) { HashWithEngine(state, zyr::SHA2Code::kFastest); }
void BM_Sha256Portable_64MiB(benchmark::State& state) { HashWithEngine(state, zyr::SHA2Code::kPortable); }

void BM_OpenSSLSha256_64MiB(benchmark::State& state) {
  const std::vector<unsigned char>& data = Data();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    if (!EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr))
      state.SkipWithError("EVP_Digest failed");
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// The machine may be shared: run with --benchmark_enable_random_interleaving=true and compare medians.
BENCHMARK(BM_Sha256_64MiB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Sha256Portable_64MiB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenSSLSha256_64MiB)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
