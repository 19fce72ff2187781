// Handing out the islands of a step. Where sharing cannot pay (one island, or too little work to
// be worth a wake) the calling thread solves them where they are. Otherwise they go out in jobs of
// about equal work; the calling thread wakes only the workers that the jobs need, beyond those
// still spinning from the last step, and solves jobs beside them.
#include <new>

#include "dynamics/b2island.h"
#include "dynamics/b2islandworker.h"
#include "dynamics/b2world.h"

namespace {

// Island work (b2IslandWork) below which one lane finishes sooner than a wake reaches another.
constexpr int32 kMinWorkToShare = 256;
// Jobs per lane, so that lanes that finish early even out islands of unequal cost.
constexpr int32 kJobsPerLane = 4;
// Work of a job at least, so that small islands go out together.
constexpr int32 kMinJobWork = 64;

}  // namespace

void b2World::SolveIslands(b2Island** islands, int32 count, int32 work, const b2TimeStep& step) {
  const b2IslandJob all = {nullptr, islands, count, step, m_gravity, m_allowSleep};
  if (count < 2 || work < kMinWorkToShare) {
    b2SolveIslandJob(all);
    return;
  }
  const int32 jobs = QueueIslandJobs(all, b2Max(work / (m_workerCount * kJobsPerLane), kMinJobWork));
  m_startSignal.Lock();
  // This thread takes one job itself.
  m_startSignal.Wake(b2Min(jobs, m_workerCount) - 1 - g_spinningWorkers);
  m_startSignal.Unlock();
  SolveQueuedJobs();
}

// Cuts the islands into runs of at least jobWork and queues them with one hold of the queue lock;
// the number of jobs.
int32 b2World::QueueIslandJobs(const b2IslandJob& all, int32 jobWork) {
  b2IslandJob* head = nullptr;
  b2IslandJob* tail = nullptr;
  int32 jobs = 0;
  for (int32 first = 0; first < all.islandCount; ++jobs) {
    int32 end = first;
    for (int32 w = 0; end < all.islandCount && w < jobWork;) w += b2IslandWork(*all.islands[end++]);
    auto* job = new (m_tempAllocator.Allocate(sizeof(b2IslandJob))) b2IslandJob(all);
    job->islands = all.islands + first;
    job->islandCount = end - first;
    job->next = head;
    if (!tail) tail = job;
    head = job;
    first = end;
  }
  winapi::EnterCriticalSection(&m_queueLock);
  tail->next = g_islandQueue.load(std::memory_order_relaxed);
  g_islandQueue.store(head, std::memory_order_relaxed);
  g_allIslandsDone.store(false, std::memory_order_relaxed);
  winapi::LeaveCriticalSection(&m_queueLock);
  return jobs;
}

// Takes jobs like a worker until the queue is empty, then waits for the workers that still hold
// one: briefly spinning, since they are mostly close to the end, then asleep.
void b2World::SolveQueuedJobs() {
  for (;;) {
    winapi::EnterCriticalSection(&m_queueLock);
    b2IslandJob* job = b2PopIslandJob();
    // No worker took a job, or all are through: nobody else will say so.
    const bool allDone = !job && g_iActive == 0;
    if (allDone) g_allIslandsDone.store(true, std::memory_order_relaxed);
    winapi::LeaveCriticalSection(&m_queueLock);
    if (allDone) return;
    if (!job) break;
    b2SolveIslandJob(*job);
  }
  if (b2SpinUntil([] { return g_allIslandsDone.load(std::memory_order_acquire); })) return;
  m_doneSignal.Lock();
  while (!g_allIslandsDone.load(std::memory_order_relaxed)) m_doneSignal.Wait();
  m_doneSignal.Unlock();
}
