/*
 * Implements events on the mutex and condition variable of HandleRecord, along with the calls that
 * wait on or close a handle of any kind. Setting an event wakes its waiters, and each checks the
 * signalled flag again under the mutex.
 */
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "kernel/handles.h"

namespace winapi {
namespace {

struct Event final : HandleRecord {
  Event(bool manual, bool initial) : manualReset(manual), signalled(initial) {}

  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex);
    const DWORD result = WaitUntil(lock, milliseconds, [this] { return signalled; });
    // An auto-reset event lets one waiter through: the flag is cleared before the mutex is
    // released, so others woken by the same notify_all go on waiting.
    if (result == WAIT_OBJECT_0 && !manualReset) signalled = false;
    return result;
  }

  void Set(bool on) {
    {
      std::lock_guard lock(mutex);
      signalled = on;
    }
    if (on) changed.notify_all();
  }

  const bool manualReset;
  bool signalled;
};

}  // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR) {
  return new Event(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE event) {
  auto* e = dynamic_cast<Event*>(event);
  // Null and handles of other kinds both end here, as dynamic_cast gives null for them.
  if (!e) return FALSE;
  e->Set(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto* e = dynamic_cast<Event*>(event);
  if (!e) return FALSE;
  e->Set(false);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return handle ? handle->Wait(milliseconds) : WAIT_FAILED;
}

BOOL CloseHandle(HANDLE handle) {
  if (!handle) return FALSE;
  // The object lives on while another reference to it is held.
  handle->Release();
  return TRUE;
}

DWORD GetCurrentThreadId() { return DWORD(syscall(SYS_gettid)); }

}  // namespace winapi
