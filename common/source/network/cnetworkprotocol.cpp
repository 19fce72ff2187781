// cNetwork's running protocol: the host and client ticks, every code both ways, routing of user
// messages through the host, pings, keep-alives and disconnection.
#include <bit>

#include "network/cnetwork.h"
#include "network/cnetworkclient.h"
#include "network/cnetworkconnection.h"
#include "network/cnetworkframing.h"
#include "network/cnetworklistener.h"
#include "network/cnetworkmessage.h"
#include "network/netclock.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

// The drop reports name the time-out.
constexpr float kPingInterval = 2.0f;
constexpr float kPingTimeout = 20.0f;

class QueueLock {
 public:
  explicit QueueLock(winapi::CRITICAL_SECTION& lock) : m_lock(lock) { winapi::EnterCriticalSection(&m_lock); }
  ~QueueLock() { winapi::LeaveCriticalSection(&m_lock); }

 private:
  winapi::CRITICAL_SECTION& m_lock;
};

// Head and tail are either both null or both set; the tail test relies on it. Clearing m_pNext
// first keeps a message that came from another list from pulling its old neighbours along. The
// caller holds m_queueLock.
void Append(cNetworkMessage*& head, cNetworkMessage*& tail, cNetworkMessage* message) {
  message->m_pNext = nullptr;
  if (tail) tail->m_pNext = message;
  else head = message;
  tail = message;
}

// Writes code 5 in the order the reading side expects: sender, recipient only towards the host,
// size, bytes. A client needs no recipient field because what reaches it is meant for it.
void SendUserMessage(cNetworkConnection* to, const cNetworkMessage* message, bool withRecipient) {
  to->SendUInt(5);
  to->SendUInt(message->m_iFromClientID);
  if (withRecipient) to->SendUInt(message->m_iToClientID);
  to->SendUInt(message->m_packet.GetSize());
  to->SendData(message->m_packet.GetRaw(), message->m_packet.GetSize());
}

// New variables (name, mode, type, value) or changed ones (index, value) of one record.
void SendVariables(cNetworkConnection* to, cNetworkClient* owner, bool fresh, uint32_t count) {
  // The count goes out before the entries, so it has to equal the number of flags the loop will
  // find. The caller keeps the record locked from CountChanges to here for that reason.
  to->SendUInt(count);
  for (uint32_t i = 0; i < owner->GetVariableCount() && !to->HasEnded(); ++i) {
    const cNetworkVariable* var = owner->GetVariable(i);
    if (fresh ? !var->m_bNew : !var->m_bChanged) continue;
    if (fresh) {
      to->SendString(var->m_sName.GetStr());
      to->SendUInt(uint32_t(var->m_iMode));
      to->SendUInt(uint32_t(var->m_iType));
    } else {
      // Only the position is sent, so it must name the same variable in the receiver's copy of the
      // record.
      to->SendUInt(i);
    }
    to->SendInt(var->m_value.i);
  }
}

// Counts the new variables (clearing their changed flag) and then the changed ones.
void CountChanges(cNetworkClient* owner, uint32_t& fresh, uint32_t& changed) {
  fresh = changed = 0;
  for (uint32_t i = 0; i < owner->GetVariableCount(); ++i) {
    cNetworkVariable* var = owner->GetVariable(i);
    if (var->m_bNew) {
      // A new variable is sent whole with its current value. Left flagged as changed, it would be
      // picked up by the changed list too, which would then hold more entries than its count.
      var->m_bChanged = false;
      ++fresh;
    } else if (var->m_bChanged) {
      ++changed;
    }
  }
}

void ClearChanges(cNetworkClient* owner) {
  for (uint32_t i = 0; i < owner->GetVariableCount(); ++i) {
    owner->GetVariable(i)->m_bNew = false;
    owner->GetVariable(i)->m_bChanged = false;
  }
}

}  // namespace

cNetworkClient* cNetwork::Find(uint32_t client) const { return m_clientTable.GetItem(client); }

