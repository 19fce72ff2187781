// The network-message commands: messages by ID in the message registry.
#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "network/cnetworkmessage.h"
#include "zyr.h"

namespace zyr {
namespace {

// The text in message needs one %d, which takes the ID. After a null result the error has already
// been reported, so callers just return their neutral value.
cNetworkMessage* FindMessage(uint32_t id, const char* message) {
  cNetworkMessage* found = networkMessageRegistry.GetItem(id);
  if (!found) ReportMessage("E", __FILE__, __LINE__, message, int(id));
  return found;
}

}  // namespace

// Takes over the message. When no ID is free it is deleted here and 0 comes back, so a caller must
// not touch its pointer after the call unless it got an ID.
uint32_t RegisterNetworkMessage(cNetworkMessage* message) {
  const uint32_t id = networkMessageRegistry.GetFreeID(cIdRegistry<cNetworkMessage>::kMaxID);
  if (!id) {
    Error("Failed to create network message - No free IDs found");
    delete message;
    return 0;
  }
  networkMessageRegistry.AddItem(message, id);
  return id;
}

uint32_t CreateNetworkMessage() { return RegisterNetworkMessage(new cNetworkMessage()); }

uint32_t CopyNetworkMessage(uint32_t id) {
  const cNetworkMessage* source = FindMessage(id, "Failed to copy network message, Message ID %d does not exist");
  if (!source) return 0;
  auto* copy = new cNetworkMessage();
  // Only the packet is copied. The sender's client ID, IP and port stay as the constructor sets
  // them, so a copy does not tell where its source came from.
  copy->m_packet.Copy(source->m_packet);
  return RegisterNetworkMessage(copy);
}

// An ID without a message is ignored without a report, since deleting null does nothing.
void DeleteNetworkMessage(uint32_t id) { delete networkMessageRegistry.RemoveItem(id); }

// Only the low 8 bits of value are kept: 300 is added as 44.
void AddNetworkMessageByte(uint32_t id, uint32_t value) {
  if (cNetworkMessage* message = FindMessage(id, "Failed to add message byte, Message ID %d does not exist"))
    message->m_packet.AddByte(uint8_t(value));
}

void AddNetworkMessageFloat(uint32_t id, float value) {
  if (cNetworkMessage* message = FindMessage(id, "Failed to add message float, Message ID %d does not exist"))
    message->m_packet.AddFloat(value);
}

void AddNetworkMessageInteger(uint32_t id, int value) {
  if (cNetworkMessage* message = FindMessage(id, "Failed to add message integer, Message ID %d does not exist"))
    message->m_packet.AddInt(value);
}

// Null text is added as an empty string, so the packet still gets a string entry and later reads
// stay in step with the writes.
void AddNetworkMessageString(uint32_t id, const char* text) {
  if (cNetworkMessage* message = FindMessage(id, "Failed to add message string, Message ID %d does not exist"))
    message->m_packet.AddString(text ? text : "");
}

// The byte comes back unsigned, 0 to 255. An unknown ID also gives 0, so the result alone cannot
// tell the two apart.
uint32_t GetNetworkMessageByte(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message byte, Message ID %d does not exist");
  return message ? message->m_packet.GetByte() : 0;
}

float GetNetworkMessageFloat(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message float, Message ID %d does not exist");
  return message ? message->m_packet.GetFloat() : 0;
}

int GetNetworkMessageInteger(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message integer, Message ID %d does not exist");
  return message ? message->m_packet.GetInt() : 0;
}

// Both paths return through NewString, so the caller can treat the result alike whether or not the
// message exists.
char* GetNetworkMessageString(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message string, Message ID %d does not exist");
  if (!message) return NewString("");
  ZYRString text;
  message->m_packet.GetString(text);
  return NewString(text.GetStr());
}

// 0 stands for an unknown message here.
uint32_t GetNetworkMessageFromClient(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message client, Message ID %d does not exist");
  return message ? message->m_iFromClientID : 0;
}

// An unknown message gives a new empty string, not null.
char* GetNetworkMessageFromIP(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message IP, Message ID %d does not exist");
  return NewString(message ? message->m_sFromIP.GetStr() : "");
}

uint32_t GetNetworkMessageFromPort(uint32_t id) {
  cNetworkMessage* message = FindMessage(id, "Failed to get message port, Message ID %d does not exist");
  return message ? message->m_iFromPort : 0;
}

}  // namespace zyr
