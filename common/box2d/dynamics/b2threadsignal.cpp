#include "dynamics/b2threadsignal.h"

// The caller's hold on the lock is lent to the condition variables and given back.
void b2ThreadSignal::Wait() {
  std::unique_lock lock(m_lock, std::adopt_lock);
  const unsigned generation = m_generation;
  ++m_waiterCount;
  m_wakeAll.wait(lock, [&] { return m_generation != generation; });
  if (--m_toWake == 0) m_allWoken.notify_all();
  lock.release();
}

void b2ThreadSignal::Broadcast() {
  std::unique_lock lock(m_lock, std::adopt_lock);
  // A broadcast still waiting for its sleepers ends first.
  m_allWoken.wait(lock, [&] { return m_toWake == 0; });
  if (m_waiterCount > 0) {
    m_toWake = m_waiterCount;
    m_waiterCount = 0;
    ++m_generation;
    m_wakeAll.notify_all();
    m_allWoken.wait(lock, [&] { return m_toWake == 0; });
  }
  lock.release();
}
