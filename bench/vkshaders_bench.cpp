// Time to convert every built-in shader pair to GLSL 4.50 and compile both stages to SPIR-V,
// as the Vulkan renderer does at start-up; and the conversion alone.
#include <benchmark/benchmark.h>

#include "builtin_texts.h"
#include "vulkan/glslparser.h"
#include "vulkan/vulkanshaders_compile.h"
#include "core/zyrstring.h"

namespace {

// Converts each pair in turn into the same two strings, so a result lasts only until the next
// pair.
void ConvertAll() {
  zyr::ZYRString vertex, pixel;
  for (size_t i = 0; i < zyrtest::kBuiltInCount; ++i) {
    const zyrtest::BuiltIn& shader = zyrtest::kBuiltIns[i];
    zyr::ConvertToGLSL450(shader.vertex.c_str(), shader.pixel, vertex, pixel, shader.name, shader.name);
    // Marks the text as used, so that the compiler cannot drop the work that made it.
    benchmark::DoNotOptimize(vertex.GetStr());
  }
}

void BM_ConvertBuiltIns(benchmark::State& state) {
  for (auto _ : state) ConvertAll();
  // Counts shader pairs, not passes over the table, so the rate reads as pairs per second.
  state.SetItemsProcessed(state.iterations() * int64_t(zyrtest::kBuiltInCount));
}
BENCHMARK(BM_ConvertBuiltIns);

// The first failure ends the benchmark with an error, so no time is reported for a partial pass.
void BM_ConvertAndCompileBuiltIns(benchmark::State& state) {
  for (auto _ : state) {
    zyr::ZYRString vertex, pixel;
    for (size_t i = 0; i < zyrtest::kBuiltInCount; ++i) {
      const zyrtest::BuiltIn& shader = zyrtest::kBuiltIns[i];
      if (!zyr::ConvertToGLSL450(shader.vertex.c_str(), shader.pixel, vertex, pixel, shader.name, shader.name)) {
        state.SkipWithError("conversion failed");
        return;
      }
      // Pairs each stage number with the address of its text, which spares copying the strings.
      for (const auto& [stage, text] : {std::pair{0, &vertex}, std::pair{4, &pixel}}) {
        // A shader with an empty pixel source has only its vertex stage compiled.
        if (stage == 4 && !*shader.pixel) continue;
        uint32_t* words = nullptr;
        uint32_t count = 0;
        if (!zyr::CompileGLSLToSPIRV(stage, text->GetStr(), words, count, nullptr)) {
          state.SkipWithError("compilation failed");
          return;
        }
        // The caller owns the words, so their release is part of the measured time.
        delete[] words;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(zyrtest::kBuiltInCount));
}
BENCHMARK(BM_ConvertAndCompileBuiltIns)->Unit(benchmark::kMillisecond);

}  // namespace
