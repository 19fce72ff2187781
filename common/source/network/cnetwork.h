// cNetwork: one multiplayer game seen from one program, run on its own thread. The host listens,
// announces itself on the LAN and relays everything between its clients, taking part itself as
// client 1; a client finds the host by name or address and exchanges user messages and shared
// variables through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/cidregistry.h"
#include "core/zyrstring.h"
#include "core/zyrthread.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

class Broadcaster;
class BroadcastListener;
class cNetworkClient;
class cNetworkConnection;
class cNetworkListener;
class cNetworkMessage;
class ZYRSocket;

class cNetwork : public ZYRThread {
 public:
  static constexpr uint32_t kAnnouncePort = 45631;
  static constexpr uint32_t kAnnouncePortIPv6 = 45632;
  static constexpr uint32_t kConnectTimeout = 3000;
  static constexpr uint32_t kMaxAddressChars = 39;
  // Caps on what a peer may announce; beyond them the connection ends.
  static constexpr uint32_t kMaxVariables = 1024;
  static constexpr uint32_t kMaxNameBytes = 1024;
  static constexpr uint32_t kMaxClientsListed = 4096;
  // A new connection must send its name within kNameWait seconds. The ticks read only whole
  // messages, so a slow peer never holds them; cNetworkConnection bounds how long a message may
  // take to arrive, and bounds the sends, which wait for no one. The handshake a client reads
  // waits at most kReadTimeout ms per read. Each way the peer is dropped.
  static constexpr float kNameWait = 5.0f;
  static constexpr uint32_t kReadTimeout = 2000;
  // The most of one client's bytes a host's tick reads (a longer message is read whole): the
  // rest waits in the socket, so a client that sends without pause takes its share of the thread
  // and the others' messages keep flowing.
  static constexpr uint32_t kReadBudget = 1u << 18;
  // A close waits at most this many seconds for its peers to confirm what was sent before it.
  static constexpr float kCloseWait = 3.0f;
  // The receive buffer of every connection: up to this much of a tick's traffic comes in one recv
  // call.
  static constexpr uint32_t kConnectionBuffer = 1u << 16;

  cNetwork();
  ~cNetwork() override;

  void HostNetwork(const char* networkName, const char* clientName, int port, int portv6);
  void JoinNetwork(const char* networkName, const char* clientName);
  // The address has at most kMaxAddressChars characters (the command checks).
  void JoinNetwork(const char* ip, uint32_t port, const char* clientName);
  void StopAcceptingClients();
  void AcceptClients();
  int GetServerIP(ZYRString& out);
  void Stop() override;
  void Reset();
  // A network in its ticks delivers from its own thread what the game sent before the close,
  // waiting at most kCloseWait seconds for the peers to confirm it, and reports what they did not;
  // then the stop.
  void Close();

  void SendMessage(uint32_t toClient, cNetworkMessage* message);
  cNetworkMessage* GetMessage();
  void SetLatency(uint32_t milliseconds);
  uint32_t GetLatency() const { return m_iLatency; }
  // Never finished: the thread runs the ticks. Reports so.
  void Update();

  uint32_t GetMyClientID() const { return m_iOwnClientID.load(); }
  bool IsHost() const { return m_bHost; }

  // Client records; each takes the client-list lock.
  uint32_t GetFirstClient();
  uint32_t GetNextClient();
  uint32_t GetNumClients();
  // As GetNumClients, leaving out the disconnected records.
  uint32_t GetNumActiveClients();
  int GetClientName(uint32_t client, ZYRString& out);
  int GetClientIP(uint32_t client, ZYRString& out);
  float GetClientPing(uint32_t client);
  uint32_t GetClientDisconnected(uint32_t client);
  int32_t GetClientUserData(uint32_t client, uint32_t index);
  void SetClientUserData(uint32_t client, uint32_t index, int32_t value);
  float GetClientFloat(uint32_t client, const char* name);
  int32_t GetClientInt(uint32_t client, const char* name);
  void SetLocalFloat(const char* name, float value, int32_t mode);
  void SetLocalInt(const char* name, int32_t value, int32_t mode);
  void KickClient(uint32_t client);
  void DeleteClient(uint32_t client);

  // The own record, as a host (client 1) or a client (0 until the handshake); the thread is not
  // started. Hosting and joining begin with it.
  void PrepareRecords(bool host, const char* clientName);
  // The protocol's steps, public for the fuzz targets that drive one side over a socket pair.
  void CheckMessagesServer();
  void SendChangesServer();
  void CheckDisconnects();
  void CheckMessagesClient();
  // The client side of the handshake on the server connection.
  void HandshakeClient();
  // Adopts a connected socket as the server connection (a client) or as a new client (a host).
  void AdoptServerConnection(ZYRSocket* connection);
  void AdoptClientConnection(cNetworkConnection* connection, const char* name);

 protected:
  uint32_t Run() override;

 private:
  struct Pending {
    cNetworkConnection* connection;
    float since;
  };

