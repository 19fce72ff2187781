// The multiplayer network commands: networks by ID in the network registry.
#include <cstring>

#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "network/cnetwork.h"
#include "network/cnetworkmessage.h"
#include "network/networkcleanup.h"
#include "zyr.h"

namespace zyr {

// Kept out of the unnamed namespace because the client commands use it too. The file and line in
// the report are those of this function, so the message text has to say which command failed.
cNetwork* FindNetwork(uint32_t id, const char* message) {
  cNetwork* network = networkRegistry.GetItem(id);
  if (!network) ReportMessage("E", __FILE__, __LINE__, message, int(id));
  return network;
}

namespace {

// Takes over the network. With no free ID it is deleted here, and the caller must not use its
// pointer once it sees 0.
uint32_t RegisterNetwork(cNetwork* network) {
  const uint32_t id = networkRegistry.GetFreeID(cIdRegistry<cNetwork>::kMaxID);
  if (!id) {
    Error("Failed to create network - No free IDs found");
    delete network;
    return 0;
  }
  networkRegistry.AddItem(network, id);
  return id;
}

// Both ends are allowed: 1025 and 65535 pass, 1024 does not.
bool ValidPort(int port) { return port >= 1025 && port <= 65535; }

// Every peer refuses a longer client name, so a join with it could never complete.
bool NameFits(const char* clientName, const char* refusal) {
  if (std::strlen(clientName) <= cNetwork::kMaxNameBytes) return true;
  Error(refusal);
  return false;
}

}  // namespace

// Null names are refused without a report, other bad arguments with one. The network is created
// only after the checks, so a refused call uses up no ID.
uint32_t HostNetwork(const char* networkName, const char* clientName, int port, int portv6) {
  if (!networkName || !clientName) return 0;
  if (!*clientName) {
    Error("Failed to host network, client name must be non-zero");
    return 0;
  }
  if (!NameFits(clientName, "Failed to host network, client name must be at most 1024 bytes")) return 0;
  // A port of 0 or less means that family is not wanted, so only positive ports are held to the
  // range. Ports 4000 and 0 host on the first alone, 80 is refused here, and 0 with 0 is refused
  // below.
  if (port > 0 && !ValidPort(port)) {
    Error("Failed to host network, port must be between 1025 and 65535");
    return 0;
  }
  if (portv6 > 0 && !ValidPort(portv6)) {
    Error("Failed to host network, portv6 must be between 1025 and 65535");
    return 0;
  }
  if (port <= 0 && portv6 <= 0) {
    Error("Failed to host network, either port or portv6 must be greater than 0");
    return 0;
  }
  auto* network = new cNetwork();
  const uint32_t id = RegisterNetwork(network);
  // With an ID of 0 the network has already been deleted by RegisterNetwork.
  if (id) network->HostNetwork(networkName, clientName, port, portv6);
  return id;
}

uint32_t HostNetwork(const char* networkName, const char* clientName, int port) {
  if (!networkName || !clientName) return 0;
  // An empty client name goes on to the full form, which reports the name rather than the port.
  if (*clientName && port <= 0) {
    Error("Failed to host network, either port or portv6 must be greater than 0");
    return 0;
  }
  return HostNetwork(networkName, clientName, port, 0);
}

uint32_t JoinNetwork(const char* networkName, const char* clientName) {
  if (!networkName || !clientName) return 0;
  if (!*clientName) {
    Error("Failed to join network, client name must be non-zero");
    return 0;
  }
  if (!NameFits(clientName, "Failed to join network, client name must be at most 1024 bytes")) return 0;
  auto* network = new cNetwork();
  const uint32_t id = RegisterNetwork(network);
  if (id) network->JoinNetwork(networkName, clientName);
  return id;
}

// Joins by address instead of by network name. The port may be as low as 1, unlike a hosted one.
uint32_t JoinNetwork(const char* serverIP, uint32_t port, const char* clientName) {
  if (!serverIP || !clientName) return 0;
  if (!*clientName) {
    Error("Failed to join network, client name must be non-zero");
    return 0;
  }
  if (!NameFits(clientName, "Failed to join network, client name must be at most 1024 bytes")) return 0;
  // The port is unsigned, so a caller's -1 arrives as 4294967295 and fails the upper limit.
  if (port < 1 || port > 65535) {
    Error("Failed to join network, port must be between 1 and 65535");
    return 0;
  }
  // The limit of 39 characters has room for a full IPv6 text: eight groups of four digits and
  // seven colons.
  if (std::strlen(serverIP) > cNetwork::kMaxAddressChars) {
    Error("Failed to join network, the server IP must be at most 39 characters");
    return 0;
  }
  auto* network = new cNetwork();
  const uint32_t id = RegisterNetwork(network);
  if (id) network->JoinNetwork(serverIP, port, clientName);
  return id;
}

void CloseNetwork(uint32_t id) {
  // The network leaves the registry before it is deleted, so its ID no longer finds it while the
  // destructor runs.
  cNetwork* network = networkRegistry.RemoveItem(id);
  if (!network) return ReportMessage("E", __FILE__, __LINE__, "Failed to close network, Network ID %d does not exist", int(id));
  delete network;
}

void DeleteAllNetworks() {
  for (cNetwork* network = networkRegistry.GetFirst(); network; network = networkRegistry.GetNext()) delete network;
  // Until this call the registry still holds pointers to deleted networks, so nothing may look one
  // up between the loop and here.
  networkRegistry.ClearAll();
}

uint32_t IsNetworkActive(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to check network is active, Network ID %d does not exist");
  return network && network->IsRunning() ? 1 : 0;
}

void SetNetworkStopAcceptingClients(uint32_t id) {
  if (cNetwork* network = FindNetwork(id, "Failed to stop accepting network clients, Network ID %d does not exist"))
    network->StopAcceptingClients();
}

void SetNetworkAcceptClients(uint32_t id) {
  if (cNetwork* network = FindNetwork(id, "Failed to restart accepting network clients, Network ID %d does not exist"))
    network->AcceptClients();
}

uint32_t GetNetworkMyClientID(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to network local client ID, Network ID %d does not exist");
  return network ? network->GetMyClientID() : 0;
}

// The network itself is not asked: 1 is the answer for each one that exists, 0 for an unknown ID.
uint32_t GetNetworkServerID(uint32_t id) {
  return FindNetwork(id, "Failed to get network server ID, Network ID %d does not exist") ? 1 : 0;
}

char* GetNetworkServerIP(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to get network server IP, Network ID %d does not exist");
  ZYRString ip;
  if (!network || network->GetServerIP(ip) < 0) return NewString("");
  return NewString(ip.GetStr());
}

// Asks the registry directly instead of through FindNetwork, so testing an unused ID reports no
// error.
uint32_t GetNetworkExists(uint32_t id) { return networkRegistry.GetItem(id) ? 1 : 0; }

uint32_t GetNetworkIPv6Available() { return 0; }

void SetNetworkLatency(uint32_t id, uint32_t milliseconds) {
  if (cNetwork* network = FindNetwork(id, "Failed to set network latency, Network ID %d does not exist"))
    network->SetLatency(milliseconds);
}

// 0 means either an unknown network, which is reported, or no message to fetch, which is not. A
// message that is fetched gets an ID of its own, and the caller frees it with
// DeleteNetworkMessage.
uint32_t GetNetworkMessage(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to get network message, network %d does not exist");
  cNetworkMessage* message = network ? network->GetMessage() : nullptr;
  if (!message) return 0;
  // The getters read on from the packet's position, so it must be at the start before the caller
  // sees the message.
  message->m_packet.SetPos(0);
  // If no ID is free the message is deleted, and what it carried is lost.
  return RegisterNetworkMessage(message);
}

void SendNetworkMessage(uint32_t id, uint32_t toClient, uint32_t messageID) {
  cNetwork* network = FindNetwork(id, "Failed to send network message, network %d does not exist");
  if (!network) return;
  cNetworkMessage* message = networkMessageRegistry.GetItem(messageID);
  if (!message)
    return ReportMessage("E", __FILE__, __LINE__, "Failed to send network message, message %d does not exist", int(messageID));
  // The ID ends here, before the network gets the message, so no later command can change or
  // delete it through the registry. To send the same content twice, call CopyNetworkMessage before
  // the first send.
  networkMessageRegistry.RemoveItem(messageID);
  network->SendMessage(toClient, message);
}

// Works as DeleteAllNetworks does: the registry holds dead pointers until ClearAll.
void DeleteAllNetworkMessages() {
  for (cNetworkMessage* message = networkMessageRegistry.GetFirst(); message; message = networkMessageRegistry.GetNext())
    delete message;
  networkMessageRegistry.ClearAll();
}

}  // namespace zyr
