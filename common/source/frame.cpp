// One frame of the engine: Update, Render and Swap.
#include <cmath>

#include "cimage.h"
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
  if (!GetDisplayState().renderingToImage) ClearScreen();
  frameStatistics.presentTime = float(PlatformGetRawTime() - start);
}

}  // namespace

void Sync() {
  Update(0);
  Render();
  Swap();
}

void Update(float) {
  if (!GetRenderer()) return;
  PlatformUpdateTime();
  const float now = float(engineClock.now);
  engineConstants.time.SetFloat(now);
  engineConstants.sinTime.SetFloat(std::sin(now));
  cImage::UpdateAnimatedImages();
}

void Render() {
  if (!GetRenderer()) return;
  Render3D();
  Render2DFront();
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
  DrawVirtualControls();
  DrawAllLines();
  frameStatistics.drawing2DTime = float(PlatformGetRawTime() - start);
}

void Swap() {
  ClearResumedThisFrame();
  UpdateInput();
  PlatformUpdateTime();
  PlatformExpireLocalNotifications();
  PlatformFrameHook();
  if (Renderer* renderer = GetRenderer()) Present(*renderer);
  PaceFrame();
  FinishFrame();
}

}  // namespace zyr
