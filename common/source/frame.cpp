// One frame of the engine: Update, Render and Swap.
#include <cmath>

#include "cimage.h"
#include "csprite.h"
#include "cspritemgr.h"
#include "cvirtualcontrols.h"
#include "display.h"
#include "frametiming.h"
#include "input.h"
#include "platformhooks.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {
namespace {

void Present(Renderer& renderer) {
  const double start = PlatformGetRawTime();
  renderer.Swap();
  PlatformAfterPresent();
  // ClearScreen clears whatever target is current, so it is skipped while an image is being drawn
  // to, or the image's content would be lost.
  if (!GetDisplayState().renderingToImage) ClearScreen();
  frameStatistics.presentTime = float(PlatformGetRawTime() - start);
}

}  // namespace

// The step of 0 makes Update2D fall back on the measured frame time.
void Sync() {
  Update(0);
  Render();
  Swap();
}

void Update(float timeStep) {
  if (!GetRenderer()) return;
  // The clock moves first, so that both shader constants below are taken from the same, current
  // time.
  PlatformUpdateTime();
  const float now = float(engineClock.now);
  engineConstants.time.SetFloat(now);
  engineConstants.sinTime.SetFloat(std::sin(now));
  cImage::UpdateAnimatedImages();
  Update2D(timeStep);
}

void Update2D(float timeStep) {
  if (!GetRenderer()) return;
  // A step of 0 cannot be used to freeze the sprites: it is replaced by GetFrameTime(), while 0.02
  // is passed on as given.
  spriteMgr.UpdateAll(timeStep != 0 ? timeStep : GetFrameTime());
}

void Render() {
  if (!GetRenderer()) return;
  Render2DBack();
  Render3D();
  Render2DFront();
}

void Render2DBack() {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  cSprite::pixelsDrawn = 0;
  spriteMgr.DrawAll(global3DDepth, 2);
  // Assigned here and added to in Render2DFront, so the back pass has to run first for the sum to
  // cover one frame.
  frameStatistics.drawing2DTime = float(PlatformGetRawTime() - start);
}

void Render3D() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  PlatformPrepare3D();
  const double start = PlatformGetRawTime();
  renderer->verticesDrawn = 0;
  renderer->polygonsDrawn = 0;
  frameStatistics.verticesDrawn = renderer->verticesDrawn;
  frameStatistics.polygonsDrawn = renderer->polygonsDrawn;
  frameStatistics.drawing3DTime = float(PlatformGetRawTime() - start);
}

void Render2DFront() {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  spriteMgr.DrawAll(global3DDepth, 1);
  DrawVirtualControls();
  DrawAllLines();
  frameStatistics.drawing2DTime += float(PlatformGetRawTime() - start);
}

uint32_t GetSpritesDrawn() { return cSprite::pixelsDrawn; }

void Swap() {
  // Cleared at the start of the swap, so a resume noted after this point stays readable until the
  // next Swap.
  ClearResumedThisFrame();
  UpdateInput();
  PlatformUpdateTime();
  PlatformExpireLocalNotifications();
  PlatformFrameHook();
  // Only presenting depends on a renderer; input, time and pacing go on without one.
  if (Renderer* renderer = GetRenderer()) Present(*renderer);
  PaceFrame();
  FinishFrame();
}

}  // namespace zyr
