// The clock commands, the frame rate limit with vertical sync, and the frame's time and rate.
#include "frame/frametiming.h"

#include <cmath>

#include "renderer.h"
#include "zyr.h"

namespace zyr {

EngineClock engineClock;
FrameStatistics frameStatistics;

namespace {

constexpr float kStartFrameTime = 0.016f;

struct FrameTiming {
  double frameStart = 0;
  double frameEnd = 0;
  float frameTime = kStartFrameTime;
  float framesPerSecond = 0;
  float framePeriod = 1.0f / 60.0f;  // 0: no limit
  int syncMode = 0;                  // 0 sleep then spin, 1 spin only, 2 vertical sync
} timing;

constexpr float kMaxFrameTime = 0.2f;
// Sleep is too coarse to hit the period: it stops this much early and the rest is spun.
constexpr int kSpinMilliseconds = 3;

double SinceFrameEnd() {
  PlatformUpdateTime();
  return engineClock.now - timing.frameEnd;
}

}  // namespace

float Timer() {
  PlatformUpdateTime();
  return float(engineClock.now);
}

float GetRunTime() { return Timer(); }

int GetSeconds() {
  PlatformUpdateTime();
  return int(std::floor(engineClock.now));
}

uint32_t GetMilliseconds() {
  PlatformUpdateTime();
  return engineClock.milliseconds;
}

// Frame start and end move with the clock's origin, so the running frame keeps its length.
void ResetTimer() {
  timing.frameStart -= engineClock.now;
  timing.frameEnd -= engineClock.now;
  PlatformResetTimer();
}

float GetFrameTime() { return timing.frameTime; }
float ScreenFPS() { return timing.framesPerSecond; }

// This platform has no desktop compositor: the renderer's own swap interval keeps the pace.
void SetVSync(int interval) {
  Renderer* renderer = GetRenderer();
  if (!renderer) return;
  renderer->SetVSync(interval);
  timing.syncMode = interval > 0 ? 2 : 0;
}

void SetSyncRate(float framesPerSecond, int mode) {
  SetVSync(0);
  timing.syncMode = mode != 0 ? 1 : 0;
  timing.framePeriod = framesPerSecond > 0.5f ? 1.0f / framesPerSecond : 0.0f;
}

bool IsVSyncOn() { return timing.syncMode == 2; }

void ResetFramePacing() {
  timing.syncMode = 0;
  timing.framePeriod = 1.0f / 60;
}

void ZeroFrameStatistics() {
  frameStatistics.updateTime = 0;
  frameStatistics.drawing2DTime = 0;
  frameStatistics.presentTime = 0;
}

float UpdateStep(float timeStep) { return timeStep != 0 ? timeStep : timing.frameTime; }

float GetUpdateTime() { return frameStatistics.updateTime; }
float GetDrawing2DTime() { return frameStatistics.drawing2DTime; }
float GetDrawing3DTime() { return frameStatistics.drawing3DTime; }
float GetPresentTime() { return frameStatistics.presentTime; }
uint32_t GetVerticesDrawn() { return frameStatistics.verticesDrawn; }
uint32_t GetPolygonsDrawn() { return frameStatistics.polygonsDrawn; }

void StartFrameTiming() {
  PlatformUpdateTime();
  timing.frameStart = engineClock.now;
  timing.frameEnd = engineClock.now;
  timing.frameTime = kStartFrameTime;
  timing.framesPerSecond = 0;
}

void PaceFrame() {
  if (timing.framePeriod <= 0 || timing.syncMode >= 2) return;
  if (timing.syncMode == 0) {
    const int milliseconds = int(std::floor((timing.framePeriod - SinceFrameEnd()) * 1000.0));
    if (milliseconds > kSpinMilliseconds) PlatformPacingSleep(uint32_t(milliseconds - kSpinMilliseconds));
  }
  while (SinceFrameEnd() < timing.framePeriod) {
  }
}

void FinishFrame() {
  PlatformUpdateTime();
  timing.frameEnd = engineClock.now;
  timing.frameTime = float(engineClock.now - timing.frameStart);
  timing.frameStart = engineClock.now;
  const float rate = timing.frameTime > 0 ? 1.0f / timing.frameTime : 60.0f;
  timing.framesPerSecond = timing.framesPerSecond * 0.95f + rate * 0.05f;
  if (timing.frameTime > kMaxFrameTime) timing.frameTime = kMaxFrameTime;
}

}  // namespace zyr
