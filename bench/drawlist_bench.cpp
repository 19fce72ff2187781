// The draw list's CPU per frame against the recording renderer, for 1k, 10k and 50k sprites:
// DrawAll over every sprite in three scenes (sub-images of one atlas at one depth: few large
// batches; one image at random depths: a full sort every frame; two images alternating: a draw
// per sprite), and UpdateAll over the atlas scene's still sprites.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "frame/display.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

enum Scene { kOneAtlas, kRandomDepths, kAlternatingImages };

// The sprites of a scene, added to the draw list, and the renderer they draw with.
class SceneSprites {
 public:
  SceneSprites(Scene scene, int count) : renderer_(zyr::kRendererOpenGL2, 1080, 1920) {
    zyr::SetDisplayDeviceSize(1080, 1920);
    zyr::SetVirtualResolution(1080, 1920);
    zyr::ZYRShader::InitGlobals(0, 1080, 1920);
    std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    atlas_.LoadFromData(64, 64, pixels.data(), 0);
    other_.LoadFromData(64, 64, pixels.data(), 0);
    for (int i = 0; i < 16; ++i) {
      atlas_.AddSubImageDef(std::to_string(i).c_str(), float(i % 4 * 16), float(i / 4 * 16), 16, 16);
      regions_.push_back(std::make_unique<zyr::cImage>());
      regions_.back()->LoadSubImage(&atlas_, std::to_string(i).c_str(), true);
    }
    zyr::SetRandomSeed(7);
    for (int i = 0; i < count; ++i) {
      zyr::cImage* image = scene == kOneAtlas ? regions_[size_t(i % 16)].get()
                           : scene == kAlternatingImages && i % 2 ? &other_
                                                                  : &atlas_;
      sprites_.push_back(std::make_unique<zyr::cSprite>(image));
      sprites_.back()->SetSize(20, 20);
      sprites_.back()->SetPosition(float(zyr::Random(0, 1060)), float(zyr::Random(0, 1900)));
      if (scene == kRandomDepths) sprites_.back()->SetDepth(int(zyr::Random(0, 10000)));
      zyr::spriteMgr.AddSprite(sprites_.back().get());
    }
  }
  ~SceneSprites() { zyr::spriteMgr.ClearAll(); }
  zyrtest::RecordingRenderer& Renderer() { return *renderer_; }

 private:
  zyrtest::InstalledRecordingRenderer renderer_;
  zyr::cImage atlas_, other_;
  std::vector<std::unique_ptr<zyr::cImage>> regions_;
  std::vector<std::unique_ptr<zyr::cSprite>> sprites_;
};

void DrawAll(benchmark::State& state, Scene scene) {
  SceneSprites sprites(scene, int(state.range(0)));
  // The recorder frees its records of every draw between iterations; without fast bins glibc
  // merges them there, in the untimed pause, instead of in the next timed pass.
  mallopt(M_MXFAST, 0);
  for (auto _ : state) {
    zyr::spriteMgr.DrawAll(0, 0);
    state.PauseTiming();
    sprites.Renderer().ClearRecords();
    state.ResumeTiming();
  }
  state.counters["batches"] = zyr::GetDrawListBatchCount();
}

void UpdateAll(benchmark::State& state) {
  SceneSprites sprites(kOneAtlas, int(state.range(0)));
  for (auto _ : state) zyr::spriteMgr.UpdateAll(1.0f / 60);
}

void Arguments(benchmark::internal::Benchmark* bench) {
  bench->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(DrawAll, one_atlas, kOneAtlas)->Apply(Arguments);
BENCHMARK_CAPTURE(DrawAll, random_depths, kRandomDepths)->Apply(Arguments);
BENCHMARK_CAPTURE(DrawAll, alternating_images, kAlternatingImages)->Apply(Arguments);
BENCHMARK(UpdateAll)->Apply(Arguments);

}  // namespace
