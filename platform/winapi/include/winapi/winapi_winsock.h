// winsock: TCP and UDP sockets. Families, levels, options and ioctl codes keep their Winsock
// names with the system's values, and the address structures are the system's own.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "winapi_types.h"

// glibc makes the byte-order calls macros when optimising; the layer's own versions stand below.
#undef htons
#undef ntohs
#undef htonl
#undef ntohl

namespace winapi {

using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

using SOCKADDR = ::sockaddr;
using SOCKADDR_IN = ::sockaddr_in;
using SOCKADDR_IN6 = ::sockaddr_in6;
using SOCKADDR_STORAGE = ::sockaddr_storage;
using IN_ADDR = ::in_addr;
using IN6_ADDR = ::in6_addr;
using IPV6_MREQ = ::ipv6_mreq;
using ADDRINFOA = ::addrinfo;
using u_long = uint32_t;

inline constexpr WORD MAKEWORD(BYTE low, BYTE high) { return WORD(low | (WORD(high) << 8)); }

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
};

inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;

// Versions up to 2.2. SIGPIPE is ignored from the first start-up on; every send also passes
// MSG_NOSIGNAL.
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
// The thread's last error, the same value as GetLastError.
int WSAGetLastError();

// Blocking sockets, closed on exec. A SOCKET is a number of the layer, never reused, not a
// descriptor.
SOCKET socket(int family, int type, int protocol);
// connect and sendto send to a link-local or link-scope multicast IPv6 address without a zone
// on the default interface (the first multicast-capable one that is up, not the loopback).
int connect(SOCKET s, const SOCKADDR* address, int length);
int bind(SOCKET s, const SOCKADDR* address, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, SOCKADDR* address, int* length);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int sendto(SOCKET s, const char* buffer, int length, int flags, const SOCKADDR* to, int toLength);
// A datagram longer than the buffer fills it and fails with WSAEMSGSIZE; the rest is lost.
int recvfrom(SOCKET s, char* buffer, int length, int flags, SOCKADDR* from, int* fromLength);
int shutdown(SOCKET s, int how);
// From another thread, shuts the socket down first, so a blocked accept, connect or recv on it
// returns; the descriptor is closed when the last call using it has returned.
int closesocket(SOCKET s);
int setsockopt(SOCKET s, int level, int option, const char* value, int length);
int getpeername(SOCKET s, SOCKADDR* address, int* length);
// FIONREAD only. On a datagram socket, the size of the next datagram, and 1 for an empty one.
int ioctlsocket(SOCKET s, LONG command, u_long* argument);

int gethostname(char* name, int length);
// For the device's own host name, when every address found is a loopback one (as Debian's
// 127.0.1.1), the addresses of the interfaces that are up take their place; with none, the
// family's loopback address.
int getaddrinfo(const char* node, const char* service, const ADDRINFOA* hints, ADDRINFOA** result);
void freeaddrinfo(ADDRINFOA* list);
// INADDR_NONE for text that is not a dotted address.
ULONG inet_addr(const char* text);
// A buffer of the calling thread, valid until its next call.
char* inet_ntoa(IN_ADDR address);
// 1 for address text of the family, 0 for other text, -1 for another family.
int inet_pton(int family, const char* text, void* address);

constexpr uint16_t htons(uint16_t value) { return uint16_t((value >> 8) | (value << 8)); }
constexpr uint16_t ntohs(uint16_t value) { return htons(value); }
constexpr uint32_t htonl(uint32_t value) { return __builtin_bswap32(value); }
constexpr uint32_t ntohl(uint32_t value) { return htonl(value); }

}  // namespace winapi
