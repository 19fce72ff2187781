// The shadow pass over 1,000 casters in each mode, with and without depth clamp, on the tests'
// recording renderer: draws per caster, and the pass's time against the main 3D pass of the same
// scene (medians of the iterations; the ratio per map divides by the maps drawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/registries.h"
#include "scene3d/ccamera.h"
#include "scene3d/cobject3d.h"
#include "scene3d/scenereset.h"
#include "scene3d/shadowsettings.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace {

constexpr int kCasters = 1000;

double Median(std::vector<double>& values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

template <class Run>
double Seconds(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ShadowPass(benchmark::State& state) {
  const int mode = int(state.range(0));
  const bool clamp = state.range(1) != 0;
  zyrtest::InstalledRecordingRenderer renderer;
  renderer->supportsDepthClamp = clamp;
  zyr::CreateStartupCamera();
  zyr::ResetSceneSettings();
  zyr::SetShadowMappingMode(mode);
  zyr::SetShadowRange(200);
  // A 40 x 25 field of boxes in front of camera 1, all casting.
  for (int i = 0; i < kCasters; ++i) {
    const uint32_t id = zyr::CreateObjectBox(1, 1, 1);
    zyr::SetObjectPosition(id, float(i % 40 - 20) * 3, 0.5f, float(i / 40) * 4);
    zyr::GetObjectPtr(id)->flags |= zyr::cObject3D::kCastsShadows;
  }
  zyr::RenderShadowMap();  // shaders, pipelines and maps made once
  zyr::Render3D();

  std::vector<double> shadow, main;
  int draws = 0;
  for (auto _ : state) {
    renderer->ClearRecords();
    shadow.push_back(Seconds([] { zyr::RenderShadowMap(); }));
    draws = renderer->Count("DrawVertices");
    renderer->ClearRecords();
    main.push_back(Seconds([] { zyr::Render3D(); }));
  }
  const double shadowMedian = Median(shadow), mainMedian = Median(main);
  const int maps = mode == 3 ? 4 : 1;
  state.counters["draws_per_caster"] = double(draws) / kCasters;
  state.counters["shadow_us"] = shadowMedian * 1e6;
  state.counters["main_us"] = mainMedian * 1e6;
  state.counters["ratio"] = shadowMedian / mainMedian;
  state.counters["ratio_per_map"] = shadowMedian / mainMedian / maps;

  zyr::DeleteAllObjects();
  zyr::DeleteShadowMaps();
  zyr::shadowSettings = {};
  zyr::DeleteAllCameras();
}
BENCHMARK(BM_ShadowPass)
    ->ArgNames({"mode", "clamp"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);

}  // namespace
