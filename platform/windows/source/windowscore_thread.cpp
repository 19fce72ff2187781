// The platform side of the engine's thread base class.
#include "zyr.h"
#include "core/zyrthread.h"

#include <winapi/winapi.h>
using namespace winapi;

namespace zyr {

void ZYRThread::PlatformInit() {
  wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  threadHandle = nullptr;
}

void ZYRThread::PlatformStart() {
  // A signal left over from an earlier Stop must not cut the new run short.
  ResetEvent(wakeEvent);
  if (threadHandle) CloseHandle(threadHandle);
  unsigned id = 0;
  threadHandle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EntryPoint, this, 0, &id));
  threadID = id;
}

void ZYRThread::PlatformStop() { SetEvent(wakeEvent); }

void ZYRThread::PlatformTerminate() {
  if (threadHandle && running) Warning("Forcing a thread to terminate, this may cause a crash...");
}

void ZYRThread::PlatformCleanUp() {
  CloseHandle(wakeEvent);
  wakeEvent = nullptr;
  if (threadHandle) CloseHandle(threadHandle);
  threadHandle = nullptr;
}

unsigned ZYRThread::EntryPoint(void* object) {
  auto* thread = static_cast<ZYRThread*>(object);
  if (!thread) return 0;
  const uint32_t exitCode = thread->stopRequested ? 0 : thread->Run();
  thread->running = 0;
  return exitCode;
}

uint32_t ZYRThread::SleepSafe(uint32_t milliseconds) { return WaitForSingleObject(wakeEvent, milliseconds); }

uint32_t ZYRThread::Join() { return WaitForSingleObject(threadHandle, INFINITE); }

}  // namespace zyr
