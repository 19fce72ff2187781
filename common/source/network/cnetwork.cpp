// cNetwork's life: hosting, joining, the handshake, accepting control, stopping and closing.
#include "network/cnetwork.h"

#include <algorithm>
#include <cstring>

#include "network/broadcast.h"
#include "network/cnetworkclient.h"
#include "network/cnetworkconnection.h"
#include "network/cnetworklistener.h"
#include "network/cnetworkmessage.h"
#include "network/netclock.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

// Every connection of a network: bounded reads, and a buffer that takes in a tick's traffic in
// few recv calls.
void PrepareConnection(ZYRSocket* connection) {
  connection->SetReceiveTimeout(cNetwork::kReadTimeout);
  connection->SetBufferSize(cNetwork::kConnectionBuffer);
}

}  // namespace

// Where both are held, as in AppendRecord and at the end of Run, the client lock is taken before
// the socket lock. New code has to keep that order, since two threads taking them in opposite
// orders can deadlock.
cNetwork::cNetwork() {
  winapi::InitializeCriticalSectionAndSpinCount(&m_clientLock, 4000);
  winapi::InitializeCriticalSectionAndSpinCount(&m_socketLock, 4000);
  winapi::InitializeCriticalSectionAndSpinCount(&m_queueLock, 4000);
}

// Close gives a ticking thread the chance to deliver what is queued, and Join must come before
// DeleteObjects, because the thread uses those objects without expecting them to vanish. The locks
// go last: FreeQueues still enters the queue lock.
cNetwork::~cNetwork() {
  CloseIteration("Closed network before completing GetNextClient loop, could cause a crash");
  Close();
  Join();
  DeleteObjects();
  FreeQueues();
  winapi::DeleteCriticalSection(&m_clientLock);
  winapi::DeleteCriticalSection(&m_socketLock);
  winapi::DeleteCriticalSection(&m_queueLock);
}

// A negative index means no client iteration is open, so the warning appears only when a loop was
// left halfway.
void cNetwork::CloseIteration(const char* warning) {
  if (m_iIterIndex < 0) return;
  Warning(warning);
  m_iIterIndex = -1;
  m_iteration.clear();
}

// Takes no lock, so it may run only once the network thread has ended; the destructor and Reset
// both call Join first.
void cNetwork::DeleteObjects() {
  delete m_pAnnouncer;
  delete m_pAnnouncerV6;
  delete m_pDiscovery;
  delete m_pDiscoveryV6;
  delete m_pListener;
  delete m_pListenerV6;
  m_pAnnouncer = m_pAnnouncerV6 = nullptr;
  m_pDiscovery = m_pDiscoveryV6 = nullptr;
  m_pListener = m_pListenerV6 = nullptr;
  delete m_pServer;
  m_pServer = nullptr;
  for (const Pending& pending : m_pending) delete pending.connection;
  m_pending.clear();
  for (uint32_t i = 0; i < m_iNumClients; ++i) {
    if (m_pConnections) delete m_pConnections[i];
    delete m_pClients[i];
  }
  delete[] m_pConnections;
  delete[] m_pClients;
  m_pConnections = nullptr;
  m_pClients = nullptr;
  m_iNumClients = m_iCapacity = 0;
  // The table is keyed by client ID and would otherwise still lead to the records deleted above.
  m_clientTable.ClearAll();
}

void cNetwork::FreeQueues() {
  winapi::EnterCriticalSection(&m_queueLock);
  for (cNetworkMessage* head : {m_pOutHead, m_pInHead}) {
    while (head) {
      cNetworkMessage* next = head->m_pNext;
      delete head;
      head = next;
    }
  }
  m_pOutHead = m_pOutTail = m_pInHead = m_pInTail = nullptr;
  winapi::LeaveCriticalSection(&m_queueLock);
}

// Uses Stop and not Close, so messages still queued are not delivered but freed by FreeQueues.
// Hosting and joining both begin here, which lets one object be used for several games in turn.
void cNetwork::Reset() {
  Stop();
  Join();
  m_sNetworkName.SetStr("");
  m_sClientName.SetStr("");
  m_szServerIP[0] = 0;
  m_iJoinPort = 0;
  m_iPort = m_iPortV6 = 0;
  DeleteObjects();
  m_bHost = false;
  m_iOwnClientID = 0;
  m_iLatency = 15;
  m_fLastKeepAlive = 0;
  m_bKeepAliveAnswered = true;
  // A Close may have left this set; the next thread would then leave in its first tick.
  m_bLeaving = false;
  CloseIteration("Reseting network before completing GetNextClient loop could cause a crash");
  FreeQueues();
}

