/*
 * Binds a datagram socket in the constructor, then sends and receives one packet per call. A
 * failed construction shows through IsReady and leaves m_socket invalid, which the other calls
 * test first. The address text fixes the family in m_iIPv6, and SendPacket builds each destination
 * from it. RecvPacket makes the same waiting-bytes check as PacketReady, so a caller may poll
 * either one and gets false, not a wait, when nothing is queued.
 */
#include "network/udpsocket.h"

#include <cstring>

#include "network/cnetworkmessage.h"
#include "network/netaddress.h"
#include "zyr.h"

namespace zyr {

UDPSocket::UDPSocket(const char* address, uint32_t port) {
  m_iPort = port == 0 || port > 65535 ? 65535 : port;
  if (!address || !*address) address = "anyip4";
  const bool any6 = std::strcmp(address, "anyip6") == 0;
  m_iIPv6 = any6 || std::strchr(address, ':') ? 1 : 0;
  SocketAddress local;
  if (m_iIPv6) {
    uint8_t bytes[16] = {};
    // For "anyip6" the bytes stay zero, which is the IPv6 any-address.
    if (!any6) IPv6TextToAddress(address, bytes);
    local = IPv6Address(bytes, m_iPort);
  } else {
    local = IPv4Address(std::strcmp(address, "anyip4") == 0 ? INADDR_ANY : winapi::inet_addr(address), m_iPort);
  }
  m_socket = winapi::socket(local.family, SOCK_DGRAM, IPPROTO_UDP);
  if (m_socket == winapi::INVALID_SOCKET) {
    Warning("Failed to create UDP socket");
    return;
  }
  const int on = 1;
  // Address reuse and IPV6_V6ONLY take effect at bind, so both have to be set before it.
  winapi::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  if (m_iIPv6) {
    winapi::setsockopt(m_socket, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on), sizeof on);
    if (IsGroupText(address)) {
      winapi::IPV6_MREQ request{};
      if (winapi::inet_pton(AF_INET6, address, &request.ipv6mr_multiaddr) == 1)
        winapi::setsockopt(m_socket, IPPROTO_IPV6, IPV6_JOIN_GROUP, reinterpret_cast<const char*>(&request),
                           sizeof request);
    }
  }
  if (winapi::bind(m_socket, local.Get(), local.length) != 0) {
    // Closing and invalidating together keeps the destructor from closing the handle a second
    // time.
    winapi::closesocket(m_socket);
    m_socket = winapi::INVALID_SOCKET;
    Warning("Failed to bind UDP socket");
    return;
  }
  m_bReady = true;
}

UDPSocket::~UDPSocket() {
  if (m_socket != winapi::INVALID_SOCKET) winapi::closesocket(m_socket);
}

bool UDPSocket::PacketReady() {
  if (m_socket == winapi::INVALID_SOCKET) {
    Error("Tried to check UDP packet on an uninitialised socket");
    return false;
  }
  winapi::u_long waiting = 0;
  if (winapi::ioctlsocket(m_socket, FIONREAD, &waiting) != 0) {
    Warning("Failed to get receivable bytes on socket");
    return false;
  }
  return waiting > 0;
}

bool UDPSocket::RecvPacket(char* ip, uint32_t* port, cNetworkPacket* packet) {
  if (m_socket == winapi::INVALID_SOCKET) {
    Error("Tried to receive UDP packet on an uninitialised socket");
    return false;
  }
  if (!packet) return false;
  winapi::u_long waiting = 0;
  if (winapi::ioctlsocket(m_socket, FIONREAD, &waiting) != 0) {
    Warning("Failed to get receivable bytes on socket");
    return false;
  }
  // With nothing queued, recvfrom would block, so the call ends here.
  if (waiting == 0) return false;
  winapi::SOCKADDR_STORAGE from{};
  int length = sizeof from;
  const int received = winapi::recvfrom(m_socket, reinterpret_cast<char*>(packet->GetRaw()), cNetworkPacket::kCapacity,
                                        0, reinterpret_cast<winapi::SOCKADDR*>(&from), &length);
  if (received == winapi::SOCKET_ERROR) {
    Warning("Failed to receive UDP packet");
    return false;
  }
  packet->SetReceived(uint32_t(received));
  // A receive of no bytes still counts as success: the packet's size is set to 0, and ip and port
  // keep their old values.
  if (received == 0) return true;
  char text[100];
  uint32_t fromPort = 0;
  AddressText(from, text, sizeof text, fromPort);
  if (port) *port = fromPort;
  if (ip) std::strcpy(ip, text);
  return true;
}

bool UDPSocket::SendPacket(const char* ip, uint32_t port, const cNetworkPacket* packet) {
  if (m_socket == winapi::INVALID_SOCKET) {
    Error("Tried to send UDP packet on an uninitialised socket");
    return false;
  }
  if (!ip || port < 1 || port > 65535 || !packet) return false;
  SocketAddress destination;
  if (m_iIPv6) {
    uint8_t bytes[16] = {};
    IPv6TextToAddress(ip, bytes);
    destination = IPv6Address(bytes, port);
  } else {
    destination = IPv4Address(winapi::inet_addr(ip), port);
  }
  const int sent = winapi::sendto(m_socket, reinterpret_cast<const char*>(packet->GetRaw()), int(packet->GetSize()), 0,
                                  destination.Get(), destination.length);
  // A result of 0 counts as failure, so sending a packet without bytes returns false.
  return sent != winapi::SOCKET_ERROR && sent != 0;
}

}  // namespace zyr