  void StartHosting(int family);
  void DeleteObjects();
  void FreeQueues();
  void CloseIteration(const char* warning);
  // Whether the own record can take the variable within the caps every peer holds it to; an
  // error when not. Under the client-list lock.
  bool LocalVariableFits(const char* name);

  // Joining and the handshake.
  void ConnectClient();
  bool Discover(uint32_t& port, char* ip);
  void NewClient(cNetworkConnection* connection);
  // The length of the whole message (by frame, a function of cnetworkframing.h) at the front of
  // the connection's received bytes, or 0. A message over a cap, or one that stops arriving (as
  // cNetworkConnection bounds it), ends the connection with a report.
  uint32_t WholeMessage(cNetworkConnection* from, int64_t (*frame)(const char*, uint32_t));
  // Ends a connection whose peer went over a cap, with the report.
  void DropOverLimits(ZYRSocket* from);
  void TakeNewConnections(cNetworkListener* listener);
  void AppendRecord(cNetworkClient* record, cNetworkConnection* connection);
  bool ReadVariableList(ZYRSocket* from, cNetworkClient* into, bool typeFirst);
  bool ReadChanges(ZYRSocket* from, cNetworkClient* into);

  // Ticks.
  void UpdateServer();
  bool UpdateClient();
  void SendChangesClient();
  void RemoveDeleted();
  void ReadUserMessage(ZYRSocket* from, uint32_t fromClient, uint32_t toClient, bool atHost);
  void SendToAllExcept(uint32_t code, uint32_t clientID, uint32_t skipIndex);
  // The ping code with every record's ping, to the client of the record at index.
  void SendPing(uint32_t index, float now);
  // The close from the network thread: everything the game sent, then a ping each client
  // answers (a host) or the leaving code the host answers by closing (a client), and the wait
  // for those answers; a connection left without one is reported.
  void LeaveServer();
  void LeaveClient();
  void ReportUnconfirmed(cNetworkConnection* connection);
  // The game's messages in order, as far as the connections they go to take them (see
  // cNetworkConnection::Holds); the rest waits for a later tick. True once none waits.
  bool SendOutgoing(float now);
  // Whether the message goes to the client of the record at index (a host).
  bool Addressed(const cNetworkMessage* message, uint32_t index) const;
  bool Held(const cNetworkMessage* message, float now) const;
  // The outgoing queue, emptied under the queue lock: the caller sends it outside the lock, so
  // a game thread queueing a message never waits on a send. What it does not send goes back to
  // the queue's front.
  cNetworkMessage* TakeOutgoing();
  void ReturnOutgoing(cNetworkMessage* messages);
  void MarkOthersDisconnected();

  cNetworkClient* Find(uint32_t client) const;
  int32_t IndexOf(uint32_t client) const;
  void LockClients() { winapi::EnterCriticalSection(&m_clientLock); }
  void UnlockClients() { winapi::LeaveCriticalSection(&m_clientLock); }

  ZYRString m_sNetworkName;
  ZYRString m_sClientName;
  char m_szServerIP[kMaxAddressChars + 1] = {};
  uint32_t m_iJoinPort = 0;
  int m_iPort = 0;
  int m_iPortV6 = 0;
  Broadcaster* m_pAnnouncer = nullptr;
  Broadcaster* m_pAnnouncerV6 = nullptr;
  cNetworkListener* m_pListener = nullptr;
  cNetworkListener* m_pListenerV6 = nullptr;
  cNetworkConnection** m_pConnections = nullptr;
  BroadcastListener* m_pDiscovery = nullptr;
  BroadcastListener* m_pDiscoveryV6 = nullptr;
  cNetworkConnection* m_pServer = nullptr;
  bool m_bKeepAliveAnswered = true;
  cNetworkClient** m_pClients = nullptr;
  uint32_t m_iNumClients = 0;
  uint32_t m_iCapacity = 0;
  bool m_bHost = false;
  winapi::CRITICAL_SECTION m_clientLock{};
  int32_t m_iNextClientID = 1;
  std::atomic<uint32_t> m_iOwnClientID{0};
  // The client iteration walks a snapshot of the IDs, so no lock is held between commands.
  std::vector<uint32_t> m_iteration;
  int32_t m_iIterIndex = -1;
  cIdRegistry<cNetworkClient> m_clientTable{32};
  std::atomic<uint32_t> m_iLatency{15};
  float m_fLastKeepAlive = 0;
  winapi::CRITICAL_SECTION m_socketLock{};
  winapi::CRITICAL_SECTION m_queueLock{};
  cNetworkMessage* m_pOutHead = nullptr;
  cNetworkMessage* m_pOutTail = nullptr;
  cNetworkMessage* m_pInHead = nullptr;
  cNetworkMessage* m_pInTail = nullptr;
  // Accepted connections whose name has not yet arrived (host only).
  std::vector<Pending> m_pending;
  // Set by the network thread while it runs its ticks; Close asks it to leave.
  std::atomic<bool> m_bTicking{false};
  std::atomic<bool> m_bLeaving{false};
};

// The network under the ID, or null after reporting message (formatted with the ID).
cNetwork* FindNetwork(uint32_t id, const char* message);

}  // namespace zyr
