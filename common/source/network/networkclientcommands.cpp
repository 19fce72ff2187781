// The network client and shared-variable commands.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "network/cnetwork.h"
#include "zyr.h"

namespace zyr {

// An unknown ID is reported by FindNetwork and then gives 0, the same number as a network without
// clients.
uint32_t GetNetworkNumClients(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to get number of network clients, Network ID %d does not exist");
  return network ? network->GetNumClients() : 0;
}

// Starts a walk over the clients that GetNetworkNextClient continues. Neither command takes a
// position, so the network has to keep it, and two walks over one network at the same time would
// disturb each other.
uint32_t GetNetworkFirstClient(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to get first network client, Network ID %d does not exist");
  return network ? network->GetFirstClient() : 0;
}

// Call GetNetworkFirstClient before this one, on the same network ID.
uint32_t GetNetworkNextClient(uint32_t id) {
  cNetwork* network = FindNetwork(id, "Failed to get next network client, Network ID %d does not exist");
  return network ? network->GetNextClient() : 0;
}

char* GetNetworkClientName(uint32_t id, uint32_t client) {
  cNetwork* network = FindNetwork(id, "Failed to get network client name, Network ID %d does not exist");
  ZYRString name;
  // A negative result means no name was found, so whatever name holds is dropped for "". The test
  // for null comes first and keeps the call from running without a network.
  if (!network || network->GetClientName(client, name) < 0) return NewString("");
  return NewString(name.GetStr());
}

char* GetNetworkClientIP(uint32_t id, uint32_t client) {
  cNetwork* network = FindNetwork(id, "Failed to get network client IP, Network ID %d does not exist");
  ZYRString ip;
  // Works as for the name: an unknown network and a negative result both end as a new empty
  // string.
  if (!network || network->GetClientIP(client, ip) < 0) return NewString("");
  return NewString(ip.GetStr());
}

// 0 also stands for an unknown network, so it does not by itself mean a fast connection.
float GetNetworkClientPing(uint32_t id, uint32_t client) {
  cNetwork* network = FindNetwork(id, "Failed to get network client ping, Network ID %d does not exist");
  return network ? network->GetClientPing(client) : 0.0f;
}

// An unknown network gives 0, which reads as "not disconnected"; only the report tells the
// difference.
uint32_t GetNetworkClientDisconnected(uint32_t id, uint32_t client) {
  cNetwork* network = FindNetwork(id, "Failed to check disconnected network client, Network ID %d does not exist");
  return network ? network->GetClientDisconnected(client) : 0;
}

int GetNetworkClientUserData(uint32_t id, uint32_t client, uint32_t index) {
  cNetwork* network = FindNetwork(id, "Failed to get network client user data, Network ID %d does not exist");
  return network ? network->GetClientUserData(client, index) : 0;
}

// Client and index go to the network unchecked, so their ranges are its concern.
void SetNetworkClientUserData(uint32_t id, uint32_t client, uint32_t index, int value) {
  if (cNetwork* network = FindNetwork(id, "Failed to set network client user data, Network ID %d does not exist"))
    network->SetClientUserData(client, index, value);
}

// The network is looked up before name is tested, so an unknown ID is reported even with a null
// name. A null name on an existing network gives 0 without a report.
float GetNetworkClientFloat(uint32_t id, uint32_t client, const char* name) {
  cNetwork* network = FindNetwork(id, "Failed to get network client float, Network ID %d does not exist");
  return network && name ? network->GetClientFloat(client, name) : 0.0f;
}

int GetNetworkClientInteger(uint32_t id, uint32_t client, const char* name) {
  cNetwork* network = FindNetwork(id, "Failed to get network client integer, Network ID %d does not exist");
  return network && name ? network->GetClientInt(client, name) : 0;
}

// A null name changes nothing and is not reported. The mode is handed on as it comes, without a
// check here.
void SetNetworkLocalFloat(uint32_t id, const char* name, float value, int mode) {
  cNetwork* network = FindNetwork(id, "Failed to set network local float, Network ID %d does not exist");
  if (network && name) network->SetLocalFloat(name, value, mode);
}

// Without a mode the variable is set with mode 0.
void SetNetworkLocalFloat(uint32_t id, const char* name, float value) { SetNetworkLocalFloat(id, name, value, 0); }

// Follows the same rules as the float form: report an unknown network, ignore a null name.
void SetNetworkLocalInteger(uint32_t id, const char* name, int value, int mode) {
  cNetwork* network = FindNetwork(id, "Failed to set network local integer, Network ID %d does not exist");
  if (network && name) network->SetLocalInt(name, value, mode);
}

void SetNetworkLocalInteger(uint32_t id, const char* name, int value) { SetNetworkLocalInteger(id, name, value, 0); }

// There is no result, so a caller learns of an unknown network only through the report.
void KickNetworkClient(uint32_t id, uint32_t client) {
  if (cNetwork* network = FindNetwork(id, "Failed to kick network client, Network ID %d does not exist"))
    network->KickClient(client);
}

void DeleteNetworkClient(uint32_t id, uint32_t client) {
  if (cNetwork* network = FindNetwork(id, "Failed to delete network client, Network ID %d does not exist"))
    network->DeleteClient(client);
}

}  // namespace zyr