// Closes and stops but deletes nothing, since the network thread may still be using the objects.
// The socket lock keeps that thread from deleting or replacing a connection while this walks over
// them.
void cNetwork::Stop() {
  winapi::EnterCriticalSection(&m_socketLock);
  // The stop request is made inside the lock and before the closing. ConnectClient relies on this
  // to notice a stop that came before its connection was published.
  ZYRThread::Stop();
  for (Broadcaster* announcer : {m_pAnnouncer, m_pAnnouncerV6})
    if (announcer) announcer->Stop();
  for (cNetworkListener* listener : {m_pListener, m_pListenerV6})
    if (listener) listener->Stop();
  for (BroadcastListener* discovery : {m_pDiscovery, m_pDiscoveryV6})
    if (discovery) discovery->Close();
  if (m_pServer) m_pServer->Close();
  // Index 0 is the program's own record, which has no connection.
  for (uint32_t i = 1; i < m_iNumClients; ++i)
    if (m_pConnections && m_pConnections[i]) m_pConnections[i]->Close();
  for (const Pending& pending : m_pending) pending.connection->Close();
  winapi::LeaveCriticalSection(&m_socketLock);
}

void cNetwork::Close() {
  // Only the network thread writes to its connections.
  if (m_bTicking) {
    // Set before the event, so that the thread finds the request when it wakes. A thread that is
    // still searching or connecting is not ticking, and goes straight to the Stop below.
    m_bLeaving = true;
    winapi::SetEvent(wakeEvent);
    Join();
  }
  Stop();
}

// Runs on the network thread in place of further ticks. It repeats short rounds of sending,
// pumping and reading until every live client has answered the final ping or kCloseWait seconds
// have passed.
void cNetwork::LeaveServer() {
  SendChangesServer();
  // A client answers the ping once it has read all that came before it.
  const auto unanswered = [this](uint32_t i) {
    return m_pConnections[i] && !m_pClients[i]->m_bDisconnected && m_pConnections[i]->Unanswered();
  };
  const auto ping = [this](float now) {
    for (uint32_t i = 1; i < m_iNumClients; ++i)
      if (m_pConnections[i] && !m_pClients[i]->m_bDisconnected) SendPing(i, now);
  };
  bool pinged = false;
  const float start = NetworkSeconds();
  for (;;) {
    const float now = NetworkSeconds();
    // The ping goes out only once the queue is empty; sent earlier, its answer would not cover the
    // messages still waiting.
    if (!pinged && SendOutgoing(now)) {
      ping(now);
      pinged = true;
    }
    bool waiting = !pinged;
    for (uint32_t i = 1; i < m_iNumClients; ++i) {
      if (m_pConnections[i]) m_pConnections[i]->Pump(now);
      // An ended connection can no longer answer, so it does not prolong the wait, but it is still
      // reported below as unconfirmed.
      waiting = waiting || (unanswered(i) && !m_pConnections[i]->HasEnded());
    }
    if (!waiting || now - start > kCloseWait) break;
    SleepSafe(1);
    // The answers to the ping arrive among the clients' ordinary messages, so these must still be
    // read during the wait.
    CheckMessagesServer();
  }
  // If time ran out with messages still queued, no final ping has gone out yet. Sending it now
  // leaves those connections unanswered, so the loop below reports them.
  if (!pinged) ping(NetworkSeconds());
  for (uint32_t i = 1; i < m_iNumClients; ++i)
    if (unanswered(i)) ReportUnconfirmed(m_pConnections[i]);
}

void cNetwork::LeaveClient() {
  SendChangesClient();
  // The host closes the connection once it has read the leaving code, and so all before it (a
  // reset confirms nothing); what it still sends is passed over.
  ZYRSocket* socket = m_pServer->Socket();
  char skipped[4096];
  bool left = false, handedOver = false;
  const float start = NetworkSeconds();
  for (;;) {
    const float now = NetworkSeconds();
    if (!left && SendOutgoing(now)) {
      // The leaving code has to be the last thing sent, because the host closes on reading it;
      // hence it waits until SendOutgoing has nothing left.
      m_pServer->SendUInt(6);
      left = true;
    }
    m_pServer->Pump(now);
    if (m_pServer->HasEnded() || now - start > kCloseWait) break;
    // Set after the end test, so a break on an ended connection uses the value from the round
    // before. If the connection is found ended in the same round that sent the code, this is still
    // false and the loss is reported.
    handedOver = left && m_pServer->Waiting() == 0;
    SleepSafe(1);
    // Reading on lets the host's close, which lies behind its remaining data, come into view. The
    // budget of 262144 bytes, or 64 full buffers, returns control to the time check even if the
    // host never pauses.
    for (uint32_t read = 0; read < kReadBudget && socket->HasBytes(1);) {
      const uint32_t count = std::min<uint32_t>(sizeof skipped, socket->GetBufferedCount());
      read += uint32_t(socket->RecvData(skipped, int32_t(count)));
    }
  }
  if (!socket->PeerFinished() || !handedOver) ReportUnconfirmed(m_pServer);
}

