// A condition variable for the world and its workers. Broadcast wakes exactly the threads that were
// waiting when it began and returns once all of them are awake; a woken thread that comes back to
// wait is not woken again by the same broadcast. Wake hands out single wake-ups and returns at
// once, so a caller pays only for the threads it needs. Callers hold Lock() around Wait, Broadcast
// and Wake and test their condition again after every Wait.
//
// Each broadcast opens a new generation: waiters of the old one leave, later waiters belong to the
// next. A woken thread goes on at once, without waiting for the others to wake.
#pragma once

#include <condition_variable>
#include <mutex>

class b2ThreadSignal {
 public:
  b2ThreadSignal() = default;
  b2ThreadSignal(const b2ThreadSignal&) = delete;
  b2ThreadSignal& operator=(const b2ThreadSignal&) = delete;

  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }

  void Wait();
  void Broadcast();
  // Wakes count of the threads waiting now and not yet woken, or all of them when fewer wait.
  void Wake(int count);
  // Threads waiting that no wake has reached yet.
  int Sleeping() const { return m_waiterCount - m_singleWakes; }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_allWoken;
  unsigned m_generation = 0;
  int m_waiterCount = 0;  // waiting for the next broadcast or a single wake-up
  int m_singleWakes = 0;  // given out by Wake, not yet taken by a waiter
  int m_toWake = 0;       // woken by the current broadcast, not yet awake
};