int32_t cNetwork::IndexOf(uint32_t client) const {
  for (uint32_t i = 0; i < m_iNumClients; ++i)
    if (m_pClients[i]->m_iClientID == client) return int32_t(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Variables read from a connection

bool cNetwork::ReadVariableList(ZYRSocket* from, cNetworkClient* into, bool typeFirst) {
  // The two numbers after the name are type and mode or mode and type, as typeFirst says.
  // SendVariables writes the mode first, so the callers for code 2 pass false.
  const uint32_t count = from->RecvUInt();
  if (count > kMaxVariables) DropOverLimits(from);
  ZYRString name;
  for (uint32_t i = 0; i < count && !from->HasEnded(); ++i) {
    from->RecvString(name);
    const uint32_t first = from->RecvUInt();
    const uint32_t second = from->RecvUInt();
    const int32_t value = from->RecvInt();
    if (from->HasEnded()) break;
    // At the variable limit a name the record already has may still be updated; only one that
    // would add a variable ends the connection.
    if (name.GetNumBytes() > kMaxNameBytes ||
        (into->GetVariableCount() >= kMaxVariables && !into->VariableExists(name.GetStr()))) {
      DropOverLimits(from);
      break;
    }
    const uint32_t type = typeFirst ? first : second;
    const int32_t mode = int32_t(typeFirst ? second : first);
    if (type) into->SetFloat(name.GetStr(), std::bit_cast<float>(value), mode);
    else into->SetInt(name.GetStr(), value, mode);
  }
  return !from->HasEnded();
}

bool cNetwork::ReadChanges(ZYRSocket* from, cNetworkClient* into) {
  const uint32_t count = from->RecvUInt();
  if (count > kMaxVariables) DropOverLimits(from);
  for (uint32_t i = 0; i < count && !from->HasEnded(); ++i) {
    const uint32_t index = from->RecvUInt();
    const int32_t value = from->RecvInt();
    if (from->HasEnded()) break;
    // With no record to change, the pairs are still read, so the next read starts at the next
    // code.
    if (!into) continue;
    if (into->GetVariableType(index)) into->ChangeFloat(index, std::bit_cast<float>(value));
    else into->ChangeInt(index, value);
  }
  return !from->HasEnded();
}

// A user message's size and bytes; from and to are already read. A size of 0 carries nothing;
// one above the packet's capacity cannot be skipped safely and ends the connection.
void cNetwork::ReadUserMessage(ZYRSocket* from, uint32_t fromClient, uint32_t toClient, bool atHost) {
  const uint32_t size = from->RecvUInt();
  if (from->HasEnded() || size == 0) return;
  if (size > cNetworkPacket::kCapacity) {
    DropOverLimits(from);
    return;
  }
  auto* message = new cNetworkMessage();
  uint32_t received = 0;
  while (received < size) {
    const int32_t got = from->RecvData(message->m_packet.GetRaw() + received, int32_t(size - received));
    if (got <= 0) break;
    received += uint32_t(got);
  }
  if (received < size) {
    delete message;
    return;
  }
  message->m_packet.SetReceived(size);
  message->m_iFromClientID = fromClient;
  message->m_iToClientID = toClient;
  QueueLock lock(m_queueLock);
  // A client keeps all it gets. On a host with ID 1, a message to 1 goes to the incoming queue,
  // one to 3 to the outgoing queue for relaying, and one to 0 to both.
  if (!atHost || toClient == m_iOwnClientID) {
    Append(m_pInHead, m_pInTail, message);
  } else if (toClient != 0) {
    Append(m_pOutHead, m_pOutTail, message);
  } else {
    // A single m_pNext allows a message in one queue only, and the two queues are emptied
    // separately, so the relay needs its own message. Its recipient stays 0 and its sender is
    // kept, which lets Addressed pass over the client it came from.
    auto* copy = new cNetworkMessage();
    copy->m_packet.Copy(message->m_packet);
    copy->m_iFromClientID = fromClient;
    Append(m_pInHead, m_pInTail, message);
    Append(m_pOutHead, m_pOutTail, copy);
  }
}

// Returns the length of the message at the front of the buffer once all of it is there, else 0,
// and leaves it unread for the caller. The frame function judges the bytes present: at least 4 at
// first, and after kFrameIncomplete at least one more than were buffered, until it gives a length,
// finds the data broken or no more bytes have come.
uint32_t cNetwork::WholeMessage(cNetworkConnection* from, int64_t (*frame)(const char*, uint32_t)) {
  ZYRSocket* socket = from->Socket();
  int64_t length = kFrameIncomplete;
  for (uint32_t wanted = 4; length == kFrameIncomplete && socket->HasBytes(wanted);
       wanted = socket->GetBufferedCount() + 1)
    length = frame(socket->GetBuffered(), socket->GetBufferedCount());
  if (length > 0 && socket->HasBytes(uint32_t(length))) {
    from->MessageWhole();
    return uint32_t(length);
  }
  if (length == kFrameBroken) DropOverLimits(socket);
  else if (!socket->HasEnded() && socket->GetBufferedCount() > 0) from->MessageWaits(NetworkSeconds());
  return 0;
}

void cNetwork::DropOverLimits(ZYRSocket* from) {
  ZYRString message;
  message.Format("Closed the network connection to %s, it went over the limits of %u variables a client, %u-byte "
                 "names, %u clients and %u-byte messages",
                 from->GetRemoteIP(), kMaxVariables, kMaxNameBytes, kMaxClientsListed, cNetworkPacket::kCapacity);
  Warning(message.GetStr());
  from->ForceClose();
}

// ---------------------------------------------------------------------------------------------
// Host

void cNetwork::UpdateServer() {
  // Messages read first can be relayed by SendChangesServer in the same tick, and CheckDisconnects
  // then catches connections that ended in either step.
  CheckMessagesServer();
  if (IsStopRequested()) return;
  SendChangesServer();
  if (IsStopRequested()) return;
  CheckDisconnects();
  if (IsStopRequested()) return;
  TakeNewConnections(m_pListener);
  TakeNewConnections(m_pListenerV6);
  const float now = NetworkSeconds();
  for (size_t i = 0; i < m_pending.size();) {
    cNetworkConnection* connection = m_pending[i].connection;
    bool named = WholeMessage(connection, FrameClientName) > 0;
    if (named) {
      // A look past the name finds the end of a client that gave up waiting for its answer and
      // closed: it is never adopted.
      connection->Socket()->HasBytes(connection->Socket()->GetBufferedCount() + 1);
      named = !connection->HasEnded();
    }
    if (!named && !connection->HasEnded()) {
      if (now - m_pending[i].since <= kNameWait) {
        ++i;
        continue;
      }
      ZYRString message;
      message.Format("Closed the network connection to %s, it did not send its name in time", connection->GetRemoteIP());
      Warning(message.GetStr());
    }
    // Erasing moves the next entry to position i, so i does not advance. The entry leaves the list
    // before NewClient or delete gets the pointer, under the same lock that covers the connection
    // changes in RemoveDeleted.
    winapi::EnterCriticalSection(&m_socketLock);
    m_pending.erase(m_pending.begin() + ptrdiff_t(i));
    winapi::LeaveCriticalSection(&m_socketLock);
    if (named) NewClient(connection);
    else delete connection;
  }
  for (uint32_t i = 1; i < m_iNumClients; ++i)
    if (m_pConnections[i]) m_pConnections[i]->Pump(now);
}

void cNetwork::SendToAllExcept(uint32_t code, uint32_t clientID, uint32_t skipIndex) {
  for (uint32_t i = 1; i < m_iNumClients; ++i) {
    cNetworkConnection* other = m_pConnections[i];
    if (i == skipIndex || !other || other->HasEnded()) continue;
    other->SendUInt(code);
    other->SendUInt(clientID);
  }
}

// A ping also carries the ping times of the whole client list, so clients learn each other's
// without asking. The start time and the cleared flag are what CheckMessagesServer needs for the
// answer: sent at 10.00 and answered at 10.05, the ping becomes 0.05 s.
void cNetwork::SendPing(uint32_t index, float now) {
  cNetworkConnection* to = m_pConnections[index];
  m_pClients[index]->m_bPingAnswered = false;
  m_pClients[index]->m_fPingStart = now;
  to->SendUInt(0);
  to->SendUInt(m_iNumClients);
  for (uint32_t c = 0; c < m_iNumClients; ++c) {
    to->SendUInt(m_pClients[c]->m_iClientID);
    to->SendFloat(c == 0 ? 0.0f : m_pClients[c]->m_fPing.load());
  }
  to->Mark();
}

void cNetwork::CheckMessagesServer() {
  for (uint32_t i = 1; i < m_iNumClients; ++i) {
    cNetworkConnection* connection = m_pConnections[i];
    if (!connection) continue;
    ZYRSocket* from = connection->Socket();
    cNetworkClient* sender = m_pClients[i];
    // Tested before each message, so the last one may overrun the budget. Without it one busy
    // client could keep the rest waiting.
    for (uint32_t read = 0; read < kReadBudget && !IsStopRequested();) {
      const uint32_t length = WholeMessage(connection, FrameToHost);
      if (length == 0) break;
      read += length;
      const uint32_t code = from->RecvUInt();
      if (from->HasEnded()) break;
      if (code == 0) {
        sender->m_fPing = NetworkSeconds() - sender->m_fPingStart;
        sender->m_bPingAnswered = true;
        connection->Answered();
      } else if (code == 2) {
        ReadVariableList(from, sender, false);
      } else if (code == 3) {
        ReadChanges(from, sender);
      } else if (code == 5) {
        from->RecvUInt();  // the from-client ID is the connection's, never the one claimed
        const uint32_t to = from->RecvUInt();
        if (!from->HasEnded()) ReadUserMessage(from, sender->m_iClientID, to, true);
      } else if (code == 6) {
        if (!sender->m_bDisconnected) {
          SendToAllExcept(4, sender->m_iClientID, i);
          sender->m_bDisconnected = true;
        }
        // The close tells the client that all it sent before leaving has arrived.
        connection->Close();
      } else if (code == 7) {
        // Numbers depend on the direction: 6 from a client means it leaves, 6 to a client answers
        // its keep-alive.
        connection->SendUInt(6);
      } else {
        break;
      }
    }
  }
}

void cNetwork::SendChangesServer() {
  const float now = NetworkSeconds();
  for (uint32_t i = 1; i < m_iNumClients; ++i) {
    cNetworkClient* record = m_pClients[i];
    cNetworkConnection* to = m_pConnections[i];
    if (!to) continue;
    // Both spans count from the last ping sent. Sent at 100 s and answered, the next goes out
    // after 102 s; still unanswered after 120 s, the connection is dropped. No second ping goes
    // out while one is open.
    if (record->m_bPingAnswered && now - record->m_fPingStart > kPingInterval)
      SendPing(i, now);
    else if (!record->m_bPingAnswered && now - record->m_fPingStart > kPingTimeout && !to->HasEnded())
      to->Drop("it answered no ping for 20 s");
  }

  for (uint32_t owner = 0; owner < m_iNumClients; ++owner) {
    cNetworkClient* record = m_pClients[owner];
    record->Lock();
    uint32_t fresh, changed;
    CountChanges(record, fresh, changed);
    if (fresh || changed) {
      for (uint32_t i = 1; i < m_iNumClients; ++i) {
        cNetworkConnection* to = m_pConnections[i];
        if (i == owner || !to || to->HasEnded()) continue;
        if (fresh) {
          to->SendUInt(2);
          to->SendUInt(record->m_iClientID);
          SendVariables(to, record, true, fresh);
        }
        if (changed && !to->HasEnded()) {
          to->SendUInt(3);
          to->SendUInt(record->m_iClientID);
          SendVariables(to, record, false, changed);
        }
      }
      // All recipients share one set of flags, so they are cleared after the last of them.
      // Clearing inside the loop would leave later clients without the values.
      ClearChanges(record);
    }
    record->Unlock();
  }

  SendOutgoing(now);
}

void cNetwork::CheckDisconnects() {
  for (uint32_t i = 1; i < m_iNumClients; ++i) {
    cNetworkClient* record = m_pClients[i];
    cNetworkConnection* connection = m_pConnections[i];
    // Goes on only for a record not yet marked whose connection is missing or ended, or which is
    // to be kicked. A kicked client's connection may still be open and is closed next.
    if (record->m_bDisconnected || !(!connection || connection->HasEnded() || record->m_bKick)) continue;
    if (connection && !connection->HasEnded()) connection->Close();
    SendToAllExcept(4, record->m_iClientID, i);
    LockClients();
    record->m_bDisconnected = true;
    // The record stays in the list as disconnected, and RemoveDeleted frees it only after
    // m_bDelete has been set to true.
    record->m_bDelete = false;
    UnlockClients();
  }
  RemoveDeleted();
}

// Fills the gap with the last record instead of shifting: with 5 records, removing position 2
// moves position 4 there and leaves 4. The loop then looks at position 2 again, since the moved
// record has not been checked. Position 0, the own record, is never removed here.
void cNetwork::RemoveDeleted() {
  for (uint32_t i = 1; i < m_iNumClients;) {
    cNetworkClient* record = m_pClients[i];
    if (!record->m_bDelete) {
      ++i;
      continue;
    }
    LockClients();
    winapi::EnterCriticalSection(&m_socketLock);
    cNetworkConnection* connection = m_pConnections ? m_pConnections[i] : nullptr;
    --m_iNumClients;
    m_pClients[i] = m_pClients[m_iNumClients];
    if (m_pConnections) m_pConnections[i] = m_pConnections[m_iNumClients];
    m_clientTable.RemoveItem(record->m_iClientID);
    winapi::LeaveCriticalSection(&m_socketLock);
    UnlockClients();
    delete connection;
    delete record;
  }
}

// ---------------------------------------------------------------------------------------------
// Client

bool cNetwork::UpdateClient() {
  CheckMessagesClient();
  if (IsStopRequested()) return true;
  SendChangesClient();
  return IsStopRequested();
}

void cNetwork::CheckMessagesClient() {
  ZYRSocket* server = m_pServer->Socket();
  ZYRString name;
  while (!IsStopRequested() && WholeMessage(m_pServer, FrameToClient)) {
    const uint32_t code = server->RecvUInt();
    if (server->HasEnded()) {
      Warning("Server disconnected whilst trying to check shared variables");
      break;
    }
    if (code == 0) {
      m_pServer->SendUInt(0);
      const uint32_t count = server->RecvUInt();
      for (uint32_t i = 0; i < count && !server->HasEnded(); ++i) {
        const uint32_t id = server->RecvUInt();
        const float ping = server->RecvFloat();
        if (cNetworkClient* record = server->HasEnded() ? nullptr : Find(id)) record->m_fPing = ping;
      }
    } else if (code == 1) {
      const uint32_t id = server->RecvUInt();
      server->RecvString(name);
      if (server->HasEnded()) break;
      if (m_iNumClients >= kMaxClientsListed) {
        DropOverLimits(server);
        break;
      }
      if (id != 0 && !Find(id)) AppendRecord(new cNetworkClient(id, name.GetStr()), nullptr);
    } else if (code == 2 || code == 3) {
      const uint32_t id = server->RecvUInt();
      cNetworkClient* owner = Find(id);
      // An update for an unknown client has nowhere to go, and one for the own record would
      // overwrite values this client itself sends out. Either way the list must be read to reach
      // the next code.
      const char* refusal = !owner                 ? "Received variable update for non existant client"
                            : id == m_iOwnClientID ? "Received variable update for own variables"
                                                   : nullptr;
      if (refusal) Warning(refusal);
      if (code == 3) {
        ReadChanges(server, refusal ? nullptr : owner);
      } else {
        // A refused list is read into a scratch record and dropped.
        cNetworkClient scratch(0, "");
        ReadVariableList(server, refusal ? &scratch : owner, false);
      }
    } else if (code == 4) {
      const uint32_t id = server->RecvUInt();
      cNetworkClient* record = Find(id);
      if (id == m_iOwnClientID) Warning("Received disconnect message for self");
      else if (!record) Warning("Received disconnect message for non-existant client");
      else {
        LockClients();
        record->m_bDisconnected = true;
        record->m_bDelete = false;
        UnlockClients();
      }
    } else if (code == 5) {
      const uint32_t from = server->RecvUInt();
      ReadUserMessage(server, from, m_iOwnClientID, false);
    } else if (code == 6) {
      m_bKeepAliveAnswered = true;
      m_pServer->Answered();
    } else {
      break;
    }
  }
  RemoveDeleted();
}

void cNetwork::SendChangesClient() {
  cNetworkConnection* server = m_pServer;
  if (server->HasEnded()) return;
  const float now = NetworkSeconds();
  // One keep-alive is open at a time: the next goes out more than 2 s after the last, and only
  // once code 6 has answered it.
  if (m_bKeepAliveAnswered && now - m_fLastKeepAlive > kPingInterval) {
    server->SendUInt(7);
    server->Mark();
    m_fLastKeepAlive = now;
    m_bKeepAliveAnswered = false;
  } else if (!m_bKeepAliveAnswered && now - m_fLastKeepAlive > kPingTimeout) {
    server->Drop("it answered no keep-alive for 20 s");
    return;
  }

  cNetworkClient* own = m_pClients[0];
  own->Lock();
  uint32_t fresh, changed;
  CountChanges(own, fresh, changed);
  if (fresh) {
    // No owner ID is sent, unlike in the host's lists: the host takes the record of the connection
    // it reads from as the owner.
    server->SendUInt(2);
    SendVariables(server, own, true, fresh);
    for (uint32_t i = 0; i < own->GetVariableCount(); ++i) own->GetVariable(i)->m_bNew = false;
  }
  // Each kind of flag is cleared only after its own list. When the connection ends during the
  // first list, the changed flags stay set.
  if (changed && !server->HasEnded()) {
    server->SendUInt(3);
    SendVariables(server, own, false, changed);
    for (uint32_t i = 0; i < own->GetVariableCount(); ++i) own->GetVariable(i)->m_bChanged = false;
  }
  own->Unlock();

  SendOutgoing(now);
  server->Pump(now);
}

void cNetwork::MarkOthersDisconnected() {
  LockClients();
  for (uint32_t i = 1; i < m_iNumClients; ++i) m_pClients[i]->m_bDisconnected = true;
  UnlockClients();
}

// ---------------------------------------------------------------------------------------------
// User messages

void cNetwork::SendMessage(uint32_t toClient, cNetworkMessage* message) {
  // A client still without its ID is 0 itself, yet 0 there means every client.
  const uint32_t own = m_iOwnClientID;
  // The message belongs to cNetwork from this call on: one addressed to the sender itself is
  // deleted here, the rest by SendOutgoing.
  if (own != 0 && toClient == own) {
    delete message;
    return;
  }
  LockClients();
  const bool known = toClient == 0 || Find(toClient);
  UnlockClients();
  if (!known) Warning("Invalid client ID detected in network SendMessage(), message will be ignored");
  QueueLock lock(m_queueLock);
  message->m_iToClientID = toClient;
  Append(m_pOutHead, m_pOutTail, message);
}

// Recipient 0 means everyone but the sender: for a message from 2 to 0 with clients 2, 3 and 4 it
// is true for 3 and 4. It reads m_pConnections, so it is for the host only.
bool cNetwork::Addressed(const cNetworkMessage* message, uint32_t index) const {
  const uint32_t id = m_pClients[index]->m_iClientID;
  return m_pConnections[index] && (message->m_iToClientID == 0 ? id != message->m_iFromClientID
                                                                : id == message->m_iToClientID);
}

// One recipient that holds is enough to hold the message for all, because it is sent to them in
// one go.
bool cNetwork::Held(const cNetworkMessage* message, float now) const {
  if (!m_bHost) return m_pServer->Holds(now);
  for (uint32_t i = 1; i < m_iNumClients; ++i)
    if (Addressed(message, i) && m_pConnections[i]->Holds(now)) return true;
  return false;
}

bool cNetwork::SendOutgoing(float now) {
  for (cNetworkMessage* message = TakeOutgoing(); message;) {
    cNetworkMessage* next = message->m_pNext;
    if (message->m_iFromClientID == 0) message->m_iFromClientID = m_iOwnClientID;
    // Asked before the first send: stopping halfway through the recipients would send the message
    // twice to some of them later. Returning it with all that follow it keeps the order.
    if (Held(message, now)) {
      ReturnOutgoing(message);
      return false;
    }
    if (!m_bHost) SendUserMessage(m_pServer, message, true);
    for (uint32_t i = 1; m_bHost && i < m_iNumClients; ++i)
      if (Addressed(message, i)) SendUserMessage(m_pConnections[i], message, false);
    delete message;
    message = next;
  }
  return true;
}

// Detaches the whole queue at once, so sending runs without m_queueLock and other threads can go
// on queueing.
cNetworkMessage* cNetwork::TakeOutgoing() {
  QueueLock lock(m_queueLock);
  cNetworkMessage* messages = m_pOutHead;
  m_pOutHead = m_pOutTail = nullptr;
  return messages;
}

// Needs at least one message. They go back in front of those queued meanwhile: with 2 and 3
// returned and 4 added since, the queue is 2, 3, 4. The walk to the end needs no lock, as the list
// is still the caller's alone.
void cNetwork::ReturnOutgoing(cNetworkMessage* messages) {
  cNetworkMessage* last = messages;
  while (last->m_pNext) last = last->m_pNext;
  QueueLock lock(m_queueLock);
  last->m_pNext = m_pOutHead;
  m_pOutHead = messages;
  if (!m_pOutTail) m_pOutTail = last;
}

cNetworkMessage* cNetwork::GetMessage() {
  QueueLock lock(m_queueLock);
  cNetworkMessage* message = m_pInHead;
  if (!message) return nullptr;
  m_pInHead = message->m_pNext;
  // Otherwise Append would link the next message to one that the caller now owns and may have
  // deleted.
  if (!m_pInHead) m_pInTail = nullptr;
  message->m_pNext = nullptr;
  return message;
}

}  // namespace zyr
