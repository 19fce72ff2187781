/*
 * Announces a named set of files over IPv4 and IPv6 and passes accepted connections to cFileSender
 * objects, each working on its own thread. Files are added before Start, because Run then reads
 * the names without a lock. Run takes connections, starts senders, links them into a list and
 * sweeps out the finished ones. m_lock guards that list, since other threads may count, query or
 * clear it meanwhile. Stop does not wait for the thread; the destructor does.
 */
#include "network/cfilebroadcaster.h"

#include "network/cfilesender.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {

cFileBroadcaster::cFileBroadcaster(uint32_t capacity, const char* name, int32_t listenPort, int32_t broadcastPort)
    : m_iBroadcastPort(uint32_t(broadcastPort)),
      m_iListenPort(uint32_t(listenPort)),
      m_pNames(new ZYRString[capacity]),
      m_iCapacity(capacity) {
  winapi::InitializeCriticalSectionAndSpinCount(&m_lock, 4000);
  cNetworkPacket announcement;
  announcement.AddString(name ? name : "");
  // The packet carries the name first and then the port to connect to, so a reader must take them
  // in that order.
  announcement.AddInt(listenPort);
  m_announcer.SetData(0, m_iBroadcastPort, &announcement, 1000, 0);
  m_announcerV6.SetData(1, m_iBroadcastPort, &announcement, 1000, 0);
}

cFileBroadcaster::~cFileBroadcaster() {
  Stop();
  Join();
  DeleteSenders();  // any the thread added as it stopped
  delete[] m_pNames;
  winapi::DeleteCriticalSection(&m_lock);
}

bool cFileBroadcaster::AddFile(const char* name) {
  if (IsRunning()) {
    Error("Cannot add file to file broadcaster once it has started");
    return false;
  }
  if (m_iCount >= m_iCapacity) {
    Error("Added too many files to file broadcaster");
    return false;
  }
  m_pNames[m_iCount++].SetStr(name ? name : "");
  return true;
}

void cFileBroadcaster::Start() {
  if (m_iCount == 0) return Error("Failed to start file broadcaster, no files have been added");
  StartBroadcasting();
  // The listener is opened before the thread starts, as Run polls it from its first pass.
  if (!m_listener.IsRunning()) m_listener.AcceptConnections(m_iListenPort);
  ZYRThread::Start();
}

void cFileBroadcaster::Stop() {
  ZYRThread::Stop();
  StopBroadcasting();
  if (m_listener.IsRunning()) m_listener.Stop();
  DeleteSenders();
}

void cFileBroadcaster::StartBroadcasting() {
  if (!m_announcer.IsRunning()) m_announcer.Start();
  if (!m_announcerV6.IsRunning()) m_announcerV6.Start();
}

void cFileBroadcaster::StopBroadcasting() {
  if (m_announcer.IsRunning()) m_announcer.Stop();
  if (m_announcerV6.IsRunning()) m_announcerV6.Stop();
}

// Detaches the whole list under the lock but deletes outside it: each sender's destructor joins
// its thread, and holding the lock that long would block GetNumSenders and GetSenders.
void cFileBroadcaster::DeleteSenders() {
  winapi::EnterCriticalSection(&m_lock);
  cFileSender* sender = m_pSenders;
  m_pSenders = nullptr;
  winapi::LeaveCriticalSection(&m_lock);
  while (sender) {
    cFileSender* next = sender->m_pNext;
    delete sender;
    sender = next;
  }
}

void cFileBroadcaster::AddSender(cFileSender* sender) {
  winapi::EnterCriticalSection(&m_lock);
  sender->m_pNext = m_pSenders;
  m_pSenders = sender;
  winapi::LeaveCriticalSection(&m_lock);
}

uint32_t cFileBroadcaster::GetNumSenders() {
  winapi::EnterCriticalSection(&m_lock);
  uint32_t count = 0;
  for (const cFileSender* sender = m_pSenders; sender; sender = sender->m_pNext) ++count;
  winapi::LeaveCriticalSection(&m_lock);
  return count;
}

uint32_t cFileBroadcaster::GetSenders(uint32_t maximum, ZYRString* names, ZYRString* files, float* progress) {
  winapi::EnterCriticalSection(&m_lock);
  uint32_t filled = 0;
  for (cFileSender* sender = m_pSenders; sender && filled < maximum; sender = sender->m_pNext, ++filled) {
    if (names) names[filled].SetStr("Unknown");
    if (files) sender->GetCurrentFile(files[filled]);
    if (progress) progress[filled] = sender->GetProgress();
  }
  winapi::LeaveCriticalSection(&m_lock);
  return filled;
}

void cFileBroadcaster::RemoveFinished() {
  winapi::EnterCriticalSection(&m_lock);
  // link points at whichever pointer leads to the current sender, so the head needs no special
  // case. With A, B, C listed and B finished, A's m_pNext becomes C and link stays where it is,
  // ready to test C.
  for (cFileSender** link = &m_pSenders; *link;) {
    cFileSender* sender = *link;
    if (!sender->IsFinished()) {
      link = &sender->m_pNext;
      continue;
    }
    *link = sender->m_pNext;
    delete sender;
    // Counts senders whose thread has ended, however the transfer went; those removed by
    // DeleteSenders are not counted.
    ++m_iCompleted;
  }
  winapi::LeaveCriticalSection(&m_lock);
}

uint32_t cFileBroadcaster::Run() {
  while (!IsStopRequested()) {
    while (ZYRSocket* connection = m_listener.GetNewConnection()) {
      // Finished senders still take up places until the sweep, which comes only after this inner
      // loop has run out of connections.
      if (GetNumSenders() >= kMaxSenders) {
        ZYRString message;
        message.Format("File broadcaster is serving its limit of %u receivers, closed the connection from %s",
                       kMaxSenders, connection->GetRemoteIP());
        Warning(message.GetStr());
        delete connection;
        continue;
      }
      auto* sender = new cFileSender(m_iCount);
      sender->SetReceiver(connection, true);
      for (uint32_t i = 0; i < m_iCount; ++i) sender->AddFile(m_pNames[i].GetStr());
      // Started before it is listed, because IsFinished is true for any sender whose thread is not
      // running. The files come earlier still, as AddFile refuses once it runs.
      sender->ZYRThread::Start();
      AddSender(sender);
    }
    RemoveFinished();
    SleepSafe(300);
  }
  return 0;
}

}  // namespace zyr
