#include "support/fake_session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

namespace zyrtest {
namespace {

// A socket bound to the path, or to the abstract name.
int Bind(const std::string& name, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
  bind(fd, reinterpret_cast<const sockaddr*>(&address), socklen_t(offsetof(sockaddr_un, sun_path) + name.size() + 1));
  return fd;
}

// The next line of the client's, without its end; nothing once the client is gone.
std::optional<std::string> ReadLine(int fd, std::string& received) {
  char buffer[256];
  size_t end;
  while ((end = received.find("\r\n")) == std::string::npos) {
    const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
    if (count <= 0) return {};
    received.append(buffer, size_t(count));
  }
  std::string line = received.substr(0, end);
  received.erase(0, end + 2);
  return line;
}

void Send(int fd, const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// The head of a method return, all a client needs to see that Hello was answered.
std::string MethodReturn() { return std::string{'l', 2, 1, 1} + std::string(12, '\0'); }

}  // namespace

FakeSessionBus::FakeSessionBus(const std::string& name, BusManner manner, bool abstract) : manner_(manner) {
  listener_ = Bind(name, abstract);
  listen(listener_, 64);
  // A bus that never answers never even accepts: its callers wait in the backlog.
  if (manner != BusManner::kNeverAnswers) thread_ = std::thread([this] { Serve(); });
}

FakeSessionBus::~FakeSessionBus() {
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);  // wakes the accept
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

// The authentication's lines, as a bus answers them; after BEGIN the client's messages follow.
void FakeSessionBus::Serve() {
  for (int client; !stopping_ && (client = accept(listener_, nullptr, nullptr)) >= 0; close(client)) {
    std::string received;
    for (std::optional<std::string> line; (line = ReadLine(client, received));) {
      if (line->find("AUTH") != std::string::npos) {
        Send(client, manner_ == BusManner::kRejects ? "REJECTED EXTERNAL\r\n"
                                                    : "OK 0123456789abcdef0123456789abcdef\r\n");
      } else if (*line == "NEGOTIATE_UNIX_FD") {
        Send(client, "AGREE_UNIX_FD\r\n");
      } else if (*line == "BEGIN") {
        if (manner_ == BusManner::kAnswers) Send(client, MethodReturn());
        break;
      }
    }
  }
}

void LeaveEndedBus(const std::string& path) { close(Bind(path, false)); }

}  // namespace zyrtest
