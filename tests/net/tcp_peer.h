// A TCP peer of the socket tests written with the system's sockets: it listens on a loopback
// port, accepts one connection and reads or writes raw bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace zyrtest {

class TcpPeer {
 public:
  explicit TcpPeer(int port) {
    listening_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listening_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listening_, 5);
  }
  ~TcpPeer() {
    Close();
    close(listening_);
  }
  bool Accept() {
    pollfd wait{listening_, POLLIN, 0};
    if (poll(&wait, 1, 30000) != 1) return false;
    connection_ = accept(listening_, nullptr, nullptr);
    return connection_ >= 0;
  }
  // Everything that arrives until nothing more comes for quietMs.
  std::string Read(int quietMs = 200) {
    std::string bytes;
    char buffer[65536];
    pollfd wait{connection_, POLLIN, 0};
    while (poll(&wait, 1, quietMs) == 1) {
      const ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      bytes.append(buffer, size_t(got));
    }
    return bytes;
  }
  // At most `most` of the bytes that have arrived, without waiting.
  std::string ReadSome(size_t most) {
    std::string bytes(most, '\0');
    const ssize_t got = recv(connection_, bytes.data(), most, MSG_DONTWAIT);
    bytes.resize(got > 0 ? size_t(got) : 0);
    return bytes;
  }
  // All that has arrived, left unread.
  std::string Peek() {
    std::string bytes(1 << 20, '\0');
    const ssize_t got = recv(connection_, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    bytes.resize(got > 0 ? size_t(got) : 0);
    return bytes;
  }
  // Whether the other side closes the connection within 30 s, with nothing more sent first.
  bool SeesEnd() {
    pollfd wait{connection_, POLLIN, 0};
    char byte;
    return poll(&wait, 1, 30000) == 1 && recv(connection_, &byte, 1, 0) == 0;
  }
  void Send(const std::string& bytes) { send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Close() {
    if (connection_ >= 0) close(connection_);
    connection_ = -1;
  }

 private:
  int listening_ = -1;
  int connection_ = -1;
};

}  // namespace zyrtest
