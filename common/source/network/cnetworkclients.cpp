// cNetwork's client records as the program sees them: the client iteration, queries, user
// values, shared variables, kicking and deleting.
#include <cstring>

#include "network/cnetwork.h"
#include "network/cnetworkclient.h"
#include "network/cnetworkconnection.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {

// Copies the IDs under the lock and then walks the copy, so the caller holds no lock between
// calls. A client that joins meanwhile is not seen, and one already listed may be gone when its ID
// comes up.
uint32_t cNetwork::GetFirstClient() {
  // An index of 0 or more marks an iteration under way; the shared list would be overwritten by a
  // second one.
  if (m_iIterIndex >= 0) {
    Error("Failed to GetFirstClient(), GetNextClient() must be called until it returns 0 first.");
    return 0;
  }
  LockClients();
  // A single record with ID 0 counts as no client. The index stays negative here, so the next
  // GetFirstClient is allowed at once.
  if (m_iNumClients == 0 || (m_iNumClients == 1 && m_pClients[0]->m_iClientID == 0)) {
    UnlockClients();
    return 0;
  }
  m_iteration.clear();
  for (uint32_t i = 0; i < m_iNumClients; ++i) m_iteration.push_back(m_pClients[i]->m_iClientID);
  UnlockClients();
  m_iIterIndex = 0;
  return m_iteration[0];
}

// With three IDs the index goes from 0 to 1 and 2; at 3 it falls back to -1, the list is emptied
// and 0 ends the loop. Leaving the loop early keeps the index set and makes the next
// GetFirstClient fail.
uint32_t cNetwork::GetNextClient() {
  if (m_iIterIndex < 0) return 0;
  if (uint32_t(++m_iIterIndex) < m_iteration.size()) return m_iteration[size_t(m_iIterIndex)];
  m_iIterIndex = -1;
  m_iteration.clear();
  return 0;
}

uint32_t cNetwork::GetNumClients() {
  if (!IsRunning()) return 0;
  LockClients();
  uint32_t count = m_iNumClients;
  if (count == 1 && m_pClients[0]->m_iClientID == 0) count = 0;
  UnlockClients();
  return count;
}

uint32_t cNetwork::GetNumActiveClients() {
  LockClients();
  uint32_t count = 0;
  // GetNumClients takes the client lock again, so this needs a lock that its owning thread can
  // enter twice. The call also makes the count 0 when the network is not running.
  if (GetNumClients() != 0)
    for (uint32_t i = 0; i < m_iNumClients; ++i) count += m_pClients[i]->m_bDisconnected ? 0 : 1;
  UnlockClients();
  return count;
}

int cNetwork::GetClientName(uint32_t client, ZYRString& out) {
  LockClients();
  const cNetworkClient* record = Find(client);
  if (record) out.SetStr(record->m_sName);
  UnlockClients();
  // After the unlock the pointer is only compared with null, never followed, as the record may
  // already be gone.
  if (!record) {
    Error("Invalid client ID passed to cNetwork::GetClientName()");
    return -1;
  }
  return int(out.GetLength());
}

int cNetwork::GetClientIP(uint32_t client, ZYRString& out) {
  if (!m_bHost) return -1;
  LockClients();
  // A client's record and its connection share one index, so both must be looked up under the same
  // lock.
  const int32_t index = IndexOf(client);
  if (index >= 0 && m_pConnections[index]) out.SetStr(m_pConnections[index]->GetRemoteIP());
  UnlockClients();
  if (index < 0) {
    Error("Invalid client ID passed to cNetwork::GetClientIP()");
    return -1;
  }
  return int(out.GetLength());
}

float cNetwork::GetClientPing(uint32_t client) {
  LockClients();
  const cNetworkClient* record = Find(client);
  const float ping = record ? record->m_fPing.load() : 0.0f;
  UnlockClients();
  return ping;
}

