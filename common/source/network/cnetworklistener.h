// cNetworkListener: listens on a TCP port and accepts connections on its own thread, keeping
// each as a connected ZYRSocket, newest first, until it is taken.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/zyrthread.h"

#include <winapi/winapi_kernel.h>
#include <winapi/winapi_winsock.h>

namespace zyr {

class ZYRSocket;

class cNetworkListener : public ZYRThread {
 public:
  cNetworkListener();
  ~cNetworkListener() override;

  // The address: null, empty or "anyip4" is IPv4 any, "anyip6" IPv6 any (IPv6 connections
  // only), other text with ":" an IPv6 address, else an IPv4 one.
  int AcceptConnections(const char* address, uint32_t port);
  int AcceptConnections(uint32_t port) { return AcceptConnections("anyip4", port); }
  // The newest accepted socket, now the caller's; null when none waits.
  ZYRSocket* GetNewConnection();
  void Stop() override;

 protected:
  uint32_t Run() override;

 private:
  void CloseListening();

  std::atomic<winapi::SOCKET> m_socket{winapi::INVALID_SOCKET};
  uint32_t m_iPort = 0;
  winapi::CRITICAL_SECTION m_lock{};
  std::atomic<ZYRSocket*> m_pConnections{nullptr};
};

}  // namespace zyr
