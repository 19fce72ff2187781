/*
 * Repeats one packet over UDP to whoever listens on the local network, and receives such packets
 * on the other side. The sender gets its target, packet, interval and count through SetData, which
 * has to come before Run; Run then loops until the count is reached, a stop is requested or a send
 * fails. The listener opens its socket in SetListenPort, after which GetPacketWaiting and
 * GetPacket poll and read it until Close. IPv4 uses the broadcast address, while IPv6, which has
 * no broadcast, uses a multicast group that both sides share.
 */
#include "network/broadcast.h"

#include <cstring>

#include "core/apperrors.h"
#include "network/netaddress.h"
#include "zyr.h"

namespace zyr {

void Broadcaster::SetData(uint32_t ipv6, uint32_t port, const cNetworkPacket* packet, uint32_t interval,
                          uint32_t count) {
  if (!packet) return;
  // An oversized packet leaves the earlier settings untouched.
  if (packet->GetSize() > kMaxBytes) {
    Error("Attempted to broadcast more than 512 bytes");
    return;
  }
  m_iIPv6 = ipv6;
  m_iPort = port;
  // The interval has a floor of 1000, so 200 becomes 1000 and a zero cannot flood the network.
  m_iInterval = interval < 1000 ? 1000 : interval;
  m_packet.Copy(*packet);
  m_iCount = count;
}

// Returns 0 on success and failure alike; failures show only as warnings.
uint32_t Broadcaster::Run() {
  const winapi::SOCKET s = winapi::socket(m_iIPv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == winapi::INVALID_SOCKET) {
    Warning(m_iIPv6 ? "Failed to create IPv6 broadcast packet, make sure your device is connected to a Wi-Fi network"
                    : "Failed to create IPv4 broadcast packet, make sure your device is connected to a Wi-Fi network");
    return 0;
  }
  SocketAddress destination;
  if (m_iIPv6) {
    uint8_t group[16] = {};
    IPv6TextToAddress(kBroadcastGroupIPv6, group);
    destination = IPv6Address(group, m_iPort);
  } else {
    const int on = 1;
    // Windows refuses to send to the broadcast address on a socket without this option.
    winapi::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    destination = IPv4Address(winapi::inet_addr("255.255.255.255"), m_iPort);
  }
  // On a UDP socket this sends nothing; it fixes the destination so that plain send can be used
  // below.
  if (winapi::connect(s, destination.Get(), destination.length) != 0) {
    Warning(m_iIPv6 ? "Failed to set broadcast packet address for IPv6" : "Failed to set broadcast packet address for IPv4");
    winapi::closesocket(s);
    return 0;
  }
  const char* payload = reinterpret_cast<const char*>(m_packet.GetRaw());
  const uint32_t size = m_packet.GetSize();
  // The wait follows each send, the last one included: a count of 3 sends three times and waits
  // three times. A count of 0 repeats until a stop is requested, which is checked after the wait
  // and before another send.
  for (uint32_t sentCount = 0;;) {
    for (uint32_t sent = 0; sent < size;) {
      const int result = winapi::send(s, payload + sent, int(size - sent), 0);
      if (result == winapi::SOCKET_ERROR) {
        Warning("Failed to send broadcast packet");
        winapi::closesocket(s);
        return 0;
      }
      if (result <= 0) break;
      sent += uint32_t(result);
    }
    SleepSafe(m_iInterval);
    if (IsStopRequested()) break;
    ++sentCount;
    if (m_iCount != 0 && sentCount >= m_iCount) break;
  }
  winapi::shutdown(s, winapi::SD_BOTH);
  winapi::closesocket(s);
  return 0;
}

bool BroadcastListener::SetListenPort(const char* address, uint32_t port) {
  // Drops any earlier socket, so the port or address can be changed by calling again.
  Close();
  if (!address || !*address) address = "anyip4";
  if (std::strcmp(address, "anyip6") == 0) address = kBroadcastGroupIPv6;
  // Only IPv6 texts contain a colon, so it decides the family. "anyip6" has already become the
  // group's address by now.
  const bool ipv6 = std::strchr(address, ':') != nullptr;
  const bool group = ipv6 && IsGroupText(address);
  SocketAddress local;
  if (ipv6) {
    uint8_t bytes[16] = {};
    // For a group the bytes stay zero, the IPv6 "any" address; the group itself is joined further
    // down.
    if (!group) IPv6TextToAddress(address, bytes);
    local = IPv6Address(bytes, port);
  } else {
    local = IPv4Address(std::strcmp(address, "anyip4") == 0 ? INADDR_ANY : winapi::inet_addr(address), port);
  }
  const winapi::SOCKET s = winapi::socket(local.family, SOCK_DGRAM, IPPROTO_UDP);
  if (s == winapi::INVALID_SOCKET) {
    Warning("Failed to create listening broadcast socket");
    return false;
  }
  // Stored before the bind, so Close can release the socket even when binding fails.
  m_socket = s;
  const int on = 1;
  // Lets several listeners on one machine share the port; it has to be set before bind to count.
  winapi::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  if (ipv6) {
    winapi::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on), sizeof on);
    if (group) {
      winapi::IPV6_MREQ request{};
      IPv6TextToAddress(address, request.ipv6mr_multiaddr.s6_addr);
      // Interface 0 leaves the choice of network interface to the system.
      request.ipv6mr_interface = 0;
      winapi::setsockopt(s, IPPROTO_IPV6, IPV6_JOIN_GROUP, reinterpret_cast<const char*>(&request), sizeof request);
    }
  }
  if (winapi::bind(s, local.Get(), local.length) != 0) {
    ReportMessage("W", __FILE__, __LINE__, "Failed to bind listening socket: %d", winapi::WSAGetLastError());
    return false;
  }
  return true;
}

bool BroadcastListener::GetPacketWaiting() {
  const winapi::SOCKET s = m_socket;
  if (s == winapi::INVALID_SOCKET) return false;
  winapi::u_long waiting = 0;
  // Asks how many bytes can be read without taking them, so the packet is still there for
  // GetPacket.
  return winapi::ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting > 0;
}

bool BroadcastListener::GetPacket(cNetworkPacket& packet, uint32_t& port, char* ip) {
  const winapi::SOCKET s = m_socket;
  if (s == winapi::INVALID_SOCKET) return false;
  int length = sizeof m_from;
  // Waits for a packet if none has arrived, so ask GetPacketWaiting first where blocking is not
  // acceptable.
  const int received = winapi::recvfrom(s, reinterpret_cast<char*>(packet.GetRaw()), cNetworkPacket::kCapacity, 0,
                                        reinterpret_cast<winapi::SOCKADDR*>(&m_from), &length);
  if (received == winapi::SOCKET_ERROR) {
    Warning("Failed to receive broadcast");
    return false;
  }
  if (received == 0) return false;
  // The bytes went straight into the packet's buffer, so its size has to be set separately. The ip
  // buffer needs room for 65 bytes.
  packet.SetReceived(uint32_t(received));
  AddressText(m_from, ip, 65, port);
  return true;
}

void BroadcastListener::Close() {
  // Swapping the handle out in one step means that, of two simultaneous calls, only one closes the
  // socket.
  const winapi::SOCKET s = m_socket.exchange(winapi::INVALID_SOCKET);
  if (s == winapi::INVALID_SOCKET) return;
  winapi::shutdown(s, winapi::SD_BOTH);
  winapi::closesocket(s);
}

}  // namespace zyr
