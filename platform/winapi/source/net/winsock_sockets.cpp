// Sockets over the system's descriptors. Each SOCKET names a record that counts the calls
// running on it, so closesocket from another thread can wake them (shutdown) and leave the
// close of the descriptor to the last of them: a descriptor number the system hands out again
// is never reached through an old SOCKET.
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include <winapi/winapi_kernel.h>
#include <winapi/winapi_winsock.h>
#include <winapi/test.h>

namespace winapi {
namespace {

struct SocketRecord {
  int fd;
  bool datagram;
  int uses = 0;
  bool closed = false;
};

std::mutex tableLock;
std::unordered_map<SOCKET, SocketRecord*> table;
SOCKET nextSocket = 0x100;

int Fail(int error) {
  SetLastError(DWORD(error));
  return SOCKET_ERROR;
}

int FailWithErrno() { return Fail(test::WinsockErrorForErrno(errno)); }

// A blocking send or receive that ran out of its SO_SNDTIMEO or SO_RCVTIMEO fails as Winsock's
// does, with WSAETIMEDOUT; one asked not to wait would block (WSAEWOULDBLOCK).
int FailTransfer(int flags) {
  return errno == EAGAIN && !(flags & MSG_DONTWAIT) ? Fail(WSAETIMEDOUT) : FailWithErrno();
}

SOCKET Register(int fd, bool datagram) {
  std::lock_guard<std::mutex> lock(tableLock);
  const SOCKET s = nextSocket++;
  table.emplace(s, new SocketRecord{fd, datagram});
  return s;
}

// A call's hold on a SOCKET's descriptor; empty (with WSAENOTSOCK set) for an unknown or
// closed SOCKET.
class SocketUse {
 public:
  explicit SocketUse(SOCKET s) {
    std::lock_guard<std::mutex> lock(tableLock);
    const auto found = table.find(s);
    if (found == table.end()) {
      SetLastError(WSAENOTSOCK);
      return;
    }
    record_ = found->second;
    ++record_->uses;
  }
  ~SocketUse() {
    if (!record_) return;
    std::lock_guard<std::mutex> lock(tableLock);
    if (--record_->uses == 0 && record_->closed) {
      ::close(record_->fd);
      delete record_;
    }
  }
  SocketUse(const SocketUse&) = delete;
  SocketUse& operator=(const SocketUse&) = delete;

  explicit operator bool() const { return record_ != nullptr; }
  int fd() const { return record_->fd; }
  bool datagram() const { return record_->datagram; }

 private:
  SocketRecord* record_ = nullptr;
};

// The interface a link-scope IPv6 destination without a zone goes out on, as the system's
// default: the first interface that is up, not the loopback, and multicast-capable.
uint32_t DefaultInterface() {
  uint32_t index = 0;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return 0;
  for (const ifaddrs* entry = interfaces; entry && !index; entry = entry->ifa_next) {
    const unsigned wanted = IFF_UP | IFF_MULTICAST;
    if ((entry->ifa_flags & wanted) == wanted && !(entry->ifa_flags & IFF_LOOPBACK)) index = if_nametoindex(entry->ifa_name);
  }
  freeifaddrs(interfaces);
  return index;
}

// The destination as given, or a copy in zone with the default interface for a link-scope IPv6
// address without one (Linux refuses those, Windows sends them on its default interface).
const SOCKADDR* Zoned(const SOCKADDR* address, int length, SOCKADDR_IN6& zone) {
  if (!address || address->sa_family != AF_INET6 || length < int(sizeof zone)) return address;
  const auto* in6 = reinterpret_cast<const SOCKADDR_IN6*>(address);
  if (in6->sin6_scope_id || !(IN6_IS_ADDR_MC_LINKLOCAL(&in6->sin6_addr) || IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)))
    return address;
  zone = *in6;
  zone.sin6_scope_id = DefaultInterface();
  return reinterpret_cast<const SOCKADDR*>(&zone);
}

// Runs a blocking call again when a signal interrupted it, as Winsock calls never see signals.
template <class Call>
auto Retry(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace

SOCKET socket(int family, int type, int protocol) {
  const int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) return FailWithErrno();
  return Register(fd, (type & ~(SOCK_NONBLOCK | SOCK_CLOEXEC)) == SOCK_DGRAM);
}

int connect(SOCKET s, const SOCKADDR* address, int length) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  SOCKADDR_IN6 zone;
  return ::connect(use.fd(), Zoned(address, length, zone), socklen_t(length)) == 0 ? 0 : FailWithErrno();
}

int bind(SOCKET s, const SOCKADDR* address, int length) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  return ::bind(use.fd(), address, socklen_t(length)) == 0 ? 0 : FailWithErrno();
}

