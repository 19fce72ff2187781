// The main thread's per-frame sprite work of the bunnymark without GL: N sprites of one 4 x 4
// image, each moved a step a frame by zyr::SetSpritePosition, then the draw list's update and its
// passes behind and in front of the 3D scene. The renderer is the tests' recorder without the
// vertex copies it keeps of every draw, which belong to the renderer's upload, not to the draw
// list; the moves of the program itself run untimed.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

#include "core/registries.h"
#include "frame/display.h"
#include "images/cimage.h"
#include "sprites/cspritemgr.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

constexpr float kWidth = 540, kHeight = 960, kSize = 4;

// Sprites bouncing inside the virtual area, one step of at most 4 units an axis a frame.
struct Bounce {
  std::vector<float> x, y, vx, vy;
  void Add() {
    x.push_back(float(zyr::Random(0, int(kWidth - kSize))));
    y.push_back(float(zyr::Random(0, int(kHeight - kSize))));
    vx.push_back(float(zyr::Random(0, 800)) / 100 - 4);
    vy.push_back(float(zyr::Random(0, 800)) / 100 - 4);
  }
  void Step() {
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] += vx[i], y[i] += vy[i];
      if (x[i] < 0 || x[i] > kWidth - kSize) vx[i] = -vx[i], x[i] += 2 * vx[i];
      if (y[i] < 0 || y[i] > kHeight - kSize) vy[i] = -vy[i], y[i] += 2 * vy[i];
    }
  }
};

// The recorder, taking the vertices of a batch and its draw without copying them.
class NoUploadRenderer : public zyrtest::RecordingRenderer {
 public:
  NoUploadRenderer() : RecordingRenderer(zyr::kRendererOpenGL2) {}
  int SetVertices(zyr::RendererVertices*, const void*, uint32_t) override { return 0; }
  int DrawVertices(void*, zyr::RendererVertices*, int32_t) override { return 0; }
};

zyr::Renderer* MakeNoUploadRenderer() { return new NoUploadRenderer; }

void Frame(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer installed(MakeNoUploadRenderer, 540, 960);
  zyr::SetDisplayDeviceSize(540, 960);
  zyr::SetVirtualResolution(540, 960);
  zyr::ZYRShader::InitGlobals(0, 540, 960);
  std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  zyr::cImage image;
  image.LoadFromData(4, 4, pixels.data(), 0);
  image.SetID(1);
  zyr::imageRegistry.AddItem(&image, 1);
  zyr::SetRandomSeed(7);
  Bounce bounce;
  std::vector<uint32_t> ids;
  for (int i = 0; i < state.range(0); ++i) {
    ids.push_back(zyr::CreateSprite(1));
    zyr::SetSpriteSize(ids.back(), kSize, kSize);
    bounce.Add();
  }
  mallopt(M_MXFAST, 0);  // the recorder's frees merge in the untimed pause, as in the draw list bench
  for (auto _ : state) {
    for (size_t i = 0; i < ids.size(); ++i) zyr::SetSpritePosition(ids[i], bounce.x[i], bounce.y[i]);
    zyr::spriteMgr.UpdateAll(1.0f / 60);
    zyr::spriteMgr.DrawAll(zyr::global3DDepth, 2);
    zyr::spriteMgr.DrawAll(zyr::global3DDepth, 1);
    state.PauseTiming();
    installed->ClearRecords();
    bounce.Step();
    state.ResumeTiming();
  }
  zyr::DeleteAllSprites();
  zyr::imageRegistry.ClearAll();
  zyr::spriteMgr.ClearAll();
}

BENCHMARK(Frame)->Arg(50000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
