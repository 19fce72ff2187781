// The TCP socket and socket-listener commands: sockets by ID in the socket registry, listeners
// in the socket-listener registry.
#include <cstring>

#include "core/apperrors.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "core/zyrstring.h"
#include "network/cnetworklistener.h"
#include "network/netaddress.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

// Reports an unknown ID and returns null. The socket still belongs to the registry.
ZYRSocket* FindSocket(uint32_t id, const char* message) {
  ZYRSocket* socket = socketRegistry.GetItem(id);
  if (!socket) ReportMessage("E", __FILE__, __LINE__, message, int(id));
  return socket;
}

// The caller makes sure that id is free and not 0. True means only that the connection attempt has
// started; GetSocketConnected tells how it went.
bool StartSocket(uint32_t id, const char* ip, int port, int timeout) {
  auto* socket = new ZYRSocket();
  if (!socket->ConnectASync(ip, uint32_t(port), uint32_t(timeout))) {
    delete socket;
    return false;
  }
  // Registered only after the start succeeded, so a refused connection leaves nothing under the
  // ID.
  socketRegistry.AddItem(socket, id);
  return true;
}

// One send command within the time its bytes, and those already waiting to go, allow.
template <class Send>
int SendWithin(ZYRSocket* socket, uint64_t bytes, Send send) {
  // Null is accepted so that the commands can pass the result of FindSocket straight in; the error
  // is reported by then.
  if (!socket) return 0;
  // The bound is a named object so that it lasts until send has returned. With 100 bytes waiting
  // and an integer to send, it is set for 104.
  const ZYRSocket::CommandBound bound(*socket, socket->GetSendCount() + bytes);
  return send(*socket) ? 1 : 0;
}

// Same order as StartSocket: the listener enters the registry only once it accepts connections,
// and is deleted if it cannot.
bool StartListener(uint32_t id, const char* address, int port) {
  auto* listener = new cNetworkListener();
  if (!listener->AcceptConnections(address, uint32_t(port))) {
    delete listener;
    return false;
  }
  socketListenerRegistry.AddItem(listener, id);
  return true;
}

}  // namespace

// Gives null for an unknown ID without a report. The pointer is the registry's and goes bad once
// DeleteSocket runs.
ZYRSocket* GetSocketPtr(uint32_t id) { return socketRegistry.GetItem(id); }

int ConnectSocket(uint32_t id, const char* ip, int port, int timeout) {
  // 0 is the result for failure in the form that picks its own ID, so it cannot name a socket.
  if (id == 0) {
    Error("Failed to create socket, socket ID must be greater than 0");
    return 0;
  }
  // A second socket under one ID would hide the first, still connecting on its own thread.
  if (socketRegistry.GetItem(id)) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to create socket, a socket with ID %d already exists", int(id));
    return 0;
  }
  return StartSocket(id, ip, port, timeout) ? 1 : 0;
}

// The free ID is not held back until StartSocket adds the socket, so a failed start uses none up.
uint32_t ConnectSocket(const char* ip, int port, int timeout) {
  const uint32_t id = socketRegistry.GetFreeID(cIdRegistry<ZYRSocket>::kMaxID);
  if (!id) {
    Error("Failed to create socket, socket ID must be greater than 0");
    return 0;
  }
  return StartSocket(id, ip, port, timeout) ? id : 0;
}

void DeleteSocket(uint32_t id) { delete socketRegistry.RemoveItem(id); }

// Adds no bytes of its own, so the time depends only on what is already waiting to go.
int FlushSocket(uint32_t id) {
  return SendWithin(FindSocket(id, "Failed to flush socket, socket ID %d does not exist"), 0,
                    [](ZYRSocket& socket) { return socket.Flush(); });
}

int GetSocketByte(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket byte, socket ID %d does not exist");
  if (!socket || !socket->HasBytes(1)) return 0;
  // The byte is read as signed: 200 comes back as -56, unlike GetNetworkMessageByte, which would
  // give 200.
  return int(int8_t(socket->RecvChar()));
}

uint32_t GetSocketBytesAvailable(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket bytes available, socket ID %d does not exist");
  return socket ? socket->GetBytesAvailable() : 0;
}

int GetSocketConnected(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket connected status, socket ID %d does not exist");
  if (!socket) return 0;
  // The end is tested before the connection, so a socket that has ended gives -1 whatever
  // IsConnected says. 0 covers both a socket that is not yet connected and an unknown ID.
  if (socket->HasEnded()) return -1;
  return socket->IsConnected() ? 1 : 0;
}

int GetSocketExists(uint32_t id) { return socketRegistry.GetItem(id) ? 1 : 0; }

float GetSocketFloat(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket float, socket ID %d does not exist");
  // A float is read only when all 4 of its bytes are there. With 3 the result is 0 and they stay
  // for a later call.
  if (!socket || !socket->HasBytes(4)) return 0;
  return socket->RecvFloat();
}

