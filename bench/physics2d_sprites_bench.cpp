// Sprites in the engine's 2D world (bench/physics2d_compare.sh runs it beside unmodified Box2D on
// the same scenes): 1,000 dynamic sprite bodies through the frame (the 2D update steps the world
// and the sprites take their poses from their bodies) with 1 and 8 solver lanes, and a revolute
// chain with welded pairs stepped on one lane.
#include <vector>

#include "frame/display.h"
#include "physics2d/physicsworld2d.h"
#include "physics2d_sprites_scene.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

// Times the engine's sprite physics through its global world. Each iteration builds the world and
// its sprites with the clock paused, runs kFrames steps with it running, then pauses again to
// delete the sprites and afterwards the world, so no state carries over to the next run. The
// recording renderer and display size are set up once, ahead of the loop, because sprites are
// created and updated against them. The second benchmark swaps loose boxes for jointed ones and
// calls the physics step directly instead of the whole 2D update.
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
    zyr::SetPhysicsThreads(int(state.range(0)));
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
SPRITE_BODIES_BENCHMARK(BM_SpriteBodiesFrame)->Arg(1)->Arg(8);  // solver lanes

// Size and position are set before physics is switched on, so the body starts from the final box.
// Mode 1 gives the static anchor, mode 2 a dynamic body.
uint32_t Sprite(float x, float y, float width, float height, int mode) {
  const uint32_t id = zyr::CreateSprite(0);
  zyr::SetSpriteSize(id, width, height);
  zyr::SetSpritePositionByOffset(id, x, y);
  zyr::SetSpritePhysicsOn(id, mode);
  return id;
}

void BM_JointsStep(benchmark::State& state) {
  using namespace spritescene;
  zyrtest::InstalledRecordingRenderer renderer{zyr::kRendererOpenGL2, 1000, 1000};
  zyr::SetDisplayDeviceSize(1000, 1000);
  zyr::ZYRShader::InitGlobals(0, 1000, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    zyr::InitPhysics2D();
    zyr::SetVirtualResolution(int(kJointArea), int(kJointArea));
    zyr::SetPhysicsScale(kScale);
    zyr::SetPhysicsThreads(1);
    uint32_t previous = Sprite(LinkX(0), kChainY, kLinkLength, kLinkThickness, 1);
    for (int i = 1; i <= kLinks; ++i) {
      const uint32_t link = Sprite(LinkX(i), kChainY, kLinkLength, kLinkThickness, 2);
      // The hinge sits on the edge two links share: link 1 is centred at 7.5 and spans 5 to 10, so
      // its hinge with the anchor is at x = 5.
      zyr::CreateRevoluteJoint(previous, link, kLinkLength * float(i), kChainY, 0);
      previous = link;
    }
    for (int i = 0; i < kWeldPairs; ++i) {
      const uint32_t left = Sprite(PairX(i), kPairY, kSize, kSize, 2);
      const uint32_t right = Sprite(PairX(i) + kSize, kPairY, kSize, kSize, 2);
      // The weld is at the middle of the touching sides: pair 0 has centres 15 and 20 and is
      // joined at 17.5.
      zyr::CreateWeldJoint(left, right, PairX(i) + kSize / 2, kPairY, 0);
    }
    state.ResumeTiming();
    // Only stepping is timed; creating the 500 hinges and 200 welds is not.
    for (int frame = 0; frame < kFrames; ++frame) zyr::StepPhysics(kStep);
    state.PauseTiming();
    zyr::DeleteAllSprites();
    zyr::DeletePhysicsWorld2D();
    state.ResumeTiming();
  }
}
SPRITE_BODIES_BENCHMARK(BM_JointsStep);

}  // namespace
