/*
 * Runs CRT threads as detached POSIX threads behind waitable handles. _beginthreadex makes a
 * Thread record, starts ThreadMain on it and returns once the new thread has published its ID.
 * When the start routine returns, Finish stores the exit code and wakes the waiters, and
 * ThreadMain gives up its reference.
 */
#include <pthread.h>

#include <winapi/winapi_crt.h>

#include "kernel/handles.h"

namespace winapi {
namespace {

// Held by the handle and by the running thread; signalled when the thread ends.
struct Thread final : HandleRecord {
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex);
    return WaitUntil(lock, milliseconds, [this] { return finished; });
  }

  void Finish(DWORD code) {
    {
      std::lock_guard lock(mutex);
      exitCode = code;
      finished = true;
    }
    changed.notify_all();
  }

  DWORD ExitCode() {
    std::lock_guard lock(mutex);
    return finished ? exitCode : STILL_ACTIVE;
  }

  using HandleRecord::changed;
  using HandleRecord::mutex;

  ThreadStartRoutine start = nullptr;
  DWORD id = 0;
  void* argument = nullptr;
  // Wait goes by this flag and not by the code, so a thread that returns the value of STILL_ACTIVE
  // still ends its waits.
  bool finished = false;
  DWORD exitCode = 0;
};

void* ThreadMain(void* record) {
  auto* thread = static_cast<Thread*>(record);
  {
    std::lock_guard lock(thread->mutex);
    thread->id = GetCurrentThreadId();
  }
  thread->changed.notify_all();
  thread->Finish(thread->start(thread->argument));
  // The record may be destroyed here if the handle is already closed, so nothing touches it
  // afterwards.
  thread->Release();
  return nullptr;
}

}  // namespace

uintptr_t _beginthreadex(void*, unsigned, ThreadStartRoutine start, void* argument, unsigned,
                         unsigned* threadId) {
  auto* thread = new Thread;
  thread->start = start;
  thread->argument = argument;
  thread->AddRef();  // the running thread's reference

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins the thread; waiting goes through the record instead.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t posixThread;
  const int failed = pthread_create(&posixThread, &attributes, ThreadMain, thread);
  pthread_attr_destroy(&attributes);
  if (failed) {
    // Neither the handle nor the thread came into being, so the record is deleted directly,
    // whatever its count.
    delete thread;
    return 0;
  }
  // The thread's ID is the one GetCurrentThreadId gives on it, known once it runs.
  std::unique_lock lock(thread->mutex);
  thread->changed.wait(lock, [thread] { return thread->id != 0; });
  if (threadId) *threadId = thread->id;
  lock.unlock();
  return reinterpret_cast<uintptr_t>(static_cast<HandleRecord*>(thread));
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  auto* thread = dynamic_cast<Thread*>(handle);
  if (!thread || !exitCode) return FALSE;
  *exitCode = thread->ExitCode();
  return TRUE;
}

}  // namespace winapi
