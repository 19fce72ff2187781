// The worker threads that solve the islands of a step, and the job queue they share with the
// world's main thread. One set per process: there is only ever one world.
#pragma once

#include <atomic>

#include <winapi/winapi_kernel.h>

#include "box2d/b2_math.h"
#include "box2d/b2_time_step.h"
#include "core/zyrthread.h"

class b2Island;
class b2ThreadSignal;

struct b2IslandJob {
  b2IslandJob* next;
  b2Island* island;
  b2TimeStep step;
  b2Vec2 gravity;
  bool allowSleep;
};

// LIFO list of queued islands. Changed only under the world's queue lock; a worker may test it for
// emptiness under the start signal's lock, hence atomic.
extern std::atomic<b2IslandJob*> g_islandQueue;
// Workers currently holding a job; under the queue lock.
extern int32 g_iActive;
// Set by the last worker to run out of jobs (under the queue lock and the done signal's lock),
// cleared by each push; read by the main thread under the done signal's lock.
extern bool g_allIslandsDone;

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
  b2IslandJob* TakeNextJob();

  b2ThreadSignal* m_startSignal;
  b2ThreadSignal* m_doneSignal;
  winapi::CRITICAL_SECTION* m_queueLock;
};
