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
  // One listening socket per process, on the first free loopback port from 47900, closed at exit.
  struct Listening {
    Listening() {
      winapi::WSADATA data;
      winapi::WSAStartup(0x0202, &data);
      socket = winapi::socket(AF_INET, SOCK_STREAM, 0);
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = winapi::htonl(0x7F000001);
      for (uint16_t port = 47900; port < 48900; ++port) {
        address.sin_port = winapi::htons(port);
        if (winapi::bind(socket, reinterpret_cast<const winapi::SOCKADDR*>(&address), sizeof address) == 0) break;
      }
      winapi::listen(socket, 4);
    }
    ~Listening() { winapi::closesocket(socket); }
    winapi::SOCKET socket;
    winapi::SOCKADDR_IN address{};
  };
  static const Listening& Shared() {
    static const Listening shared;
    return shared;
  }
  winapi::SOCKET m_feeder;
};

}  // namespace zyrfuzz
