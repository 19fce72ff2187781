// The platform side of the frame: the engine clock on the performance counter, the pacing sleep
// and vsync against the compositor.
#include <utility>

#include "frame/frametiming.h"
#include "renderer.h"
#include "zyr.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {
namespace {

std::function<void(uint32_t)> pacingSleepHook;

int64_t ReadCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

}  // namespace

void PlatformUpdateTime() {
  // A clock read before start-up started it starts now, not at the counter's own origin.
  if (!engineClock.started) PlatformResetTimer();
  const int64_t ticks = ReadCounter() - engineClock.counterStart;
  const int64_t frequency = engineClock.frequency;
  engineClock.now = double(ticks) / double(frequency);
  // Whole seconds and the rest apart, so that the product cannot overflow.
  engineClock.milliseconds = uint32_t(ticks / frequency * 1000 + ticks % frequency * 1000 / frequency);
}

void PlatformResetTimer() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  engineClock.frequency = frequency.QuadPart != 0 ? frequency.QuadPart : 1;
  engineClock.counterStart = ReadCounter();
  engineClock.started = true;
  engineClock.now = 0;
  engineClock.milliseconds = 0;
}

double PlatformGetRawTime() { return double(ReadCounter()) / double(engineClock.frequency); }

void PlatformPacingSleep(uint32_t milliseconds) {
  if (pacingSleepHook) pacingSleepHook(milliseconds);
  else Sleep(milliseconds);
}

void SetPacingSleepHook(std::function<void(uint32_t)> hook) { pacingSleepHook = std::move(hook); }

// This platform has no desktop compositor, so composition is never on: vsync that is on keeps
// the renderer's interval at 1.
void PlatformUpdateVSync() {
  Renderer* renderer = GetRenderer();
  if (renderer && IsVSyncOn()) renderer->SetVSync(1);
}

}  // namespace zyr
