#include "dynamics/b2threadsignal.h"

#include <algorithm>

// The caller's hold on the lock is lent to the condition variables and given back.
void b2ThreadSignal::Wait() {
  std::unique_lock lock(m_lock, std::adopt_lock);
  const unsigned generation = m_generation;
  ++m_waiterCount;
  m_wake.wait(lock, [&] { return m_generation != generation || m_singleWakes > 0; });
  if (m_generation != generation) {
    if (--m_toWake == 0) m_allWoken.notify_all();
  } else {
    --m_singleWakes;
    --m_waiterCount;
  }
  lock.release();
}

void b2ThreadSignal::Broadcast() {
  std::unique_lock lock(m_lock, std::adopt_lock);
  // A broadcast still waiting for its sleepers ends first.
  m_allWoken.wait(lock, [&] { return m_toWake == 0; });
  if (m_waiterCount > 0) {
    // Single wake-ups not yet taken go to threads that this broadcast wakes anyway.
    m_singleWakes = 0;
    m_toWake = m_waiterCount;
    m_waiterCount = 0;
    ++m_generation;
    m_wake.notify_all();
    m_allWoken.wait(lock, [&] { return m_toWake == 0; });
  }
  lock.release();
}

void b2ThreadSignal::Wake(int count) {
  const int asleep = Sleeping();
  count = std::min(count, asleep);
  if (count <= 0) return;
  m_singleWakes += count;
  if (count == asleep) {
    m_wake.notify_all();  // one call into the system for all of them
  } else {
    for (int i = 0; i < count; ++i) m_wake.notify_one();
  }
}