void cNetwork::ReportUnconfirmed(cNetworkConnection* connection) {
  ZYRString message;
  message.Format("Closed the network connection to %s, it did not confirm the last %llu bytes sent to it",
                 connection->GetRemoteIP(), static_cast<unsigned long long>(connection->Unconfirmed()));
  Warning(message.GetStr());
}

void cNetwork::StartHosting(int family) {
  const bool v6 = family == 6;
  const int port = v6 ? m_iPortV6 : m_iPort;
  auto* listener = new cNetworkListener();
  // The listener is up before the announcer starts, so a client that hears the announcement finds
  // a port to connect to.
  listener->AcceptConnections(v6 ? "anyip6" : "anyip4", uint32_t(port));
  cNetworkPacket announcement;
  // Discover reads the name and then the port, so the order here is part of the protocol.
  announcement.AddString(m_sNetworkName.GetStr());
  announcement.AddInt(port);
  auto* announcer = new Broadcaster();
  announcer->SetData(v6 ? 1 : 0, v6 ? kAnnouncePortIPv6 : kAnnouncePort, &announcement, 1000, 0);
  announcer->Start();
  (v6 ? m_pListenerV6 : m_pListener) = listener;
  (v6 ? m_pAnnouncerV6 : m_pAnnouncer) = announcer;
}

void cNetwork::HostNetwork(const char* networkName, const char* clientName, int port, int portv6) {
  Reset();
  m_sNetworkName.SetStr(networkName);
  m_sClientName.SetStr(clientName);
  m_bHost = true;
  // A port of zero or less turns that family off: port 0 with portv6 5000 listens and announces on
  // IPv6 alone.
  m_iPort = port > 0 ? port : 0;
  m_iPortV6 = portv6 > 0 ? portv6 : 0;
  if (m_iPort) StartHosting(4);
  if (m_iPortV6) StartHosting(6);
  PrepareRecords(true, clientName);
  Start();
}

void cNetwork::JoinNetwork(const char* networkName, const char* clientName) {
  Reset();
  m_sNetworkName.SetStr(networkName);
  m_sClientName.SetStr(clientName);
  // The presence of the discovery listeners is what tells ConnectClient to search by name; the
  // overload taking an address leaves them null.
  m_pDiscovery = new BroadcastListener();
  m_pDiscoveryV6 = new BroadcastListener();
  PrepareRecords(false, clientName);
  Start();
}

void cNetwork::JoinNetwork(const char* ip, uint32_t port, const char* clientName) {
  Reset();
  std::strncpy(m_szServerIP, ip, kMaxAddressChars);
  // strncpy writes no terminator when the address fills all 39 characters, so the fortieth byte is
  // set here.
  m_szServerIP[kMaxAddressChars] = 0;
  m_iJoinPort = port;
  PrepareRecords(false, clientName);
  Start();
}

// Puts the own record at index 0 with a null connection, which is why loops over connections start
// at 1. A host takes ID 1 and its first client gets 2; a client holds 0 until HandshakeClient
// learns its ID.
void cNetwork::PrepareRecords(bool host, const char* clientName) {
  m_bHost = host;
  m_sClientName.SetStr(clientName);
  m_iNextClientID = 1;
  auto* own = new cNetworkClient(host ? uint32_t(m_iNextClientID++) : 0, clientName);
  m_iOwnClientID = own->m_iClientID;
  AppendRecord(own, nullptr);
}

// The objects are kept, so AcceptClients can start them again, and clients already connected are
// not touched.
void cNetwork::StopAcceptingClients() {
  for (Broadcaster* announcer : {m_pAnnouncer, m_pAnnouncerV6})
    if (announcer) announcer->Stop();
  for (cNetworkListener* listener : {m_pListener, m_pListenerV6})
    if (listener) listener->Stop();
}

