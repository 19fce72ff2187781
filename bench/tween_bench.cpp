// Tweens per frame: UpdateAllTweens over 10,000 running alpha fades on 1,000 sprites against a
// hand-written loop that computes the same linear curve and calls the same cSprite setter; and
// the cost of DeleteSprite and GetTweenSpritePlaying among many live instances.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/registries.h"
#include "frame/display.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

constexpr float kDuration = 1e9f;  // long enough never to end while timed

struct Scene {
  Scene() : renderer(zyr::kRendererOpenGL2, 1080, 1920) {
    zyr::SetDisplayDeviceSize(1080, 1920);
    zyr::SetVirtualResolution(1080, 1920);
    zyr::ZYRShader::InitGlobals(0, 1080, 1920);
  }
  ~Scene() {
    zyr::DeleteAllTweens();
    zyr::DeleteAllSprites();
    zyr::spriteMgr.ClearAll();
  }
  std::vector<uint32_t> Sprites(int count) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(zyr::CreateSprite(0));
    return ids;
  }
  // instances fades, spread over the sprites in turn.
  uint32_t Fades(const std::vector<uint32_t>& sprites, int instances) {
    const uint32_t tween = zyr::CreateTweenSprite(kDuration);
    zyr::SetTweenSpriteAlpha(tween, 255, 0, zyr::TweenLinear());
    for (int i = 0; i < instances; ++i) zyr::PlayTweenSprite(tween, sprites[size_t(i) % sprites.size()], 0);
    return tween;
  }
  zyrtest::InstalledRecordingRenderer renderer;
};

void UpdateAllTweens(benchmark::State& state) {
  Scene scene;
  scene.Fades(scene.Sprites(1000), 10000);
  for (auto _ : state) zyr::UpdateAllTweens(0.016f);
}

// The same work without the tween system: a time per fade, the linear curve, the rounded
// channel handed to cSprite::SetAlpha.
void HandWrittenLoop(benchmark::State& state) {
  Scene scene;
  struct Fade {
    zyr::cSprite* sprite;
    float time;
  };
  std::vector<Fade> fades;
  const std::vector<uint32_t> sprites = scene.Sprites(1000);
  for (int i = 0; i < 10000; ++i) fades.push_back({zyr::spriteRegistry.GetItem(sprites[size_t(i) % 1000]), 0});
  for (auto _ : state) {
    for (Fade& fade : fades) {
      fade.time += 0.016f;
      if (fade.time < 0) fade.time = 0;
      if (fade.time > kDuration) fade.time = kDuration;
      const float t = fade.time / kDuration;
      fade.sprite->SetAlpha(uint32_t(zyr::Round(255 + (0 - 255) * t)));
    }
    benchmark::ClobberMemory();
  }
}

void DeleteSprites(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<uint32_t> sprites = scene.Sprites(1000);
    scene.Fades(sprites, 10000);
    state.ResumeTiming();
    for (uint32_t sprite : sprites) zyr::DeleteSprite(sprite);
    state.PauseTiming();
    zyr::DeleteAllTweens();
    state.ResumeTiming();
  }
}

void PlayingQueries(benchmark::State& state) {
  Scene scene;
  const std::vector<uint32_t> sprites = scene.Sprites(1000);
  const uint32_t tween = scene.Fades(sprites, 1000);
  for (auto _ : state) {
    int playing = 0;
    for (int i = 0; i < 100; ++i) playing += zyr::GetTweenSpritePlaying(tween, sprites[size_t(i) * 10]);
    benchmark::DoNotOptimize(playing);
  }
}

BENCHMARK(UpdateAllTweens)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(HandWrittenLoop)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(DeleteSprites)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(PlayingQueries)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
