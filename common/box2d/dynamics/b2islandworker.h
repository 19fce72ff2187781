// The worker threads that solve the islands of a step beside the calling thread, and the job queue
// they share with it. One set per process: there is only ever one world.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <winapi/winapi_kernel.h>

#include "box2d/b2_math.h"
#include "box2d/b2_time_step.h"
#include "core/zyrthread.h"

class b2Island;
class b2ThreadSignal;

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

// Solves and destroys the job's islands.
void b2SolveIslandJob(const b2IslandJob& job);

// The calling thread's side of a step's islands while the search finds them (b2islandjobs.cpp).
struct b2IslandHandOut {
  b2IslandHandOut(b2Island** islands, int32 lanes, int32 lastStepWork);
  b2Island** islands;  // every island found so far
  int32 jobWork;       // a run with this much work is worth a job of its own
  int32 expectedJobs;  // had this step the last one's work
  int32 work = 0;      // of every island found so far
  int32 runFirst = 0;  // the run not yet queued: runFirst to the last island found
  int32 runWork = 0;
  int32 jobs = 0;      // queued
  int32 spinning = 0;  // workers spinning at the first job
  int32 woken = 0;
};

// How long a lane that runs out of work looks for more before it sleeps: the next step's jobs, or
// a worker's last job, often come sooner than a wake would.
inline constexpr int32 b2_laneSpinMicroseconds = 100;

// LIFO list of queued jobs. Changed only under the world's queue lock; lanes test it for emptiness
// without the lock while they spin or wait, hence atomic.
extern std::atomic<b2IslandJob*> g_islandQueue;
// Workers currently holding a job; under the queue lock. The calling thread is not counted.
extern int32 g_iActive;
// Set under the queue lock once no worker holds a job and the queue is empty (by the last worker
// also under the done signal's lock), cleared by each push; the calling thread reads it while it
// spins and under the done signal's lock.
extern std::atomic<bool> g_allIslandsDone;
// Workers looking for jobs without waiting: they need no wake. A worker stops counting itself
// before it tests the queue a last time, and the calling thread reads the count after it queued a
// job, so one of the two sees the other.
extern std::atomic<int32> g_spinningWorkers;
// Wakes that the calling thread left to the worker it woke.
extern std::atomic<int32> g_wakesPassedOn;

// Under the queue lock: takes the head job, or none.
b2IslandJob* b2PopIslandJob();

// Polls done() until it holds (true) or the spin time is over (false). Between polls the processor
// goes to any other thread that is ready to run on it.
template <class Done>
bool b2SpinUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(b2_laneSpinMicroseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::yield();
  }
  return true;
}

class IslandWorkerThread : public zyr::ZYRThread {
 public:
  IslandWorkerThread(b2ThreadSignal* startSignal, b2ThreadSignal* doneSignal, winapi::CRITICAL_SECTION* queueLock)
      : m_startSignal(startSignal), m_doneSignal(doneSignal), m_queueLock(queueLock) {}
  ~IslandWorkerThread() override = default;

  // False when the system refused the thread.
  bool HasThread() const { return threadHandle != nullptr; }

 protected:
  uint32_t Run() override;

 private:
  void SolveJobs();
  b2IslandJob* TakeNextJob();
  bool SpinForJob();

  b2ThreadSignal* m_startSignal;
  b2ThreadSignal* m_doneSignal;
  winapi::CRITICAL_SECTION* m_queueLock;
};
