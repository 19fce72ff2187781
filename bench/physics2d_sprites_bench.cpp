// 1,000 dynamic sprite bodies through the engine's frame: the 2D update steps the world and the
// sprites take their poses from their bodies (bench/physics2d_compare.sh runs it beside unmodified
// Box2D stepping the same bodies).
#include <vector>

#include "frame/display.h"
#include "physics2d/physicsworld2d.h"
#include "physics2d_sprites_scene.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

void BM_SpriteBodiesFrame(benchmark::State& state) {
  using namespace spritescene;
  zyrtest::InstalledRecordingRenderer renderer{zyr::kRendererOpenGL2, 1000, 1000};
  zyr::SetDisplayDeviceSize(1000, 1000);
  zyr::ZYRShader::InitGlobals(0, 1000, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    zyr::InitPhysics2D();
    zyr::SetVirtualResolution(int(kArea), int(kArea));
    zyr::SetPhysicsScale(kScale);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const uint32_t id = zyr::CreateSprite(0);
      zyr::SetSpriteSize(id, kSize, kSize);
      zyr::SetSpritePositionByOffset(id, BoxX(i), BoxY(i));
      zyr::SetSpritePhysicsOn(id, 2);
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) zyr::Update2D(kStep);
    state.PauseTiming();
    zyr::DeleteAllSprites();
    zyr::DeletePhysicsWorld2D();
    state.ResumeTiming();
  }
}
SPRITE_BODIES_BENCHMARK(BM_SpriteBodiesFrame);

}  // namespace
