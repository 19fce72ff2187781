// The broadcast-listener and UDP-listener commands: listeners by ID in their registries, and
// the network messages received from them or sent through them.
#include "core/apperrors.h"
#include "core/registries.h"
#include "network/broadcast.h"
#include "network/cnetworkmessage.h"
#include "network/udpsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

// The port arrives unsigned, so a negative number passed by a caller is refused as well: -1
// becomes 4294967295, far above 65535. The message is the caller's own, so each command reports in
// its own words.
bool PortInRange(uint32_t port, const char* message) {
  if (port >= 1 && port <= 65535) return true;
  Error(message);
  return false;
}

}  // namespace

// Returns 0 for a port out of range or when no ID is free. A failed bind still yields a valid ID
// here, unlike in the overload that takes an address, which returns 0 for it.
uint32_t CreateBroadcastListener(uint32_t port) {
  if (!PortInRange(port, "Failed to create broadcast listener, port must be between 1 and 65535")) return 0;
  const uint32_t id = broadcastListenerRegistry.GetFreeID(cIdRegistry<BroadcastListener>::kMaxID);
  if (!id) {
    Error("Failed to create broadcast listener");
    return 0;
  }
  auto* listener = new BroadcastListener();
  listener->SetListenPort(port);  // registered even when the bind failed: it never has a datagram waiting
  broadcastListenerRegistry.AddItem(listener, id);
  return id;
}

uint32_t CreateBroadcastListener(const char* address, uint32_t port) {
  if (!PortInRange(port, "Failed to create broadcast listener, port must be between 1 and 65535")) return 0;
  const uint32_t id = broadcastListenerRegistry.GetFreeID(cIdRegistry<BroadcastListener>::kMaxID);
  auto* listener = new BroadcastListener();
  // With no free ID the test stops at !id, so no socket is opened. Both failures share one exit
  // that deletes the listener, which is not in the registry yet.
  if (!id || !listener->SetListenPort(address, port)) {
    delete listener;
    Error("Failed to create broadcast listener");
    return 0;
  }
  broadcastListenerRegistry.AddItem(listener, id);
  return id;
}

void DeleteBroadcastListener(uint32_t id) { delete broadcastListenerRegistry.RemoveItem(id); }

// Meant to be polled: 0 means either that nothing could be taken or that the ID is unknown, and
// only the latter is reported. A received message goes into the registry and its ID to the caller.
uint32_t GetBroadcastMessage(uint32_t id) {
  BroadcastListener* listener = broadcastListenerRegistry.GetItem(id);
  if (!listener) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to get broadcast message, Listener ID %d does not exist", int(id));
    return 0;
  }
  // Tested before the message is allocated, so a poll that finds nothing creates no object.
  if (!listener->GetPacketWaiting()) return 0;
  auto* message = new cNetworkMessage();
  char ip[65] = {};
  uint32_t port = 0;
  // A datagram seen as waiting can still fail to be taken, so the unregistered message is deleted
  // here.
  if (!listener->GetPacket(message->m_packet, port, ip)) {
    delete message;
    return 0;
  }
  message->m_sFromIP.SetStr(ip);
  message->m_iFromPort = port;
  return RegisterNetworkMessage(message);
}

uint32_t CreateUDPListener(uint32_t id, const char* address, uint32_t port) {
  if (!PortInRange(port, "Failed to create UDP listener, port must be between 1 and 65535")) return 0;
  // Checked before the socket is made, so a listener already under this ID is neither replaced nor
  // leaked.
  if (udpListenerRegistry.GetItem(id)) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to create UDP listener, a listener with ID %d already exists",
                  int(id));
    return 0;
  }
  auto* socket = new UDPSocket(address, port);
  // A constructor has no return value, so a failed setup shows only through IsReady.
  if (!socket->IsReady()) {
    delete socket;
    Error("Failed to create UDP listener");
    return 0;
  }
  udpListenerRegistry.AddItem(socket, id);
  return id;
}

// Finds a free ID and leaves the rest to the overload above. The port is tested first so that a
// bad one is reported before an ID is looked for.
uint32_t CreateUDPListener(const char* address, uint32_t port) {
  if (!PortInRange(port, "Failed to create UDP listener, port must be between 1 and 65535")) return 0;
  const uint32_t id = udpListenerRegistry.GetFreeID(cIdRegistry<UDPSocket>::kMaxID);
  if (!id) {
    Error("Failed to create UDP listener");
    return 0;
  }
  return CreateUDPListener(id, address, port);
}

void DeleteUDPListener(uint32_t id) { delete udpListenerRegistry.RemoveItem(id); }

uint32_t GetUDPNetworkMessage(uint32_t id) {
  UDPSocket* socket = udpListenerRegistry.GetItem(id);
  if (!socket) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to get UDP message, Listener ID %d does not exist", int(id));
    return 0;
  }
  if (!socket->PacketReady()) return 0;
  auto* message = new cNetworkMessage();
  char ip[100] = {};
  uint32_t port = 0;
  if (!socket->RecvPacket(ip, &port, &message->m_packet)) {
    delete message;
    return 0;
  }
  message->m_sFromIP.SetStr(ip);
  message->m_iFromPort = port;
  return RegisterNetworkMessage(message);
}

// Consumes the message: after the send its ID is no longer valid. When the listener is missing,
// the function returns earlier and the message stays registered for the caller.
void SendUDPNetworkMessage(uint32_t id, uint32_t messageID, const char* ip, uint32_t port) {
  UDPSocket* socket = udpListenerRegistry.GetItem(id);
  if (!socket) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to send UDP message, listener %d does not exist", int(id));
    return;
  }
  cNetworkMessage* message = networkMessageRegistry.GetItem(messageID);
  if (!message) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to send UDP message, message %d does not exist", int(messageID));
    return;
  }
  // The packet lies inside the message, so the send comes before the deletion. The message is
  // deleted whatever became of the send.
  socket->SendPacket(ip, port, &message->m_packet);
  delete networkMessageRegistry.RemoveItem(messageID);
}

}  // namespace zyr
