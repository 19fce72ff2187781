// Winsock start-up, errors, host names and address texts.
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <winapi/winapi_kernel.h>
#include <winapi/winapi_winsock.h>
#include <winapi/test.h>

namespace winapi {
namespace {

// Successful WSAStartup calls not yet matched by WSACleanup.
std::atomic<int> startups{0};

bool IsLoopback(const SOCKADDR* address) {
  if (address->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const SOCKADDR_IN*>(address)->sin_addr.s_addr) >> 24) == 127;
  if (address->sa_family == AF_INET6)
    return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const SOCKADDR_IN6*>(address)->sin6_addr);
  return false;
}

// An empty list also gives true.
bool OnlyLoopback(const ADDRINFOA* list) {
  for (; list; list = list->ai_next)
    if (!IsLoopback(list->ai_addr)) return false;
  return true;
}

// Compares exactly, including case. A null node, as in a lookup for a listening address, is not
// the own name.
bool IsOwnHostName(const char* node) {
  char own[256];
  return node && ::gethostname(own, sizeof own) == 0 && std::strcmp(own, node) == 0;
}

// Appends the numeric lookup of text to the list whose last link is *tail. glibc frees every
// node of a list on its own, so lists of separate lookups may be chained.
void AppendNumeric(const char* text, const char* service, const ADDRINFOA& hints, ADDRINFOA**& tail) {
  // With this flag the text is only parsed, so no name server is asked. A text that does not fit
  // the hints adds nothing and leaves the chain as it was.
  ADDRINFOA numericHints = hints;
  numericHints.ai_flags |= AI_NUMERICHOST;
  ADDRINFOA* found = nullptr;
  if (::getaddrinfo(text, service, &numericHints, &found) != 0) return;
  *tail = found;
  while (*tail) tail = &(*tail)->ai_next;
}

// The addresses of the interfaces that are up, of the hinted family, loopback ones skipped; the
// family's loopback address when there is none.
ADDRINFOA* InterfaceAddresses(const char* service, const ADDRINFOA& hints) {
  ADDRINFOA* list = nullptr;
  // Points at the null link that ends the list; AppendNumeric moves it on, so the addresses keep
  // the interfaces' order.
  ADDRINFOA** tail = &list;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) == 0) {
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
      const SOCKADDR* address = entry->ifa_addr;
      // The null test must come first, since IsLoopback reads the address.
      if (!address || !(entry->ifa_flags & IFF_UP) || IsLoopback(address)) continue;
      if (address->sa_family != AF_INET && address->sa_family != AF_INET6) continue;
      if (hints.ai_family != AF_UNSPEC && address->sa_family != hints.ai_family) continue;
      char text[INET6_ADDRSTRLEN];
      const void* bytes = address->sa_family == AF_INET
                              ? static_cast<const void*>(&reinterpret_cast<const SOCKADDR_IN*>(address)->sin_addr)
                              : static_cast<const void*>(&reinterpret_cast<const SOCKADDR_IN6*>(address)->sin6_addr);
      if (inet_ntop(address->sa_family, bytes, text, sizeof text)) AppendNumeric(text, service, hints, tail);
    }
    freeifaddrs(interfaces);
  }
  // With no family hinted the IPv4 loopback is used. The result can still be null if this lookup
  // fails too, for example over an unknown service.
  if (!list) AppendNumeric(hints.ai_family == AF_INET6 ? "::1" : "127.0.0.1", service, hints, tail);
  return list;
}

}  // namespace

namespace test {

// Several errno values share one Winsock code. EINPROGRESS becomes WSAEWOULDBLOCK because that is
// what Winsock reports for a non-blocking connect under way; anything unlisted becomes WSAEINVAL.
int WinsockErrorForErrno(int error) {
  switch (error) {
    case EAGAIN:
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK:
    case EBADF: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case EINTR: return WSAEINTR;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    default: return WSAEINVAL;
  }
}

}  // namespace test

// Returns its errors directly instead of through the last error. Only a successful call raises the
// count that WSACleanup lowers.
int WSAStartup(WORD version, WSADATA* data) {
  const BYTE major = BYTE(version & 0xFF);
  const BYTE minor = BYTE(version >> 8);
  if (!data) return WSAEFAULT;
  std::memset(data, 0, sizeof *data);
  data->wHighVersion = MAKEWORD(2, 2);
  // The major version is the low byte: a request for 1.1 (0x0101) is granted as it is, while 2.3
  // (0x0302) and 3.0 (0x0003) are answered with 2.2.
  data->wVersion = major > 2 || (major == 2 && minor > 2) ? MAKEWORD(2, 2) : version;
  if (major < 1) return WSAVERNOTSUPPORTED;
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  // A peer that has gone must fail the send, not end the process.
  if (startups++ == 0) std::signal(SIGPIPE, SIG_IGN);
  return 0;
}

int WSACleanup() {
  int count = startups.load();
  // A plain decrement could take the count below zero when threads race. A failed exchange reloads
  // count, so after the loop it holds the value before this call's decrement, or 0 if there was
  // nothing to undo.
  while (count > 0 && !startups.compare_exchange_weak(count, count - 1)) {
  }
  if (count > 0) return 0;
  SetLastError(WSANOTINITIALISED);
  return SOCKET_ERROR;
}

int WSAGetLastError() { return int(GetLastError()); }

int gethostname(char* name, int length) {
  if (!name || length <= 0) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  // POSIX leaves open whether a name cut to fit is terminated, so a buffer without a zero byte
  // fails as too small.
  if (::gethostname(name, size_t(length)) != 0 || !std::memchr(name, 0, size_t(length))) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  return 0;
}

// Returns the resolver's code directly and leaves *result null on failure. A successful list
// belongs to the caller, who frees it with freeaddrinfo whichever way it was built.
int getaddrinfo(const char* node, const char* service, const ADDRINFOA* hints, ADDRINFOA** result) {
  if (!result) return EAI_FAIL;
  *result = nullptr;
  ADDRINFOA* list = nullptr;
  const int error = ::getaddrinfo(node, service, hints, &list);
  // The device's own name stands for its interfaces, as it does on Windows, also for a family
  // the name does not resolve in.
  if ((error != 0 || OnlyLoopback(list)) && IsOwnHostName(node)) {
    ADDRINFOA fallbackHints{};
    if (hints) fallbackHints = *hints;
    // If even the loopback lookup gives nothing, the outcome of the first lookup stands.
    if (ADDRINFOA* interfaces = InterfaceAddresses(service, fallbackHints)) {
      // The first lookup gave a list to free only if it succeeded.
      if (error == 0) ::freeaddrinfo(list);
      *result = interfaces;
      return 0;
    }
  }
  if (error != 0) return error;
  *result = list;
  return 0;
}

void freeaddrinfo(ADDRINFOA* list) {
  if (list) ::freeaddrinfo(list);
}

// Null gives the same INADDR_NONE as malformed text, which is also the value of 255.255.255.255.
ULONG inet_addr(const char* text) { return text ? ::inet_addr(text) : INADDR_NONE; }

// The text lives in a buffer of the C library that a later call overwrites.
char* inet_ntoa(IN_ADDR address) { return ::inet_ntoa(address); }

int inet_pton(int family, const char* text, void* address) {
  if (!text || !address) {
    SetLastError(WSAEFAULT);
    return -1;
  }
  return ::inet_pton(family, text, address);
}

}  // namespace winapi
