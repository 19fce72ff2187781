// Addresses of the networking classes: IPv6 text, the device's own addresses, the socket
// address that an address text names, and the byte order of the wire (the local one).
#pragma once

#include <cstdint>

#include <winapi/winapi_winsock.h>

namespace zyr {

class ZYRString;

// The text of a 16-byte address (network order) in buffer, or null when it does not fit or the
// address has the IPv4-compatible or IPv4-mapped form.
char* IPv6AddressToText(const uint8_t* address, char* buffer, uint32_t size);
// 1 and the 16 bytes for hexadecimal groups with at most one "::"; 0 with address untouched.
int IPv6TextToAddress(const char* text, uint8_t* address);

int LookupDeviceIP(ZYRString& out);
int LookupDeviceIPv6(ZYRString& out);

// The socket address of an address text: text with ":" is IPv6 (all zero when it does not
// parse), other text IPv4 by inet_addr. The port keeps its low 16 bits.
struct SocketAddress {
  winapi::SOCKADDR_STORAGE storage{};
  int length = 0;
  int family = 0;
  const winapi::SOCKADDR* Get() const { return reinterpret_cast<const winapi::SOCKADDR*>(&storage); }
};
SocketAddress ConnectAddress(const char* text, uint32_t port);
SocketAddress IPv6Address(const uint8_t* address, uint32_t port);
SocketAddress IPv4Address(uint32_t networkOrderAddress, uint32_t port);
// The sender's text (IPv6 by IPv6AddressToText, IPv4 dotted) into text and its port.
void AddressText(const winapi::SOCKADDR_STORAGE& address, char* text, uint32_t size, uint32_t& port);

// Text naming a multicast group: it starts with "FF" or "ff".
inline bool IsGroupText(const char* text) {
  return (text[0] == 'F' && text[1] == 'F') || (text[0] == 'f' && text[1] == 'f');
}

// Values travel in the machine's own order.
inline int32_t PlatformNetworkToLocalInt(int32_t value) { return value; }
inline uint32_t PlatformNetworkToLocalUInt(uint32_t value) { return value; }
inline int32_t PlatformLocalToNetworkInt(int32_t value) { return value; }
inline uint32_t PlatformLocalToNetworkUInt(uint32_t value) { return value; }

}  // namespace zyr