uint32_t cNetwork::GetClientDisconnected(uint32_t client) {
  LockClients();
  const cNetworkClient* record = Find(client);
  // An unknown ID reads as disconnected, so a caller waiting for a client to leave also stops once
  // its record is gone.
  const uint32_t disconnected = record ? record->m_bDisconnected.load() : 1;
  UnlockClients();
  return disconnected;
}

int32_t cNetwork::GetClientUserData(uint32_t client, uint32_t index) {
  if (index >= cNetworkClient::kUserValues) {
    Error("Can only get a maximum of 5 user values from a client");
    return 0;
  }
  LockClients();
  const cNetworkClient* record = Find(client);
  const int32_t value = record ? record->m_iUserValue[index] : 0;
  UnlockClients();
  return value;
}

void cNetwork::SetClientUserData(uint32_t client, uint32_t index, int32_t value) {
  if (index >= cNetworkClient::kUserValues) return Error("Can only store a maximum of 5 user values in a client");
  LockClients();
  // Changes only the record in this program and sends nothing; an unknown ID is ignored without an
  // error.
  if (cNetworkClient* record = Find(client)) record->m_iUserValue[index] = value;
  UnlockClients();
}

float cNetwork::GetClientFloat(uint32_t client, const char* name) {
  LockClients();
  cNetworkClient* record = Find(client);
  // GetFloat takes the record's own lock inside the client lock. Code that needs both must keep
  // this order, or two threads could block each other.
  const float value = record ? record->GetFloat(name) : 0.0f;
  UnlockClients();
  return value;
}

int32_t cNetwork::GetClientInt(uint32_t client, const char* name) {
  LockClients();
  cNetworkClient* record = Find(client);
  const int32_t value = record ? record->GetInt(name) : 0;
  UnlockClients();
  return value;
}

// The lock keeps record 0 in place while the network thread may grow the array.
bool cNetwork::LocalVariableFits(const char* name) {
  // The terminator is not counted, and a name of exactly kMaxNameBytes passes. The message framing
  // uses the same cap and treats a longer name as broken, which ends the connection.
  if (name && std::strlen(name) > kMaxNameBytes) {
    Error("Failed to set network variable, its name must be at most 1024 bytes");
    return false;
  }
  cNetworkClient* own = m_pClients[0];
  // At the cap an existing variable can still be set, since only a new name would raise the count.
  if (own->GetVariableCount() >= kMaxVariables && !own->VariableExists(name)) {
    Error("Failed to set network variable, a client can share at most 1024 variables");
    return false;
  }
  return true;
}

void cNetwork::SetLocalFloat(const char* name, float value, int32_t mode) {
  LockClients();
  // Without a client array the call does nothing and reports nothing. The check and the set share
  // one hold of the lock, so record 0 cannot change between them.
  if (m_pClients && LocalVariableFits(name)) m_pClients[0]->SetFloat(name, value, mode);
  UnlockClients();
}

void cNetwork::SetLocalInt(const char* name, int32_t value, int32_t mode) {
  LockClients();
  if (m_pClients && LocalVariableFits(name)) m_pClients[0]->SetInt(name, value, mode);
  UnlockClients();
}

void cNetwork::KickClient(uint32_t client) {
  if (!m_bHost) return Error("Only the host can kick clients");
  LockClients();
  if (client == m_iOwnClientID) {
    UnlockClients();
    return Error("You cannot kick yourself off the network, use CloseNetwork instead");
  }
  // Only marks the record; no connection is closed here, so the client may still be listed when
  // this returns.
  if (cNetworkClient* record = Find(client)) record->m_bKick = true;
  UnlockClients();
}

void cNetwork::DeleteClient(uint32_t client) {
  LockClients();
  cNetworkClient* record = Find(client);
  // The state is kept in a local so that the error can be reported after the unlock. An unknown ID
  // counts as not connected and passes silently.
  const bool connected = record && !record->m_bDisconnected;
  if (record && !connected) record->m_bDelete = true;
  UnlockClients();
  if (connected) Error("Cannot delete a client that is still connected, you must wait for it to disconnect from the server");
}

}  // namespace zyr
