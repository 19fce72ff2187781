// Kernel objects behind HANDLE: reference counted, waitable.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <winapi/winapi_kernel.h>

namespace winapi {

struct HandleRecord {
  virtual ~HandleRecord() = default;
  // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT when the time ran out.
  virtual DWORD Wait(DWORD milliseconds) = 0;

  void AddRef() { refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 protected:
  // Waits until ready() holds; the caller holds `lock` on `mutex`.
  template <typename Ready>
  DWORD WaitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready) {
    if (milliseconds == INFINITE) {
      changed.wait(lock, ready);
      return WAIT_OBJECT_0;
    }
    return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready) ? WAIT_OBJECT_0
                                                                                  : WAIT_TIMEOUT;
  }

  std::mutex mutex;
  std::condition_variable changed;

 private:
  std::atomic<int> refs{1};
};

}  // namespace winapi
