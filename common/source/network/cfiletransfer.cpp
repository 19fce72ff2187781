/*
 * Manages the single connection of a file transfer and the stopping of its thread. SetAddress or
 * SetConnection prepares it while idle, and EnsureConnected makes the socket on the thread if none
 * was handed over. m_lock guards the pointer, as Stop may come from another thread.
 */
#include "network/cfiletransfer.h"

#include <cstring>

#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {

cFileTransfer::cFileTransfer() { winapi::InitializeCriticalSectionAndSpinCount(&m_lock, 4000); }

cFileTransfer::~cFileTransfer() { winapi::DeleteCriticalSection(&m_lock); }

void cFileTransfer::Finish() {
  Stop();
  Join();
  DropConnection();
}

void cFileTransfer::Stop() {
  ZYRThread::Stop();
  winapi::EnterCriticalSection(&m_lock);
  if (m_pConnection && m_bOwnsConnection) m_pConnection->Close();
  winapi::LeaveCriticalSection(&m_lock);
}

void cFileTransfer::DropConnection() {
  winapi::EnterCriticalSection(&m_lock);
  // The pointer is cleared under the lock before the deletion, so Stop cannot close a socket that
  // is being deleted.
  ZYRSocket* owned = m_bOwnsConnection ? m_pConnection : nullptr;
  m_pConnection = nullptr;
  winapi::LeaveCriticalSection(&m_lock);
  delete owned;
}

bool cFileTransfer::SetAddress(const char* ip, uint32_t port, uint32_t timeout, const char* running,
                               const char* invalid) {
  if (IsRunning()) {
    Error(running);
    return false;
  }
  if (!ip || !*ip || std::strlen(ip) > kMaxAddressChars) {
    Error(invalid);
    return false;
  }
  DropConnection();
  std::strcpy(m_szAddress, ip);
  m_iPort = port;
  m_iTimeout = timeout;
  m_bOwnsConnection = true;
  return true;
}

bool cFileTransfer::SetConnection(ZYRSocket* connection, bool owns, const char* running, const char* invalid) {
  if (IsRunning()) {
    Error(running);
    return false;
  }
  if (!connection) {
    Error(invalid);
    return false;
  }
  DropConnection();
  winapi::EnterCriticalSection(&m_lock);
  m_pConnection = connection;
  m_bOwnsConnection = owns;
  winapi::LeaveCriticalSection(&m_lock);
  return true;
}

bool cFileTransfer::EnsureConnected(const char* failed) {
  if (m_pConnection) return true;
  auto* connection = new ZYRSocket();
  winapi::EnterCriticalSection(&m_lock);
  // Published before Connect, so that Stop can close it during a blocked attempt. A Stop that came
  // earlier found no socket to close, which is why the request is tested afterwards.
  m_pConnection = connection;
  m_bOwnsConnection = true;
  winapi::LeaveCriticalSection(&m_lock);
  if (!IsStopRequested() && connection->Connect(m_szAddress, m_iPort, m_iTimeout)) return true;
  Warning(failed);
  DropConnection();
  return false;
}

}  // namespace zyr
