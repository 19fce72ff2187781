/*
 * Turns IPv6 addresses into text and back, finds the device's own addresses through the resolver,
 * and fills socket addresses for both families. Going out, ConnectAddress picks the family by a
 * colon in the text and leaves the filling to IPv6Address or IPv4Address. Coming in, AddressText
 * takes a sender's address apart into text and port. The two device lookups share
 * LookupOwnAddresses and must free the list it returns.
 */
#include "network/netaddress.h"

#include <cstdio>
#include <cstring>

#include "core/zyrstring.h"

namespace zyr {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Higher is better; loopback and multicast are never chosen.
int IPv6Rank(const char* text) {
  // The prefixes are lower case because IPv6AddressToText writes its hex digits so; text from
  // elsewhere would have to match that.
  if (std::strncmp(text, "::1", 3) == 0 || std::strncmp(text, "ff", 2) == 0) return -1;
  if (std::strncmp(text, "fe", 2) == 0) return 1;
  if (std::strncmp(text, "fd", 2) == 0 || std::strncmp(text, "fc", 2) == 0) return 2;
  return 3;
}

// The device's addresses of one family, or null.
winapi::ADDRINFOA* LookupOwnAddresses(int family) {
  char host[256];
  if (winapi::gethostname(host, sizeof host) != 0) return nullptr;
  winapi::ADDRINFOA hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  winapi::ADDRINFOA* list = nullptr;
  if (winapi::getaddrinfo(host, nullptr, &hints, &list) != 0) return nullptr;
  return list;
}

}  // namespace

char* IPv6AddressToText(const uint8_t* address, char* buffer, uint32_t size) {
  uint32_t groups[8];
  // The high byte comes first: 0x20, 0x01 make the group 0x2001.
  for (int g = 0; g < 8; ++g) groups[g] = uint32_t(address[2 * g]) << 8 | address[2 * g + 1];
  int runStart = -1, runLength = 0;
  for (int g = 0; g < 8;) {
    if (groups[g]) {
      ++g;
      continue;
    }
    int end = g;
    while (end < 8 && !groups[end]) ++end;
    // Only a longer run replaces the earlier one, so of two equal runs of zero groups the first is
    // shortened.
    if (end - g > runLength) {
      runStart = g;
      runLength = end - g;
    }
    g = end;
  }
  // A single zero group is written as "0"; "::" needs at least two.
  if (runLength < 2) runStart = -1;
  // Six leading zero groups are the IPv4-compatible form, five followed by ffff the IPv4-mapped
  // one. Runs of seven or eight, as in "::1" and "::", are still written.
  if (runStart == 0 && (runLength == 6 || (runLength == 5 && groups[5] == 0xFFFF))) return nullptr;

  char text[48];
  int length = 0;
  for (int g = 0; g < 8; ++g) {
    if (g == runStart) {
      // One colon is enough here because the next group writes its own: 2001:db8::1 grows as
      // "2001", ":db8", ":", ":1". A run that reaches the end has no next group, so it adds the
      // second colon itself.
      text[length++] = ':';
      if (g + runLength == 8) text[length++] = ':';
      // One less than the run, as the loop's own step adds the last.
      g += runLength - 1;
      continue;
    }
    if (g > 0) text[length++] = ':';
    length += std::snprintf(text + length, sizeof text - size_t(length), "%x", groups[g]);
  }
  text[length] = 0;
  if (uint32_t(length) + 1 > size) return nullptr;
  std::memcpy(buffer, text, size_t(length) + 1);
  return buffer;
}

int IPv6TextToAddress(const char* text, uint8_t* address) {
  if (!text) return 0;
  uint32_t groups[8];
  int count = 0, gap = -1;
  uint32_t value = 0;
  bool digits = false;
  const char* p = text;
  if (*p == ':') {
    if (p[1] != ':') return 0;
    // Skipping the first colon of a leading "::" lets the loop meet the second one without digits,
    // which records the gap at group 0.
    ++p;
  }
  for (; *p; ++p) {
    if (*p == ':') {
      if (digits) {
        // A colon after a group must be followed by something, so "1:" is refused while "1::"
        // passes.
        if (count == 8 || !p[1]) return 0;
        groups[count++] = value;
        value = 0;
        digits = false;
      } else {
        if (gap >= 0) return 0;
        gap = count;
      }
      continue;
    }
    const int digit = HexDigit(*p);
    if (digit < 0) return 0;
    value = value * 16 + uint32_t(digit);
    // Checked after each digit, so value cannot overflow however long the group is.
    if (value > 0xFFFF) return 0;
    digits = true;
  }
  if (digits) {
    if (count == 8) return 0;
    groups[count++] = value;
  }
  uint32_t full[8] = {};
  if (gap >= 0) {
    // The gap must stand for at least one group, so eight written groups leave no room for it.
    if (count == 8) return 0;
    for (int g = 0; g < gap; ++g) full[g] = groups[g];
    // Groups after the gap move to the end: "fe80::1" has count 2 and gap 1, so groups[1] lands in
    // full[7].
    for (int g = gap; g < count; ++g) full[8 - count + g] = groups[g];
  } else {
    if (count != 8) return 0;
    for (int g = 0; g < 8; ++g) full[g] = groups[g];
  }
  for (int g = 0; g < 8; ++g) {
    address[2 * g] = uint8_t(full[g] >> 8);
    address[2 * g + 1] = uint8_t(full[g]);
  }
  return 1;
}

