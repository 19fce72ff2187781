// UDPSocket: a bound UDP socket that sends and receives single datagrams holding a packet's
// written bytes. Every call is one system call; there is no thread and no buffering.
#pragma once

#include <cstdint>

#include <winapi/winapi_winsock.h>

namespace zyr {

class cNetworkPacket;

class UDPSocket {
 public:
  // "anyip4" (also null or empty) and "anyip6" bind the any-address; text with ":" is IPv6. Ports
  // 0 and above 65535 are stored as 65535.
  UDPSocket(const char* address, uint32_t port);
  ~UDPSocket();
  UDPSocket(const UDPSocket&) = delete;
  UDPSocket& operator=(const UDPSocket&) = delete;

  bool IsReady() const { return m_bReady; }
  bool PacketReady();
  // ip has room for 100 bytes; ip and port may be null.
  bool RecvPacket(char* ip, uint32_t* port, cNetworkPacket* packet);
  // The destination has the socket's family.
  bool SendPacket(const char* ip, uint32_t port, const cNetworkPacket* packet);

 private:
  winapi::SOCKET m_socket = winapi::INVALID_SOCKET;
  uint32_t m_iPort = 0;
  uint32_t m_iIPv6 = 0;
  bool m_bReady = false;
};

}  // namespace zyr
