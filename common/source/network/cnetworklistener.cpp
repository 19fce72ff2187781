/*
 * Opens a listening socket, accepts connections on a separate thread and hands them over through a
 * list linked by m_pNext. Run pushes at the head and GetNewConnection takes from the head, both
 * under m_lock. m_socket joins the two sides: Run idles while it is invalid, and Stop takes it
 * away and closes it to end a blocked accept.
 */
#include "network/cnetworklistener.h"

#include <algorithm>
#include <cstring>

#include "core/apperrors.h"
#include "network/netaddress.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr uint32_t kMaxBackOff = 1000;

SocketAddress ListenAddress(const char* text, uint32_t port) {
  if (!text || !*text || std::strcmp(text, "anyip4") == 0) return IPv4Address(INADDR_ANY, port);
  if (std::strcmp(text, "anyip6") == 0) return IPv6Address(nullptr, port);
  return ConnectAddress(text, port);
}

}  // namespace

cNetworkListener::cNetworkListener() { winapi::InitializeCriticalSectionAndSpinCount(&m_lock, 4000); }

cNetworkListener::~cNetworkListener() {
  Stop();
  // The thread must be gone before the list is freed, or it could still push a socket. Connections
  // that were not taken are deleted here.
  if (IsRunning()) Join();
  for (ZYRSocket* socket = m_pConnections.exchange(nullptr); socket;) {
    ZYRSocket* next = socket->m_pNext;
    delete socket;
    socket = next;
  }
  winapi::DeleteCriticalSection(&m_lock);
}

void cNetworkListener::CloseListening() {
  // The exchange gives the handle to one caller only, so repeated stops close it once.
  const winapi::SOCKET s = m_socket.exchange(winapi::INVALID_SOCKET);
  if (s == winapi::INVALID_SOCKET) return;
  winapi::shutdown(s, winapi::SD_BOTH);
  winapi::closesocket(s);
}

void cNetworkListener::Stop() {
  // The request comes before the close: when the closed socket makes accept return, Run finds the
  // request and ends instead of reporting a failed accept.
  ZYRThread::Stop();
  CloseListening();
}

int cNetworkListener::AcceptConnections(const char* address, uint32_t port) {
  if (m_socket != winapi::INVALID_SOCKET) {
    ReportMessage("E", __FILE__, __LINE__, "Failed to listen on port %d, this socket is already listening on port %d",
                  int(port), int(m_iPort));
    return 0;
  }
  const SocketAddress local = ListenAddress(address, port);
  const winapi::SOCKET s = winapi::socket(local.family, SOCK_STREAM, IPPROTO_TCP);
  if (s == winapi::INVALID_SOCKET) {
    Warning("Failed to create listening socket");
    return 0;
  }
  const int on = 1;
  // Must be set before bind, which is when the option matters.
  winapi::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  if (local.family == AF_INET6)
    winapi::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on), sizeof on);
  if (winapi::bind(s, local.Get(), local.length) != 0) {
    Warning("Failed to bind listening socket");
    winapi::closesocket(s);
    return 0;
  }
  m_iPort = port;
  if (winapi::listen(s, 5) != 0) {
    ReportMessage("W", __FILE__, __LINE__, "Failed to start socket listening: %d", winapi::WSAGetLastError());
    winapi::closesocket(s);
    return 0;
  }
  // Published only once listening works, and before Start, so the new thread finds it at once
  // instead of sleeping for a second.
  m_socket = s;
  if (IsRunning()) Join();  // a thread that a Stop ended
  Start();
  return 1;
}

uint32_t cNetworkListener::Run() {
  // After a failed accept (descriptors exhausted, say) the pending connection stays queued and
  // the next accept fails at once: the thread waits, longer each time up to a second, and
  // reports once until an accept succeeds again.
  uint32_t backOff = 0;
  while (!IsStopRequested()) {
    const winapi::SOCKET listening = m_socket;
    if (listening == winapi::INVALID_SOCKET) {
      SleepSafe(1000);
      continue;
    }
    const winapi::SOCKET accepted = winapi::accept(listening, nullptr, nullptr);
    // A stop may come while accept blocks, so it is checked again here, and a connection that
    // still got through is closed.
    if (IsStopRequested()) {
      if (accepted != winapi::INVALID_SOCKET) winapi::closesocket(accepted);
      break;
    }
    if (accepted == winapi::INVALID_SOCKET) {
      if (backOff == 0) Warning("Failed to accept connection");
      // The waits run 10, 30, 70, 150, 310 and 630 ms; the next would be 1270 and is cut to 1000.
      backOff = std::min(backOff * 2 + 10, kMaxBackOff);
      SleepSafe(backOff);
      continue;
    }
    backOff = 0;
    const int on = 1;
    // Sends small messages at once instead of holding them back to be merged.
    winapi::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    auto* socket = new ZYRSocket(accepted);
    winapi::EnterCriticalSection(&m_lock);
    socket->m_pNext = m_pConnections;
    m_pConnections = socket;
    winapi::LeaveCriticalSection(&m_lock);
  }
  return 0;
}

ZYRSocket* cNetworkListener::GetNewConnection() {
  // A quick look without the lock; a connection pushed just after it is found by the next call.
  // The head is read again under the lock, as it may have changed.
  if (!m_pConnections) return nullptr;
  winapi::EnterCriticalSection(&m_lock);
  ZYRSocket* socket = m_pConnections;
  if (socket) {
    m_pConnections = socket->m_pNext;
    socket->m_pNext = nullptr;
  }
  winapi::LeaveCriticalSection(&m_lock);
  return socket;
}

}  // namespace zyr