int GetSocketInteger(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket integer, socket ID %d does not exist");
  // A 0 may be a sent value or too few bytes; GetSocketBytesAvailable, asked beforehand, tells
  // them apart.
  if (!socket || !socket->HasBytes(4)) return 0;
  return socket->RecvInt();
}

char* GetSocketRemoteIP(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket remote IP, socket ID %d does not exist");
  return NewString(socket ? socket->GetRemoteIP() : "");
}

char* GetSocketString(uint32_t id) {
  ZYRSocket* socket = FindSocket(id, "Failed to get socket string, socket ID %d does not exist");
  if (!socket || !socket->HasBytes(4)) return NewString("");
  // Once the length is in, the body is waited for within the command's time: the caller gets
  // the whole string, or "" with the connection ended, never a stream left inside a string. A
  // length over the limit is refused by RecvString before any wait.
  uint32_t length;
  // The length is only looked at, not taken, because RecvString reads it again as the start of the
  // string. Copying it avoids reading an integer from an address that may not be aligned.
  std::memcpy(&length, socket->GetBuffered(), 4);
  const ZYRSocket::CommandBound bound(*socket, PlatformNetworkToLocalUInt(length));
  ZYRString text;
  socket->RecvString(text);
  return NewString(socket->HasEnded() ? "" : text.GetStr());
}

// Only the low 8 bits of value are sent. The result is 1 when the socket accepts the byte, 0 when
// it does not or the ID is unknown.
int SendSocketByte(uint32_t id, uint32_t value) {
  return SendWithin(FindSocket(id, "Failed to send socket byte, socket ID %d does not exist"), 1,
                    [value](ZYRSocket& socket) { return socket.SendChar(uint8_t(value)); });
}

int SendSocketFloat(uint32_t id, float value) {
  return SendWithin(FindSocket(id, "Failed to send socket float, socket ID %d does not exist"), 4,
                    [value](ZYRSocket& socket) { return socket.SendFloat(value); });
}

int SendSocketInteger(uint32_t id, int value) {
  return SendWithin(FindSocket(id, "Failed to send socket integer, socket ID %d does not exist"), 4,
                    [value](ZYRSocket& socket) { return socket.SendInt(value); });
}

// The length field counts too: "abc" makes 7 bytes, 4 for the length and 3 of text. Null text
// counts as 0, which keeps strlen from reading it.
int SendSocketString(uint32_t id, const char* text) {
  return SendWithin(FindSocket(id, "Failed to send socket string, socket ID %d does not exist"),
                    text ? 4 + std::strlen(text) : 0, [text](ZYRSocket& socket) { return socket.SendString(text); });
}

int CreateSocketListener(uint32_t id, const char* address, int port) {
  if (id == 0) {
    Error("Failed to create socket listener, ID must be greater than 0");
    return 0;
  }
  // A second listener under one ID would hide the first, still accepting on its own thread.
  if (socketListenerRegistry.GetItem(id)) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to create socket listener, a listener with ID %d already exists",
                  int(id));
    return 0;
  }
  return StartListener(id, address, port) ? 1 : 0;
}

// GetFreeID gives 0 when no ID is left, and that is reported as an error. If the listener cannot
// start, the result is 0 as well.
uint32_t CreateSocketListener(const char* address, int port) {
  const uint32_t id = socketListenerRegistry.GetFreeID(cIdRegistry<cNetworkListener>::kMaxID);
  if (!id) {
    Error("Failed to create socket listener, ID must be greater than 0");
    return 0;
  }
  return StartListener(id, address, port) ? id : 0;
}

// An unknown ID is ignored without a report.
void DeleteSocketListener(uint32_t id) { delete socketListenerRegistry.RemoveItem(id); }

uint32_t GetSocketListenerConnection(uint32_t id) {
  cNetworkListener* listener = socketListenerRegistry.GetItem(id);
  if (!listener) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to get socket listener connection, listener ID %d does not exist",
                  int(id));
    return 0;
  }
  ZYRSocket* socket = listener->GetNewConnection();
  // No new connection is the normal case for a caller that asks repeatedly, so it gives 0 without
  // a report.
  if (!socket) return 0;
  const uint32_t socketID = socketRegistry.GetFreeID(cIdRegistry<ZYRSocket>::kMaxID);
  if (!socketID) {
    Error("Failed to get socket listener connection - No free socket IDs found");
    // The listener has already handed the connection over, so without an ID nobody else would own
    // it.
    delete socket;
    return 0;
  }
  // From here on it is a socket like those from ConnectSocket: the same commands use it, and
  // DeleteSocket ends it. It does not depend on the listener's ID.
  socketRegistry.AddItem(socket, socketID);
  return socketID;
}

}  // namespace zyr
