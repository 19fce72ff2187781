// The queue of a world's island jobs and what the world's lanes know of it. Each world has its
// own, with its own lock and signals: the workers of one world never see another's jobs.
#pragma once

#include <atomic>

#include <winapi/winapi_kernel.h>

#include "box2d/b2_math.h"
#include "box2d/b2_time_step.h"
#include "dynamics/b2threadsignal.h"

class b2Island;

// A run of islands of one step, taken from the queue as one: small islands go out together, so a
// lane takes the queue lock once for many of them.
struct b2IslandJob {
  b2IslandJob* next;
  b2Island** islands;
  int32 islandCount;
  b2TimeStep step;
  b2Vec2 gravity;
  bool allowSleep;
};

struct b2IslandQueue {
  b2IslandQueue() { winapi::InitializeCriticalSectionAndSpinCount(&lock, 4000); }
  ~b2IslandQueue() { winapi::DeleteCriticalSection(&lock); }
  b2IslandQueue(const b2IslandQueue&) = delete;
  b2IslandQueue& operator=(const b2IslandQueue&) = delete;

  // Under the lock: takes the head job, or none.
  b2IslandJob* Pop() {
    b2IslandJob* job = head.load(std::memory_order_relaxed);
    if (job) head.store(job->next, std::memory_order_relaxed);
    return job;
  }

  winapi::CRITICAL_SECTION lock;
  // Wakes workers for jobs (and for their stop).
  b2ThreadSignal startSignal;
  // Tells the calling thread that the workers are through.
  b2ThreadSignal doneSignal;
  // LIFO list of queued jobs. Changed only under the lock; lanes test it for emptiness without
  // the lock while they spin or wait, hence atomic.
  std::atomic<b2IslandJob*> head{nullptr};
  // Workers currently holding a job; under the lock. The calling thread is not counted.
  int32 active = 0;
  // Set under the lock once no worker holds a job and the queue is empty (by the last worker also
  // under the done signal's lock), cleared by each push; the calling thread reads it while it
  // spins and under the done signal's lock.
  std::atomic<bool> allDone{true};
  // Workers looking for jobs without waiting: they need no wake. A worker stops counting itself
  // before it tests the queue a last time, and the calling thread reads the count after it queued
  // a job, so one of the two sees the other.
  std::atomic<int32> spinningWorkers{0};
  // Wakes that the calling thread left to the worker it woke.
  std::atomic<int32> wakesPassedOn{0};
};
