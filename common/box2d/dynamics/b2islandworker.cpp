/*
 * Solves jobs on the worker threads. A worker sleeps on the start signal until the queue has a job
 * or a stop is requested, empties the queue together with the other lanes, spins briefly for more
 * and then sleeps again. The job count in m_queue->active ties the lanes together: whoever brings
 * it to zero on an empty queue releases the calling thread.
 */
#include "dynamics/b2islandworker.h"

#include "box2d/b2_time_step.h"
#include "dynamics/b2island.h"

void b2SolveIslandJob(const b2IslandJob& job) {
  b2Profile profile;
  for (int32 i = 0; i < job.islandCount; ++i) {
    job.islands[i]->Solve(&profile, job.step, job.gravity, job.allowSleep);
    // The destructor is called by hand and frees no memory: the islands' storage is not this
    // function's.
    job.islands[i]->~b2Island();
  }
}

uint32_t IslandWorkerThread::Run() {
  b2ThreadSignal& start = m_queue->startSignal;
  while (!IsStopRequested()) {
    start.Lock();
    while (m_queue->head.load(std::memory_order_relaxed) == nullptr && !IsStopRequested()) start.Wait();
    // The exchange lets one worker alone take over the wakes left by the calling thread: of three,
    // that thread does one and this worker the other two.
    start.Wake(m_queue->wakesPassedOn.exchange(0));
    start.Unlock();
    if (IsStopRequested()) return 0;
    do {
      SolveJobs();
    } while (SpinForJob());
  }
  return 0;
}

void IslandWorkerThread::SolveJobs() {
  winapi::EnterCriticalSection(&m_queue->lock);
  b2IslandJob* job = m_queue->Pop();
  // Counted under the same lock as the pop, so an empty queue with active at zero means that no
  // job is still being solved.
  if (job) ++m_queue->active;
  winapi::LeaveCriticalSection(&m_queue->lock);
  while (job) {
    b2SolveIslandJob(*job);
    job = TakeNextJob();
  }
}

// The next job, or none; the worker that finds the queue empty last tells the calling thread.
b2IslandJob* IslandWorkerThread::TakeNextJob() {
  winapi::EnterCriticalSection(&m_queue->lock);
  b2IslandJob* job = m_queue->Pop();
  if (!job) {
    --m_queue->active;
    b2Assert(m_queue->active >= 0);
    if (m_queue->active == 0) {
      // The flag changes under the signal's lock, so the calling thread cannot test it and then
      // fall asleep past the broadcast.
      m_queue->doneSignal.Lock();
      m_queue->allDone.store(true, std::memory_order_release);
      m_queue->doneSignal.Broadcast();
      m_queue->doneSignal.Unlock();
    }
  }
  winapi::LeaveCriticalSection(&m_queue->lock);
  return job;
}

bool IslandWorkerThread::SpinForJob() {
  ++m_queue->spinningWorkers;
  b2SpinUntil([&] { return m_queue->head.load(std::memory_order_relaxed) != nullptr || IsStopRequested(); });
  --m_queue->spinningWorkers;
  // Only a hint: another lane may take the job first, and SolveJobs then finds none.
  return m_queue->head.load() != nullptr && !IsStopRequested();
}
