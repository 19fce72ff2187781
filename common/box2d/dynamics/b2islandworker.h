// The worker threads that solve the islands of a world's step beside the calling thread, taking
// jobs from that world's queue.
#pragma once

#include <chrono>
#include <thread>

#include "core/zyrthread.h"
#include "dynamics/b2islandqueue.h"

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
  explicit IslandWorkerThread(b2IslandQueue* queue) : m_queue(queue) {}
  ~IslandWorkerThread() override = default;

  // False when the system refused the thread.
  bool HasThread() const { return threadHandle != nullptr; }

 protected:
  uint32_t Run() override;

 private:
  void SolveJobs();
  b2IslandJob* TakeNextJob();
  bool SpinForJob();

  b2IslandQueue* m_queue;
};
