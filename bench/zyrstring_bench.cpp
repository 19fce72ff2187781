// Reading a non-ASCII ZYRString character by character through CharAt: sequential access should
// stay cheap while the cached position fits in 16 bits.
#include "core/zyrstring.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_CharAtWalk(benchmark::State& state) {
  const uint32_t chars = uint32_t(state.range(0));
  std::string text;
  for (uint32_t i = 0; i < chars; ++i) text += i % 2 ? "\xC3\xA9" : "\xE2\x82\xAC";
  zyr::ZYRString s(text.c_str());
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < chars; ++i) sum += s.CharAt(i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * chars);
}
BENCHMARK(BM_CharAtWalk)->Arg(1000)->Arg(20000)->Arg(70000);

}  // namespace
