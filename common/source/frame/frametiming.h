// The engine clock and the timing of frames, shared by start-up, the frame and the platform side.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "zyr.h"

namespace zyr {

struct EngineClock {
  int64_t counterStart = 0;  // performance counter at the last restart
  bool started = false;      // restarted at least once
  int64_t frequency = 1;
  double now = 0;             // seconds since the restart, at the last refresh
  uint32_t milliseconds = 0;  // the same in whole milliseconds
};
extern EngineClock engineClock;

// Refreshes now and milliseconds from the performance counter.
void PlatformUpdateTime();
// Restarts the clock at 0.
void PlatformResetTimer();
// Seconds of the performance counter without the restart offset.
double PlatformGetRawTime();

// The statistics of the last frame.
struct FrameStatistics {
  float updateTime = 0;
  float drawing2DTime = 0;
  float drawing3DTime = 0;
  float presentTime = 0;
  uint32_t verticesDrawn = 0;
  uint32_t polygonsDrawn = 0;
};
extern FrameStatistics frameStatistics;

// The step that an update advances everything by: the time step, or the last frame time for 0.
float UpdateStep(float timeStep);

// A host program that owns the OpenGL context presents each frame itself: Swap then calls its
// swap function (with its argument) instead of the renderer's, and presents nothing without one.
void SetExternalPresent(bool external, HostSwapFunction swap, void* argument);

// True after SetVSync with a positive interval, until the next SetVSync or SetSyncRate.
bool IsVSyncOn();
// Vsync against the desktop compositor, when composition may have changed (the window moved
// between full screen and windowed): with vsync on, the renderer's interval is 0 while the
// compositor paces the frame, else 1.
void PlatformUpdateVSync();
// The master reset: sync mode 0 with a frame period of 1/60 s, the renderer's vsync left as it
// is; and the update, 2D drawing and present times zeroed (the 3D drawing time stays).
void ResetFramePacing();
void ZeroFrameStatistics();

// The end of engine start-up: the first frame is measured and paced from now, and until it ends
// the frame time and rate read as before any frame. A renderer's own frame during start-up (the
// OpenGL 2 renderer presents once) leaves no trace.
void StartFrameTiming();
// The end of Swap: waits out the frame period unless vsync paces, then measures the frame.
void PaceFrame();
void FinishFrame();

// Pacing sleeps through the platform's Sleep; a hook takes its place while set, so that tests on
// a fixed clock can advance that clock instead. An empty hook restores Sleep.
void PlatformPacingSleep(uint32_t milliseconds);
void SetPacingSleepHook(std::function<void(uint32_t milliseconds)> hook);

// The main window's activation notices.
void PlatformAppPaused();
void PlatformAppResumed();
// Called by no one: only iOS acts here.
void PlatformAppPausing();
// Swap starts every frame with this.
void ClearResumedThisFrame();

}  // namespace zyr
