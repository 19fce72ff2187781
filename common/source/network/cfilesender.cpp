/*
 * Offers a list of files to one receiver and sends those it requests. Names are added and a
 * connection is set while the thread is idle; Run then connects if needed and lets Serve conduct
 * the exchange: offer, request, files. The name list stays fixed while the thread runs, since
 * AddFile and Reset refuse, so GetCurrentFile can read it without a lock. The atomic counters feed
 * GetProgress from other threads.
 */
#include "network/cfilesender.h"

#include <algorithm>

#include "files/cfile.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {

cFileSender::cFileSender(uint32_t capacity) : m_pNames(new ZYRString[capacity]), m_iCapacity(capacity) {}

cFileSender::~cFileSender() {
  Finish();
  delete[] m_pNames;
}

bool cFileSender::AddFile(const char* name) {
  if (IsRunning()) {
    Error("Cannot add file whilst file sender is running, you must wait for IsFinished() to return true");
    return false;
  }
  if (m_iCount >= m_iCapacity) {
    Error("Added too many files to file sender");
    return false;
  }
  m_pNames[m_iCount++].SetStr(name ? name : "");
  return true;
}

bool cFileSender::Connect(const char* ip, uint32_t port, uint32_t timeout) {
  if (!SetAddress(ip, port, timeout,
                  "Cannot connect the file sender whilst it is running, you must wait for IsFinished() to return true",
                  "Failed to connect file sender, invalid IP address"))
    return false;
  m_iSent = m_iToSend = 0;
  return true;
}

bool cFileSender::SetReceiver(ZYRSocket* connection, bool owns) {
  if (!SetConnection(connection, owns,
                     "Cannot change file sender receiver whilst it is running, you must wait for IsFinished() to return true",
                     "Failed to set receiver for file sender, invalid pointer"))
    return false;
  m_iSent = m_iToSend = 0;
  return true;
}

// Drops the old names and connection, so files must be added and a receiver set again before the
// next start.
void cFileSender::Reset(uint32_t capacity) {
  if (IsRunning())
    return Error("Cannot reset the file sender whilst it is running, you must wait for IsFinished() to return true");
  delete[] m_pNames;
  m_pNames = new ZYRString[capacity];
  m_iCapacity = capacity;
  m_iCount = 0;
  m_iSent = m_iToSend = 0;
  DropConnection();
}

float cFileSender::GetProgress() {
  const int64_t toSend = m_iToSend;
  if (!IsRunning() || toSend == 0) return 100;
  // The lock keeps DropConnection on the sender's thread from deleting the connection while its
  // progress is read.
  winapi::EnterCriticalSection(&m_lock);
  const float fileProgress = m_pConnection ? m_pConnection->GetProgress() : 0.0f;
  winapi::LeaveCriticalSection(&m_lock);
  // Whole files count at 100 per byte and the current one at its own percentage. With 4000 bytes
  // to send, 1000 sent and a 2000-byte file at 50, this is (100000 + 100000) / 4000 = 50.
  const double done = double(m_iSent) * 100 + double(m_iCurrentSize) * fileProgress;
  return float(std::min(100.0, done / double(toSend)));
}

int cFileSender::GetCurrentFile(ZYRString& out) {
  const int32_t current = m_iCurrent;
  if (IsRunning() && current >= 0 && uint32_t(current) < m_iCount) out.SetStr(m_pNames[current]);
  else out.SetStr("");
  return int(out.GetLength());
}

uint32_t cFileSender::Run() {
  // Nonzero, so that progress starts at 0 rather than 100 while the offer is still being made.
  m_iToSend = 1;
  m_iSent = 0;
  m_iCurrent = 0;
  if (!EnsureConnected("Failed to connect file sender") || IsStopRequested()) return 0;
  m_pConnection->SetReceiveTimeout(kReceiveTimeout);
  Serve(m_pConnection);
  // The last file sent is already in m_iSent; keeping its size here would count it twice.
  m_iCurrentSize = 0;
  // Pushes out what is still buffered before an owned connection is deleted.
  if (!m_pConnection->HasEnded()) m_pConnection->Flush();
  if (m_bOwnsConnection) DropConnection();
  return 0;
}

bool cFileSender::Serve(ZYRSocket* connection) {
  if (!connection->SendUInt(m_iCount)) return false;
  for (uint32_t i = 0; i < m_iCount; ++i) {
    const char* name = m_pNames[i].GetStr();
    int32_t modified = 0;
    cFile::GetModifiedTime(name, modified);
    if (!connection->SendUInt(i) || !connection->SendString(name) || !connection->SendUInt(cFile::GetFileSize(name)) ||
        !connection->SendInt(modified))
      return false;
  }
  if (!connection->Flush() || IsStopRequested()) return false;

  // A receiver asks for each offered file at most once; more requests than files end the transfer.
  const uint32_t wanted = connection->RecvUInt();
  // Bounds the allocation below and also guarantees that m_iCount is at least 1.
  if (IsStopRequested() || wanted == 0 || connection->HasEnded() || wanted > m_iCount) return false;
  auto* indices = new uint32_t[wanted];
  int64_t total = 0;
  for (uint32_t i = 0; i < wanted; ++i) {
    indices[i] = connection->RecvUInt();
    // An index outside the list falls back to the first file, which exists because wanted is
    // neither zero nor above m_iCount.
    if (indices[i] >= m_iCount) indices[i] = 0;
    total += cFile::GetFileSize(m_pNames[indices[i]].GetStr());
  }
  m_iToSend = total;
  // The reads in the loop above are not checked one by one, so a connection lost among them is
  // noticed here, before any file is sent.
  bool whole = !IsStopRequested() && !connection->HasEnded();
  m_iSent = 0;
  for (uint32_t i = 0; i < wanted && whole; ++i) {
    const char* name = m_pNames[indices[i]].GetStr();
    const int64_t size = cFile::GetFileSize(name);
    m_iCurrent = int32_t(indices[i]);
    m_iCurrentSize = size;
    whole = connection->SendString(name) && connection->SendFile(name) && !IsStopRequested();
    if (whole) m_iSent += size;
  }
  delete[] indices;
  return whole;
}

}  // namespace zyr
