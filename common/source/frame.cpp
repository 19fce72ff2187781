// One frame of the engine: Update, Render and Swap.
#include <cmath>
#include <cstdio>

#include "cfile.h"
#include "cvirtualcontrols.h"
#include "display.h"
#include "frametiming.h"
#include "input.h"
#include "renderer.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace zyr {
namespace {

// Expired local-notification files are looked for at most this often, seconds.
constexpr double kNotificationCheckPeriod = 5.0;
constexpr int kMaxNotifications = 100;

double notificationCheckTime = -kNotificationCheckPeriod;

void ExpireNotifications() {
  const double sinceCheck = engineClock.now - notificationCheckTime;
  if (sinceCheck > 0 && sinceCheck < kNotificationCheckPeriod) return;
  notificationCheckTime = engineClock.now;
  const int32_t now = GetUnixTime();
  char path[32];
  for (int n = 1; n <= kMaxNotifications; ++n) {
    std::snprintf(path, sizeof(path), "/zyr_notification_%d", n);
    if (!cFile::ExistsWrite(path)) continue;
    cFile file;
    // A file that cannot be read counts as due at time 0.
    const int32_t due = file.OpenToRead(path) ? file.ReadInteger() : 0;
    file.Close();
    if (due < now) DeleteFile(path);
  }
}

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
}

void Render() {
  if (!GetRenderer()) return;
  Render3D();
  Render2DFront();
}

void Render3D() {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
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
  ExpireNotifications();
  if (Renderer* renderer = GetRenderer()) Present(*renderer);
  PaceFrame();
  FinishFrame();
}

}  // namespace zyr
