// Base class of every engine object that works in the background.
#pragma once

#include <atomic>
#include <cstdint>

#include <winapi/winapi_types.h>

namespace zyr {

// True on the thread that loaded the program.
bool IsMainThread();

// A derived class overrides Run with its loop, which polls `stopRequested` and waits with
// SleepSafe; Stop (and the destructor) wake that wait at once. The destructor joins.
class ZYRThread {
 public:
  ZYRThread();
  virtual ~ZYRThread();
  ZYRThread(const ZYRThread&) = delete;
  ZYRThread& operator=(const ZYRThread&) = delete;

  virtual void Start();
  virtual void Stop();

  // 0 when woken by Stop or the destructor, 258 when the time ran out; INFINITE waits until woken.
  uint32_t SleepSafe(uint32_t milliseconds);
  uint32_t Join();

  bool IsRunning() const { return running.load(); }
  bool IsStopRequested() const { return stopRequested.load(); }

 protected:
  virtual uint32_t Run() = 0;

  winapi::HANDLE threadHandle = nullptr;
  uint32_t threadID = 0;
  // Written by the owner and by the thread itself, hence atomic.
  std::atomic<uint8_t> running{0};
  std::atomic<uint8_t> stopRequested{0};
  winapi::HANDLE wakeEvent = nullptr;

 private:
  static unsigned EntryPoint(void* thread);
  void PlatformInit();
  void PlatformStart();
  void PlatformStop();
  void PlatformTerminate();
  void PlatformCleanUp();
};

}  // namespace zyr