// Restarts a family only if it was hosted and its listener has ended, so a call while still
// accepting does nothing.
void cNetwork::AcceptClients() {
  if (m_pListener && !m_pListener->IsRunning() && m_iPort) {
    m_pListener->AcceptConnections("anyip4", uint32_t(m_iPort));
    if (m_pAnnouncer && !m_pAnnouncer->IsRunning()) m_pAnnouncer->Start();
  }
  if (m_pListenerV6 && !m_pListenerV6->IsRunning() && m_iPortV6) {
    m_pListenerV6->AcceptConnections("anyip6", uint32_t(m_iPortV6));
    if (m_pAnnouncerV6 && !m_pAnnouncerV6->IsRunning()) m_pAnnouncerV6->Start();
  }
}

int cNetwork::GetServerIP(ZYRString& out) {
  winapi::EnterCriticalSection(&m_socketLock);
  int length = -1;
  if (m_pServer) {
    m_pServer->Socket()->CopyRemoteIP(out);
    length = int(out.GetLength());
  }
  winapi::LeaveCriticalSection(&m_socketLock);
  // Reported after the lock is released. A host has no server connection and so ends up here as
  // well.
  if (length < 0) Error("Failed to get server IP, use GetDeviceIP or GetDeviceIPv6 instead");
  return length;
}

void cNetwork::SetLatency(uint32_t milliseconds) {
  // Clamped to 1 to 1000 ms: 0 becomes 1, so the thread still sleeps between ticks, and 5000
  // becomes 1000.
  m_iLatency = milliseconds < 1 ? 1 : milliseconds > 1000 ? 1000 : milliseconds;
}

void cNetwork::Update() { Warning("Function cNetwork::Update() not complete"); }

