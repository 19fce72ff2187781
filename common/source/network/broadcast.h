// LAN announcements: Broadcaster repeats one packet of at most 512 bytes as a UDP datagram to
// 255.255.255.255 or to the IPv6 group FF02::5A:5952 on its own thread; BroadcastListener is a
// UDP socket, joined to that group for IPv6, that announcements are taken from.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/zyrthread.h"
#include "network/cnetworkmessage.h"

#include <winapi/winapi_winsock.h>

namespace zyr {

inline constexpr const char* kBroadcastGroupIPv6 = "FF02::5A:5952";

class Broadcaster : public ZYRThread {
 public:
  static constexpr uint32_t kMaxBytes = 512;

  // Set before Start, never while the thread runs. Intervals below 1000 ms become 1000; a count
  // of 0 sends until stopped.
  void SetData(uint32_t ipv6, uint32_t port, const cNetworkPacket* packet, uint32_t interval, uint32_t count);

 protected:
  uint32_t Run() override;

 private:
  cNetworkPacket m_packet;
  uint32_t m_iInterval = 1000;
  uint32_t m_iCount = 0;
  uint32_t m_iPort = 0;
  uint32_t m_iIPv6 = 0;
};

class BroadcastListener {
 public:
  BroadcastListener() = default;
  ~BroadcastListener() { Close(); }
  BroadcastListener(const BroadcastListener&) = delete;
  BroadcastListener& operator=(const BroadcastListener&) = delete;

  // "anyip6" stands for the group; an address starting "FF" or "ff" joins that group.
  bool SetListenPort(const char* address, uint32_t port);
  bool SetListenPort(uint32_t port) { return SetListenPort("anyip4", port); }
  bool GetPacketWaiting();
  // ip has room for 65 bytes.
  bool GetPacket(cNetworkPacket& packet, uint32_t& port, char* ip);
  void Close();

 private:
  // Closed from another thread while a network's thread searches with it.
  std::atomic<winapi::SOCKET> m_socket{winapi::INVALID_SOCKET};
  winapi::SOCKADDR_STORAGE m_from{};
};

}  // namespace zyr
