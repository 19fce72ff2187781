// QR encoding time: a full version-40 symbol (every mask placed and scored), and a small one.
#include "images/qrencoder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void Encode(benchmark::State& state, const std::string& text, int level, int version) {
  static uint8_t bitmap[zyr::kQRBitmapBytes];
  for (auto _ : state) {
    benchmark::DoNotOptimize(zyr::QREncodeString(level, version, text.data(), int(text.size()), bitmap));
    benchmark::ClobberMemory();
  }
}

void BM_QREncode_Version40Full(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 2953; ++i) text += char('a' + i * 7 % 26);
  Encode(state, text, 0, 40);
}
BENCHMARK(BM_QREncode_Version40Full)->Unit(benchmark::kMillisecond);

void BM_QREncode_Version1(benchmark::State& state) { Encode(state, "HELLO WORLD", 1, 0); }
BENCHMARK(BM_QREncode_Version1)->Unit(benchmark::kMicrosecond);

}  // namespace