int LookupDeviceIP(ZYRString& out) {
  winapi::ADDRINFOA* list = LookupOwnAddresses(AF_INET);
  if (!list) return 0;
  const char* found = "127.0.0.1";
  for (const winapi::ADDRINFOA* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET) continue;
    const char* text = winapi::inet_ntoa(reinterpret_cast<const winapi::SOCKADDR_IN*>(entry->ai_addr)->sin_addr);
    if (std::strncmp(text, "127.0.0.1", 9) != 0) {
      // inet_ntoa reuses its buffer, so the loop has to stop here: another call could overwrite
      // the text found points to.
      found = text;
      break;
    }
  }
  out.SetStr(found);
  winapi::freeaddrinfo(list);
  return 1;
}

int LookupDeviceIPv6(ZYRString& out) {
  char host[256];
  // Tested before ClearTemp, so a failure here leaves out as it was.
  if (winapi::gethostname(host, sizeof host) != 0) return 0;
  out.ClearTemp();
  winapi::ADDRINFOA* list = LookupOwnAddresses(AF_INET6);
  if (!list) return 0;
  int best = 0;
  for (const winapi::ADDRINFOA* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET6) continue;
    char text[65];
    const auto* address = reinterpret_cast<const winapi::SOCKADDR_IN6*>(entry->ai_addr);
    if (!IPv6AddressToText(address->sin6_addr.s6_addr, text, sizeof text)) continue;
    const int rank = IPv6Rank(text);
    // Starting from 0 shuts out rank -1, and equal ranks keep the first: fe80::1, fd00::1,
    // 2001:db8::1 in that order end with the last.
    if (rank > best) {
      best = rank;
      out.SetStr(text);
    }
  }
  winapi::freeaddrinfo(list);
  if (!out.GetLength()) out.SetStr("::1");
  return 1;
}

SocketAddress IPv6Address(const uint8_t* address, uint32_t port) {
  SocketAddress result;
  auto* in6 = reinterpret_cast<winapi::SOCKADDR_IN6*>(&result.storage);
  in6->sin6_family = AF_INET6;
  in6->sin6_port = winapi::htons(uint16_t(port));
  // Without an address the zeroed storage stays, which is the unspecified address "::".
  if (address) std::memcpy(in6->sin6_addr.s6_addr, address, 16);
  result.length = sizeof(winapi::SOCKADDR_IN6);
  result.family = AF_INET6;
  return result;
}

SocketAddress IPv4Address(uint32_t networkOrderAddress, uint32_t port) {
  SocketAddress result;
  auto* in4 = reinterpret_cast<winapi::SOCKADDR_IN*>(&result.storage);
  in4->sin_family = AF_INET;
  in4->sin_port = winapi::htons(uint16_t(port));
  // Already in network order, so unlike the port it is not swapped.
  in4->sin_addr.s_addr = networkOrderAddress;
  result.length = sizeof(winapi::SOCKADDR_IN);
  result.family = AF_INET;
  return result;
}

SocketAddress ConnectAddress(const char* text, uint32_t port) {
  if (std::strchr(text, ':')) {
    uint8_t address[16] = {};
    IPv6TextToAddress(text, address);
    return IPv6Address(address, port);
  }
  return IPv4Address(winapi::inet_addr(text), port);
}

void AddressText(const winapi::SOCKADDR_STORAGE& address, char* text, uint32_t size, uint32_t& port) {
  // Needs a size of at least 1. An IPv6 address without text leaves "" here, but its port is still
  // given.
  text[0] = 0;
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const winapi::SOCKADDR_IN6&>(address);
    if (!IPv6AddressToText(in6.sin6_addr.s6_addr, text, size)) text[0] = 0;
    port = winapi::ntohs(in6.sin6_port);
  } else {
    const auto& in4 = reinterpret_cast<const winapi::SOCKADDR_IN&>(address);
    std::snprintf(text, size, "%s", winapi::inet_ntoa(in4.sin_addr));
    port = winapi::ntohs(in4.sin_port);
  }
}

}  // namespace zyr
