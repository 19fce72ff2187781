#include "dynamics/b2islandworker.h"

#include "box2d/b2_time_step.h"
#include "dynamics/b2island.h"
#include "dynamics/b2threadsignal.h"

std::atomic<b2IslandJob*> g_islandQueue{nullptr};
int32 g_iActive = 0;
bool g_allIslandsDone = true;

// Under the queue lock.
static b2IslandJob* PopJob() {
  b2IslandJob* job = g_islandQueue.load(std::memory_order_relaxed);
  if (job) g_islandQueue.store(job->next, std::memory_order_relaxed);
  return job;
}

uint32_t IslandWorkerThread::Run() {
  while (!IsStopRequested()) {
    m_startSignal->Lock();
    while (g_islandQueue.load(std::memory_order_relaxed) == nullptr && !IsStopRequested()) m_startSignal->Wait();
    m_startSignal->Unlock();
    if (IsStopRequested()) return 0;

    winapi::EnterCriticalSection(m_queueLock);
    b2IslandJob* job = PopJob();
    if (job) ++g_iActive;
    winapi::LeaveCriticalSection(m_queueLock);

    while (job) {
      b2Profile profile;
      job->island->Solve(&profile, job->step, job->gravity, job->allowSleep);
      job->island->~b2Island();
      job = TakeNextJob();
    }
  }
  return 0;
}

// The next job, or none; the worker that finds the queue empty last tells the main thread.
b2IslandJob* IslandWorkerThread::TakeNextJob() {
  winapi::EnterCriticalSection(m_queueLock);
  b2IslandJob* job = PopJob();
  if (!job) {
    --g_iActive;
    b2Assert(g_iActive >= 0);
    if (g_iActive == 0) {
      m_doneSignal->Lock();
      g_allIslandsDone = true;
      m_doneSignal->Broadcast();
      m_doneSignal->Unlock();
    }
  }
  winapi::LeaveCriticalSection(m_queueLock);
  return job;
}