int listen(SOCKET s, int backlog) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  return ::listen(use.fd(), backlog) == 0 ? 0 : FailWithErrno();
}

SOCKET accept(SOCKET s, SOCKADDR* address, int* length) {
  SocketUse use(s);
  if (!use) return INVALID_SOCKET;
  socklen_t size = length ? socklen_t(*length) : 0;
  const int fd = Retry([&] { return ::accept4(use.fd(), address, length ? &size : nullptr, SOCK_CLOEXEC); });
  if (fd < 0) return FailWithErrno();
  if (length) *length = int(size);
  return Register(fd, false);
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  const ssize_t sent = Retry([&] { return ::send(use.fd(), buffer, size_t(length), flags | MSG_NOSIGNAL); });
  return sent < 0 ? FailTransfer(flags) : int(sent);
}

int recv(SOCKET s, char* buffer, int length, int flags) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  const ssize_t received = Retry([&] { return ::recv(use.fd(), buffer, size_t(length), flags); });
  return received < 0 ? FailTransfer(flags) : int(received);
}

int sendto(SOCKET s, const char* buffer, int length, int flags, const SOCKADDR* to, int toLength) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  SOCKADDR_IN6 zone;
  const SOCKADDR* destination = Zoned(to, toLength, zone);
  const ssize_t sent = Retry(
      [&] { return ::sendto(use.fd(), buffer, size_t(length), flags | MSG_NOSIGNAL, destination, socklen_t(toLength)); });
  return sent < 0 ? FailWithErrno() : int(sent);
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, SOCKADDR* from, int* fromLength) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  socklen_t size = fromLength ? socklen_t(*fromLength) : 0;
  // MSG_TRUNC gives the datagram's full length, so an oversized one can be told apart.
  const ssize_t received = Retry([&] {
    return ::recvfrom(use.fd(), buffer, size_t(length), flags | MSG_TRUNC, from, fromLength ? &size : nullptr);
  });
  if (received < 0) return FailWithErrno();
  if (fromLength) *fromLength = int(size);
  if (received > length) return Fail(WSAEMSGSIZE);
  return int(received);
}

int shutdown(SOCKET s, int how) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  return ::shutdown(use.fd(), how) == 0 ? 0 : FailWithErrno();
}

int closesocket(SOCKET s) {
  std::lock_guard<std::mutex> lock(tableLock);
  const auto found = table.find(s);
  if (found == table.end()) return Fail(WSAENOTSOCK);
  SocketRecord* record = found->second;
  table.erase(found);
  if (record->uses == 0) {
    ::close(record->fd);
    delete record;
    return 0;
  }
  record->closed = true;
  ::shutdown(record->fd, SHUT_RDWR);
  return 0;
}

int setsockopt(SOCKET s, int level, int option, const char* value, int length) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  // Time-outs are a DWORD of milliseconds here and a timeval in the system.
  if (level == SOL_SOCKET && (option == SO_RCVTIMEO || option == SO_SNDTIMEO)) {
    if (!value || length < int(sizeof(DWORD))) return Fail(WSAEFAULT);
    DWORD milliseconds;
    std::memcpy(&milliseconds, value, sizeof milliseconds);
    const timeval time{time_t(milliseconds / 1000), suseconds_t(milliseconds % 1000) * 1000};
    return ::setsockopt(use.fd(), level, option, &time, sizeof time) == 0 ? 0 : FailWithErrno();
  }
  return ::setsockopt(use.fd(), level, option, value, socklen_t(length)) == 0 ? 0 : FailWithErrno();
}

int getpeername(SOCKET s, SOCKADDR* address, int* length) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  if (!length) return Fail(WSAEFAULT);
  socklen_t size = socklen_t(*length);
  if (::getpeername(use.fd(), address, &size) != 0) return FailWithErrno();
  *length = int(size);
  return 0;
}

int ioctlsocket(SOCKET s, LONG command, u_long* argument) {
  SocketUse use(s);
  if (!use) return SOCKET_ERROR;
  if (command != LONG(FIONREAD) || !argument) return Fail(WSAEINVAL);
  int waiting = 0;
  if (::ioctl(use.fd(), FIONREAD, &waiting) != 0) return FailWithErrno();
  // A datagram socket reports the size of the next datagram: an empty one would read as nothing
  // waiting and hide every datagram behind it, so it counts as 1. A stream socket needs no probe.
  char probe;
  if (waiting == 0 && use.datagram() && ::recv(use.fd(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0) waiting = 1;
  *argument = u_long(waiting);
  return 0;
}

}  // namespace winapi
