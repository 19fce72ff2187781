// Handing out the islands of a step while the search finds them. Islands gather in a run; a run
// with enough work goes to the queue once the next island is found, so the calling thread always
// keeps the last run for itself: a lone island, or a step with too little work to be worth a wake,
// is solved where it was found. Workers are woken only for the jobs there are, and the calling
// thread solves jobs beside them once the search is over.
#include <new>

#include "dynamics/b2island.h"
#include "dynamics/b2islandworker.h"
#include "dynamics/b2world.h"

namespace {

// Island work (b2IslandWork) below which one lane is done sooner: a constraint takes about half a
// microsecond to solve, and a wake plus the trip of the solved bodies back to this thread's cache
// cost some hundred microseconds.
constexpr int32 kMinWorkToShare = 256;
// Jobs per lane, so that lanes that finish early even out islands of unequal cost.
constexpr int32 kJobsPerLane = 4;
// Work of a job at least, so that small islands go out together.
constexpr int32 kMinJobWork = 32;

}  // namespace

b2IslandHandOut::b2IslandHandOut(b2Island** islands, int32 lanes, int32 lastStepWork)
    : islands(islands), jobWork(b2Max(lastStepWork / (lanes * kJobsPerLane), kMinJobWork)),
      expectedJobs(lastStepWork / jobWork) {}

void b2World::HandOutIsland(b2IslandHandOut& out, int32 index, const b2TimeStep& step) {
  const int32 work = b2IslandWork(*out.islands[index]);
  out.work += work;
  if (index > out.runFirst && out.runWork >= out.jobWork && out.work >= kMinWorkToShare) {
    QueueIslandJob(out.islands + out.runFirst, index - out.runFirst, step);
    ++out.jobs;
    WakeWorkers(out);
    out.runFirst = index;
    out.runWork = 0;
  }
  out.runWork += work;
}

void b2World::FinishHandOut(const b2IslandHandOut& out, int32 islandCount, const b2TimeStep& step) {
  b2SolveIslandJob({nullptr, out.islands + out.runFirst, islandCount - out.runFirst, step, m_gravity, m_allowSleep});
  if (out.jobs > 0) SolveQueuedJobs();
}

void b2World::QueueIslandJob(b2Island** islands, int32 count, const b2TimeStep& step) {
  auto* job = new (m_tempAllocator.Allocate(sizeof(b2IslandJob)))
      b2IslandJob{nullptr, islands, count, step, m_gravity, m_allowSleep};
  winapi::EnterCriticalSection(&m_queue.lock);
  job->next = m_queue.head.load(std::memory_order_relaxed);
  m_queue.head.store(job, std::memory_order_relaxed);
  m_queue.allDone.store(false, std::memory_order_relaxed);
  winapi::LeaveCriticalSection(&m_queue.lock);
}

// At the first job, as many workers as the step is expected to need (the last step's work); after
// that one more for each job beyond them. Workers still spinning from the last step take jobs
// without a wake. This thread wakes one worker and leaves the others to it, so that the search
// does not wait while the system wakes them.
void b2World::WakeWorkers(b2IslandHandOut& out) {
  if (out.jobs == 1) out.spinning = m_queue.spinningWorkers.load();
  const int32 wanted = b2Min(b2Max(out.jobs, out.expectedJobs), m_workerCount - 1);
  const int32 wakes = wanted - out.spinning - out.woken;
  if (wakes <= 0) return;
  m_queue.wakesPassedOn.store(wakes - 1);
  m_queue.startSignal.Lock();
  m_queue.startSignal.Wake(1);
  m_queue.startSignal.Unlock();
  out.woken = wanted - out.spinning;
}

// Takes jobs like a worker until the queue is empty, then waits for the workers that still hold
// one: briefly spinning, since they are mostly close to the end, then asleep.
void b2World::SolveQueuedJobs() {
  for (;;) {
    winapi::EnterCriticalSection(&m_queue.lock);
    b2IslandJob* job = m_queue.Pop();
    // No worker took a job, or all are through: nobody else will say so.
    const bool allDone = !job && m_queue.active == 0;
    if (allDone) m_queue.allDone.store(true, std::memory_order_relaxed);
    winapi::LeaveCriticalSection(&m_queue.lock);
    if (allDone) return;
    if (!job) break;
    b2SolveIslandJob(*job);
  }
  if (b2SpinUntil([&] { return m_queue.allDone.load(std::memory_order_acquire); })) return;
  m_queue.doneSignal.Lock();
  while (!m_queue.allDone.load(std::memory_order_relaxed)) m_queue.doneSignal.Wait();
  m_queue.doneSignal.Unlock();
}
