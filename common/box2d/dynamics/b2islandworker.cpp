#include "dynamics/b2islandworker.h"

#include "box2d/b2_time_step.h"
#include "dynamics/b2island.h"
#include "dynamics/b2threadsignal.h"

std::atomic<b2IslandJob*> g_islandQueue{nullptr};
int32 g_iActive = 0;
std::atomic<bool> g_allIslandsDone{true};
std::atomic<int32> g_spinningWorkers{0};
std::atomic<int32> g_wakesPassedOn{0};

void b2SolveIslandJob(const b2IslandJob& job) {
  b2Profile profile;
  for (int32 i = 0; i < job.islandCount; ++i) {
    job.islands[i]->Solve(&profile, job.step, job.gravity, job.allowSleep);
    job.islands[i]->~b2Island();
  }
}

b2IslandJob* b2PopIslandJob() {
  b2IslandJob* job = g_islandQueue.load(std::memory_order_relaxed);
  if (job) g_islandQueue.store(job->next, std::memory_order_relaxed);
  return job;
}

uint32_t IslandWorkerThread::Run() {
  while (!IsStopRequested()) {
    m_startSignal->Lock();
    while (g_islandQueue.load(std::memory_order_relaxed) == nullptr && !IsStopRequested()) m_startSignal->Wait();
    m_startSignal->Wake(g_wakesPassedOn.exchange(0));
    m_startSignal->Unlock();
    if (IsStopRequested()) return 0;
    do {
      SolveJobs();
    } while (SpinForJob());
  }
  return 0;
}

void IslandWorkerThread::SolveJobs() {
  winapi::EnterCriticalSection(m_queueLock);
  b2IslandJob* job = b2PopIslandJob();
  if (job) ++g_iActive;
  winapi::LeaveCriticalSection(m_queueLock);
  while (job) {
    b2SolveIslandJob(*job);
    job = TakeNextJob();
  }
}

// The next job, or none; the worker that finds the queue empty last tells the calling thread.
b2IslandJob* IslandWorkerThread::TakeNextJob() {
  winapi::EnterCriticalSection(m_queueLock);
  b2IslandJob* job = b2PopIslandJob();
  if (!job) {
    --g_iActive;
    b2Assert(g_iActive >= 0);
    if (g_iActive == 0) {
      m_doneSignal->Lock();
      g_allIslandsDone.store(true, std::memory_order_release);
      m_doneSignal->Broadcast();
      m_doneSignal->Unlock();
    }
  }
  winapi::LeaveCriticalSection(m_queueLock);
  return job;
}

bool IslandWorkerThread::SpinForJob() {
  ++g_spinningWorkers;
  b2SpinUntil([&] { return g_islandQueue.load(std::memory_order_relaxed) != nullptr || IsStopRequested(); });
  --g_spinningWorkers;
  return g_islandQueue.load() != nullptr && !IsStopRequested();
}
