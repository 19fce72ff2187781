// 2D particles per frame: the update and vertex fill of 100 emitters with 500 live particles each
// and of one emitter with 60,000, against the same quads moved and drawn as sprites through the
// sprite batch of the draw list; all on the tests' recording renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/registries.h"
#include "frame/display.h"
#include "particles/cparticleemitter.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Screen {
  Screen() : renderer(zyr::kRendererOpenGL2, 1080, 1920) {
    zyr::SetDisplayDeviceSize(1080, 1920);
    zyr::SetVirtualResolution(1080, 1920);
    zyr::ZYRShader::InitGlobals(0, 1080, 1920);
    zyr::SetRandomSeed(7);
  }
  ~Screen() {
    zyr::DeleteAllParticles();
    zyr::spriteMgr.ClearAll();
  }
  zyrtest::InstalledRecordingRenderer renderer;
};

// emitters emitters, each with about perEmitter live particles in the steady state.
void Particles(benchmark::State& state) {
  Screen screen;
  const int emitters = int(state.range(0));
  const float perEmitter = float(state.range(1));
  std::vector<zyr::cParticleEmitter*> list;
  for (int i = 0; i < emitters; ++i) {
    const uint32_t id = emitters == 1 ? zyr::CreateParticles(540, 960)
                                      : zyr::CreateParticles(float(zyr::Random() % 1080), float(zyr::Random() % 1920));
    zyr::SetParticlesSize(id, 4);
    zyr::SetParticlesDirection(id, 0, 2);  // slow enough for the 60,000 to stay on screen
    zyr::SetParticlesLife(id, perEmitter / 500);
    zyr::SetParticlesFrequency(id, 500);
    zyr::AddParticlesColorKeyFrame(id, 0, 255, 128, 0, 255);
    zyr::AddParticlesColorKeyFrame(id, perEmitter / 500, 255, 0, 0, 0);
    list.push_back(zyr::particleEmitterRegistry.GetItem(id));
    for (float age = 0; age < perEmitter / 500; age += kFrame) list.back()->Update(kFrame);  // the steady state
  }
  zyr::cParticleEmitter::quadsDrawn = 0;
  for (auto _ : state) {
    for (zyr::cParticleEmitter* emitter : list) {
      emitter->Update(kFrame);
      emitter->Draw();
    }
    state.PauseTiming();
    screen.renderer->ClearRecords();
    state.ResumeTiming();
  }
  state.counters["quads"] = double(zyr::cParticleEmitter::quadsDrawn) / double(state.iterations());
}

// The same number of quads as sprites: each moved and faded by hand, then the draw list's batch.
void SpriteQuads(benchmark::State& state) {
  Screen screen;
  const int count = int(state.range(0) * state.range(1));
  struct Moving {
    std::unique_ptr<zyr::cSprite> sprite;
    float x, y, vx, vy, age;
  };
  std::vector<Moving> quads;
  for (int i = 0; i < count; ++i) {
    Moving m{std::make_unique<zyr::cSprite>(), float(zyr::Random() % 1080),    float(zyr::Random() % 1920),
             float(zyr::Random() % 20) - 10,   float(zyr::Random() % 20) - 10, 0};
    m.sprite->SetSize(4, 4);
    zyr::spriteMgr.AddSprite(m.sprite.get());
    quads.push_back(std::move(m));
  }
  for (auto _ : state) {
    for (Moving& m : quads) {
      m.age += kFrame;
      m.x += kFrame * m.vx;
      m.y += kFrame * m.vy;
      m.sprite->SetPositionByOffset(m.x, m.y);
      m.sprite->SetColorF(1, 0.5f - m.age * 0.001f, 0, 1);
    }
    zyr::spriteMgr.DrawAll(0, 0);
    state.PauseTiming();
    screen.renderer->ClearRecords();
    state.ResumeTiming();
  }
  zyr::spriteMgr.ClearAll();
}

BENCHMARK(Particles)
    ->Args({100, 500})
    ->Args({1, 60000})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SpriteQuads)
    ->Args({100, 500})
    ->Args({1, 60000})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
