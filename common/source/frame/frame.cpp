// One frame of the engine: Update, Render and Swap.
#include <cmath>

#include "images/cimage.h"
#include "particles/cparticleemitter.h"
#include "physics2d/debugdraw.h"
#include "physics2d/physicsworld2d.h"
#include "sprites/cspritemgr.h"
#include "input/cvirtualcontrols.h"
#include "frame/display.h"
#include "frame/display_internal.h"
#include "frame/frametiming.h"
#include "input/input.h"
#include "scene3d/c3dparticleemitter.h"
#include "scene3d/cobjectmgr.h"
#include "skeleton2d/skeleton2dregistry.h"
#include "core/platformhooks.h"
#include "core/registries.h"
#include "text/ctext.h"
#include "text/printtext.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "input/textinput.h"
#include "zyr.h"
#include "audio/zyrmusicogg.h"

namespace zyr {
namespace {

// Advances, draws and presents one frame, with Sync running Update, Render and Swap in that order.
// The halves of Update and Render can also be called one by one, but in the same order: Update2D
// sets the update time that Update3D adds to, and Render2DBack sets the 2D time that Render2DFront
// adds to. Updating and drawing do nothing without a renderer, whereas Swap still handles input,
// music and pacing. Durations use the raw clock, which a timer reset does not shift.
float SecondsSince(double start) { return float(PlatformGetRawTime() - start); }

struct ExternalPresent {
  bool external = false;
  HostSwapFunction swap = nullptr;
  void* argument = nullptr;
} externalPresent;

void Present(Renderer& renderer) {
  const double start = PlatformGetRawTime();
  if (!externalPresent.external) renderer.Swap();
  else if (externalPresent.swap) externalPresent.swap(externalPresent.argument);
  PlatformAfterPresent();
  // While drawing goes to an image the clear is skipped, so the image keeps its content.
  if (!GetDisplayState().renderingToImage) {
    ClearScreen();
    EditDisplayState().screenCleared = true;
  }
  frameStatistics.presentTime = SecondsSince(start);
}

}  // namespace

void SetExternalPresent(bool external, HostSwapFunction swap, void* argument) {
  externalPresent = {external, swap, argument};
}

void Sync() {
  Update(0);
  Render();
  Swap();
}

void Update(float timeStep) {
  if (!GetRenderer()) return;
  PlatformUpdateTime();
  // One clock reading feeds both constants, so they agree: at 1.5 s the sine is about 0.997.
  const float now = float(engineClock.now);
  engineConstants.time.SetFloat(now);
  engineConstants.sinTime.SetFloat(std::sin(now));
  cImage::UpdateAnimatedImages();
  Update2D(timeStep);
  Update3D(timeStep);
}

void Update2D(float timeStep) {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  // A time step of 0 becomes the last frame time, which FinishFrame caps: after a stall of 1 s
  // everything moves by 0.2 s.
  const float step = UpdateStep(timeStep);
  UpdatePhysics2D(step);  // before the sprites take their places from their bodies
  spriteMgr.UpdateAll(step);
  UpdateAllParticles(step);
  // The registry itself keeps the place of the walk, so an Update that walked it too would disturb
  // this loop.
  for (cText* text = textRegistry.GetFirst(); text; text = textRegistry.GetNext()) text->Update(step);
  UpdateSkeletons2D(step);  // after the sprites, particle emitters and texts
  UpdateAdvert();
  frameStatistics.updateTime = SecondsSince(start);
}

// The 3D objects that advance by the time step come here as their kinds come into the engine.
void Update3D(float timeStep) {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  const float step = UpdateStep(timeStep);
  objectMgr.UpdateAll(step);
  for (c3DParticleEmitter* e = particleEmitter3DRegistry.GetFirst(); e; e = particleEmitter3DRegistry.GetNext())
    e->Update(step);
  frameStatistics.updateTime += SecondsSince(start);
}

void Render() {
  if (!GetRenderer()) return;
  cParticleEmitter::quadsDrawn = 0;
  RenderShadowMap();
  Render2DBack();
  Render3D();
  Render2DFront();
}

void Render2DBack() {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  // Both 2D passes get the same depth; 2 asks for the sprites behind the 3D scene, 1 for those in
  // front.
  spriteMgr.DrawAll(global3DDepth, 2);
  frameStatistics.drawing2DTime = SecondsSince(start);
}

void Render3D() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  PlatformPrepare3D();
  const double start = PlatformGetRawTime();
  // Zeroed after the shadow map and copied before the front 2D pass, so the statistics leave both
  // out.
  renderer->verticesDrawn = 0;
  renderer->polygonsDrawn = 0;
  objectMgr.DrawAll();
  c3DParticleEmitter::quadsDrawn = 0;
  for (c3DParticleEmitter* e = particleEmitter3DRegistry.GetFirst(); e; e = particleEmitter3DRegistry.GetNext())
    e->Draw();
  frameStatistics.verticesDrawn = renderer->verticesDrawn;
  frameStatistics.polygonsDrawn = renderer->polygonsDrawn;
  frameStatistics.drawing3DTime = SecondsSince(start);
}

void Render2DFront() {
  if (!GetRenderer()) return;
  const double start = PlatformGetRawTime();
  spriteMgr.DrawAll(global3DDepth, 1);
  DrawVirtualControls();
  DrawAllLines();
  DrawPrintText();
  DrawAdvert();
  PlatformDrawTextInput();
  DrawPhysicsDebug();
  frameStatistics.drawing2DTime += SecondsSince(start);
}

uint32_t GetSpritesDrawn() { return uint32_t(spriteMgr.GetQuadCount()); }

void Swap() {
  ClearResumedThisFrame();
  UpdateInput();
  PlatformUpdateTime();
  PlatformExpireLocalNotifications();
  ZYRMusicOGG::UpdateAll();
  PlatformFrameHook();
  if (Renderer* renderer = GetRenderer()) Present(*renderer);
  UpdateVideo();
  // The wait comes before the measurement, so the frame time includes it: with a 1/60 s period and
  // 5 ms of work, the next step is still about 16.7 ms.
  PaceFrame();
  FinishFrame();
  if (GetRenderer()) DeviceCameraUpdate();
}

}  // namespace zyr