uint32_t cNetwork::Run() {
  if (m_bHost) {
    m_bTicking = true;
    while (!IsStopRequested()) {
      if (m_bLeaving) {
        LeaveServer();
        break;
      }
      UpdateServer();
      SleepSafe(m_iLatency);
    }
    m_bTicking = false;
  } else {
    // A connection set beforehand by AdoptServerConnection is kept, and then neither the search
    // nor the handshake runs here.
    if (!m_pServer) ConnectClient();
    if (m_pServer && !IsStopRequested()) {
      m_bTicking = true;
      while (!IsStopRequested()) {
        if (m_bLeaving) {
          LeaveClient();
          break;
        }
        const bool stopped = UpdateClient();
        if (m_pServer->HasEnded()) {
          // A read that ran out only marks the connection ended: closing it lets the host drop
          // this client rather than keep it half-joined.
          winapi::EnterCriticalSection(&m_socketLock);
          m_pServer->Close();
          winapi::LeaveCriticalSection(&m_socketLock);
          // News of the other clients came only through the host, so with it gone none of them can
          // be reached.
          MarkOthersDisconnected();
          break;
        }
        if (stopped) break;
        SleepSafe(m_iLatency);
      }
      m_bTicking = false;
    }
  }
  // After a leave or a lost host no stop need have been requested; the connections then stay in
  // place for Close's Stop and for DeleteObjects.
  if (IsStopRequested()) {
    LockClients();
    winapi::EnterCriticalSection(&m_socketLock);
    delete m_pServer;
    m_pServer = nullptr;
    for (uint32_t i = 1; i < m_iNumClients; ++i) {
      if (!m_pConnections) break;
      delete m_pConnections[i];
      m_pConnections[i] = nullptr;
    }
    for (const Pending& pending : m_pending) delete pending.connection;
    m_pending.clear();
    winapi::LeaveCriticalSection(&m_socketLock);
    UnlockClients();
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Joining

bool cNetwork::Discover(uint32_t& port, char* ip) {
  m_pDiscovery->SetListenPort("anyip4", kAnnouncePort);
  m_pDiscoveryV6->SetListenPort("anyip6", kAnnouncePortIPv6);
  cNetworkPacket packet;
  ZYRString name;
  for (;;) {
    BroadcastListener* from = m_pDiscovery->GetPacketWaiting()     ? m_pDiscovery
                              : m_pDiscoveryV6->GetPacketWaiting() ? m_pDiscoveryV6
                                                                   : nullptr;
    if (!from) {
      if (IsStopRequested()) return false;
      SleepSafe(50);
      continue;
    }
    // A datagram that cannot be read, names another network or carries no port is passed over.
    uint32_t fromPort = 0;
    // Fills ip with the sender's address, which is where the client will connect; the port comes
    // from the packet's contents, not from fromPort.
    if (!from->GetPacket(packet, fromPort, ip)) continue;
    packet.GetString(name);
    // Length and bytes must both match, so "Game" finds neither "Game2" nor "game". The last test
    // needs four bytes left for the port: with the position at 6 and a size of 9, the packet is
    // skipped.
    if (name.GetNumBytes() != m_sNetworkName.GetNumBytes() ||
        std::memcmp(name.GetStr(), m_sNetworkName.GetStr(), name.GetNumBytes()) != 0 ||
        packet.GetPos() + 4 > packet.GetSize())
      continue;
    port = packet.GetUInt();
    if (port == 0 || port > 65535) continue;
    m_pDiscovery->Close();
    m_pDiscoveryV6->Close();
    return true;
  }
}

void cNetwork::ConnectClient() {
  winapi::EnterCriticalSection(&m_socketLock);
  delete m_pServer;
  m_pServer = nullptr;
  winapi::LeaveCriticalSection(&m_socketLock);

  char ip[65] = {};
  uint32_t port = m_iJoinPort;
  const bool byName = m_pDiscovery != nullptr;
  if (byName) {
    if (!Discover(port, ip)) return;
  } else {
    std::memcpy(ip, m_szServerIP, sizeof(m_szServerIP));
  }
  auto* server = new cNetworkConnection(new ZYRSocket());
  winapi::EnterCriticalSection(&m_socketLock);
  // Published before connecting, so that Stop can reach it from another thread. Either Stop sees
  // this pointer and closes it, or its request came earlier and the test below sees that.
  m_pServer = server;
  winapi::LeaveCriticalSection(&m_socketLock);
  if (IsStopRequested() || !server->Socket()->Connect(ip, port, kConnectTimeout)) {
    if (!IsStopRequested())
      Warning(byName ? "Failed to connect to specified network - check your firewall permissions"
                     : "Failed to connect to server IP");
    winapi::EnterCriticalSection(&m_socketLock);
    delete m_pServer;
    m_pServer = nullptr;
    winapi::LeaveCriticalSection(&m_socketLock);
    return;
  }
  PrepareConnection(server->Socket());
  HandshakeClient();
  if (server->HasEnded() && !IsStopRequested())
    Warning("Failed to join network, the host did not complete the handshake");
}

void cNetwork::AdoptServerConnection(ZYRSocket* socket) {
  auto* connection = new cNetworkConnection(socket);
  winapi::EnterCriticalSection(&m_socketLock);
  m_pServer = connection;
  winapi::LeaveCriticalSection(&m_socketLock);
}

// Each read must match, in order, a write in AdoptClientConnection: the verdict, the own ID, the
// count, then ID, name and variables for each client.
void cNetwork::HandshakeClient() {
  ZYRSocket* server = m_pServer->Socket();
  m_pServer->SendString(m_sClientName.GetStr());
  // Pushes the name out before the blocking read; the host answers only once it has the name.
  m_pServer->Pump(NetworkSeconds());
  // Zero can mean a refusal or a read that failed, and only HasEnded tells them apart.
  if (server->RecvUInt() == 0) {
    if (!server->HasEnded()) Warning("Failed to connect to specified network, client name is not unique");
    return;
  }
  const uint32_t id = server->RecvUInt();
  if (server->HasEnded()) return;
  LockClients();
  m_iOwnClientID = id;
  m_pClients[0]->m_iClientID = id;
  // The own record had ID 0 until now, and AppendRecord leaves such records out of the table.
  m_clientTable.AddItem(m_pClients[0], id);
  m_pClients[0]->MarkAllNew();
  UnlockClients();

  // Counts the host and the earlier clients but not this one: the second client to join gets ID 3
  // and a count of 2.
  const uint32_t count = server->RecvUInt();
  if (count > kMaxClientsListed) {
    DropOverLimits(server);
    return;
  }
  ZYRString name;
  for (uint32_t i = 0; i < count && !server->HasEnded(); ++i) {
    const uint32_t clientID = server->RecvUInt();
    server->RecvString(name);
    if (server->HasEnded()) break;
    auto* record = new cNetworkClient(clientID, name.GetStr());
    // Read before the entry is judged, because even a skipped entry's variables must be consumed
    // for the next one to start at the right place.
    const bool whole = ReadVariableList(server, record, true);
    if (!whole || clientID == 0 || Find(clientID)) {
      delete record;
      if (!whole) break;
      continue;
    }
    AppendRecord(record, nullptr);
  }
}

// Takes ownership of both arguments. The two arrays share one index and grow together by ten, so
// the eleventh record moves both to a capacity of 20.
void cNetwork::AppendRecord(cNetworkClient* record, cNetworkConnection* connection) {
  LockClients();
  winapi::EnterCriticalSection(&m_socketLock);
  if (m_iNumClients == m_iCapacity) {
    auto** clients = new cNetworkClient*[m_iCapacity + 10]();
    auto** connections = new cNetworkConnection*[m_iCapacity + 10]();
    for (uint32_t i = 0; i < m_iNumClients; ++i) {
      clients[i] = m_pClients[i];
      connections[i] = m_pConnections[i];
    }
    delete[] m_pClients;
    delete[] m_pConnections;
    m_pClients = clients;
    m_pConnections = connections;
    m_iCapacity += 10;
  }
  m_pClients[m_iNumClients] = record;
  m_pConnections[m_iNumClients] = connection;
  ++m_iNumClients;
  if (record->m_iClientID) m_clientTable.AddItem(record, record->m_iClientID);
  winapi::LeaveCriticalSection(&m_socketLock);
  UnlockClients();
}

// ---------------------------------------------------------------------------------------------
// The server side of the handshake

void cNetwork::TakeNewConnections(cNetworkListener* listener) {
  if (!listener) return;
  while (ZYRSocket* connection = listener->GetNewConnection()) {
    PrepareConnection(connection);
    winapi::EnterCriticalSection(&m_socketLock);
    // The time starts the wait for the client's name. The lock is needed because Stop walks this
    // list from other threads.
    m_pending.push_back({new cNetworkConnection(connection), NetworkSeconds()});
    winapi::LeaveCriticalSection(&m_socketLock);
  }
}

void cNetwork::NewClient(cNetworkConnection* connection) {
  ZYRString name;
  connection->Socket()->RecvString(name);
  AdoptClientConnection(connection, name.GetStr());
}

// Takes over the connection: it ends up in the client list or, if the peer is lost during the
// handshake, is deleted here, so the caller must not use it afterwards.
void cNetwork::AdoptClientConnection(cNetworkConnection* connection, const char* name) {
  auto* record = new cNetworkClient(uint32_t(m_iNextClientID++), name);
  connection->SendUInt(1);
  connection->SendUInt(record->m_iClientID);
  connection->SendUInt(m_iNumClients);
  for (uint32_t i = 0; i < m_iNumClients && !connection->HasEnded(); ++i) {
    cNetworkClient* listed = m_pClients[i];
    connection->SendUInt(listed->m_iClientID);
    connection->SendString(listed->m_sName.GetStr());
    // Held from the count to the last variable, so that the number announced matches the entries
    // that follow.
    listed->Lock();
    const uint32_t count = listed->GetVariableCount();
    connection->SendUInt(count);
    for (uint32_t v = 0; v < count && !connection->HasEnded(); ++v) {
      const cNetworkVariable* var = listed->GetVariable(v);
      connection->SendString(var->m_sName.GetStr());
      connection->SendUInt(uint32_t(var->m_iType));
      connection->SendUInt(uint32_t(var->m_iMode));
      connection->SendInt(var->m_value.i);
    }
    listed->Unlock();
  }
  // Gives a broken connection the chance to show itself before the newcomer is listed and
  // announced to the others.
  connection->Pump(NetworkSeconds());
  if (connection->HasEnded()) {
    delete record;
    delete connection;
    return;
  }
  // The list carries no disconnected flag: the records listed that have left follow as
  // client-left codes.
  for (uint32_t i = 1; i < m_iNumClients; ++i) {
    if (!m_pClients[i]->m_bDisconnected) continue;
    connection->SendUInt(4);
    connection->SendUInt(m_pClients[i]->m_iClientID);
  }
  AppendRecord(record, connection);
  // The newcomer is the last record and is left out: with four records, indices 1 and 2 are told
  // about index 3.
  for (uint32_t i = 1; i + 1 < m_iNumClients; ++i) {
    cNetworkConnection* other = m_pConnections[i];
    if (!other || other->HasEnded()) continue;
    other->SendUInt(1);
    other->SendUInt(record->m_iClientID);
    other->SendString(record->m_sName.GetStr());
  }
}

}  // namespace zyr
