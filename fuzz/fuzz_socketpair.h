// A connected pair of loopback TCP sockets for the network fuzz targets: the engine's end as a
// ZYRSocket, and the feeding end, which sends the input and then closes its sending side so
// that every read past the input ends instead of waiting.
#pragma once

#include <cstdint>
#include <cstring>

#include "network/zyrsocket.h"

#include <winapi/winapi_winsock.h>

namespace zyrfuzz {

class SocketPair {
 public:
  SocketPair() {
    const Listening& listening = Shared();
    m_feeder = winapi::socket(AF_INET, SOCK_STREAM, 0);
    winapi::connect(m_feeder, reinterpret_cast<const winapi::SOCKADDR*>(&listening.address), sizeof listening.address);
    engine = new zyr::ZYRSocket(winapi::accept(listening.socket, nullptr, nullptr));
  }
  ~SocketPair() { winapi::closesocket(m_feeder); }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;

  void Feed(const uint8_t* data, size_t size) {
    if (size) winapi::send(m_feeder, reinterpret_cast<const char*>(data), int(size), 0);
    winapi::shutdown(m_feeder, winapi::SD_SEND);
  }

  zyr::ZYRSocket* engine;  // handed to the network, which deletes it

 private:
  struct Listening {
    winapi::SOCKET socket;
    winapi::SOCKADDR_IN address;
  };
  // One listening socket per process, on the first free loopback port from 47900.
  static const Listening& Shared() {
    static const Listening shared = [] {
      winapi::WSADATA data;
      winapi::WSAStartup(0x0202, &data);
      Listening made{winapi::socket(AF_INET, SOCK_STREAM, 0), {}};
      made.address.sin_family = AF_INET;
      made.address.sin_addr.s_addr = winapi::htonl(0x7F000001);
      for (uint16_t port = 47900; port < 48900; ++port) {
        made.address.sin_port = winapi::htons(port);
        if (winapi::bind(made.socket, reinterpret_cast<const winapi::SOCKADDR*>(&made.address), sizeof made.address) == 0) break;
      }
      winapi::listen(made.socket, 4);
      return made;
    }();
    return shared;
  }
  winapi::SOCKET m_feeder;
};

}  // namespace zyrfuzz
