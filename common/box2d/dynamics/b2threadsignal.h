// A broadcast-only condition variable: Broadcast wakes exactly the threads that were waiting when
// it began and returns once all of them are awake; a woken thread that comes back to wait is held
// at the release gate until the broadcast has ended. Callers hold Lock() around Wait and Broadcast
// and test their condition again after every Wait.
#pragma once

#include <winapi/winapi_kernel.h>

class b2ThreadSignal {
 public:
  b2ThreadSignal();
  ~b2ThreadSignal();
  b2ThreadSignal(const b2ThreadSignal&) = delete;
  b2ThreadSignal& operator=(const b2ThreadSignal&) = delete;

  void Lock() { winapi::EnterCriticalSection(&m_lock); }
  void Unlock() { winapi::LeaveCriticalSection(&m_lock); }

  void Wait();
  void Broadcast();

 private:
  winapi::HANDLE m_wakeAll;      // manual reset
  winapi::HANDLE m_releaseGate;  // manual reset, open between broadcasts
  winapi::HANDLE m_allWoken;     // manual reset
  winapi::CRITICAL_SECTION m_lock;
  int m_waiterCount = 0;
};
