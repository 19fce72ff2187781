#include "dynamics/b2threadsignal.h"

using namespace winapi;

b2ThreadSignal::b2ThreadSignal() {
  m_wakeAll = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_releaseGate = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  m_allWoken = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  InitializeCriticalSection(&m_lock);
}

b2ThreadSignal::~b2ThreadSignal() {
  DeleteCriticalSection(&m_lock);
  CloseHandle(m_allWoken);
  CloseHandle(m_releaseGate);
  CloseHandle(m_wakeAll);
}

void b2ThreadSignal::Wait() {
  ++m_waiterCount;
  LeaveCriticalSection(&m_lock);
  WaitForSingleObject(m_wakeAll, INFINITE);
  EnterCriticalSection(&m_lock);
  if (--m_waiterCount == 0) SetEvent(m_allWoken);
  LeaveCriticalSection(&m_lock);
  WaitForSingleObject(m_releaseGate, INFINITE);
  EnterCriticalSection(&m_lock);
}

void b2ThreadSignal::Broadcast() {
  if (m_waiterCount == 0) return;
  ResetEvent(m_allWoken);
  ResetEvent(m_releaseGate);
  SetEvent(m_wakeAll);
  LeaveCriticalSection(&m_lock);
  WaitForSingleObject(m_allWoken, INFINITE);
  EnterCriticalSection(&m_lock);
  ResetEvent(m_wakeAll);
  SetEvent(m_releaseGate);
}
