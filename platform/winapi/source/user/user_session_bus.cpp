// Whether the session bus answers. SDL's video start registers with the bus and waits for it
// without a time-out, and libdbus loses its read buffer when the bus turns it away, so start-up
// first goes through the bus's greeting itself, briefly.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <winapi/host.h>

namespace winapi::host {
namespace {

using Clock = std::chrono::steady_clock;

// The whole exchange, over every address of the list: a bus on this machine answers in
// microseconds, and what start-up loses to a bus that never answers stays small.
constexpr auto kPatience = std::chrono::milliseconds(250);

class Socket {
 public:
  Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A value of a bus address with its %XX escapes decoded; nothing for a broken escape.
std::optional<std::string> Unescape(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    unsigned byte = 0;
    const char* digits = value.data() + i + 1;
    if (i + 2 >= value.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return {};
    text += char(byte);
    i += 2;
  }
  return text;
}

using SocketAddress = std::pair<sockaddr_un, socklen_t>;

// An abstract name follows a zero byte and has no end mark; a path ends with one.
std::optional<SocketAddress> UnixAddress(const std::string& name, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() + 1 > sizeof address.sun_path) return {};
  std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
  return SocketAddress{address, socklen_t(offsetof(sockaddr_un, sun_path) + name.size() + 1)};
}

// One entry of a bus address: "unix:path=..." or "unix:abstract=...", other keys such as guid=
// ignored; nothing for other transports, which are not asked.
std::optional<SocketAddress> EntryAddress(std::string_view entry) {
  constexpr std::string_view kUnix = "unix:";
  if (!entry.starts_with(kUnix)) return {};
  entry.remove_prefix(kUnix.size());
  while (!entry.empty()) {
    const std::string_view pair = entry.substr(0, entry.find(','));
    entry.remove_prefix(std::min(entry.size(), pair.size() + 1));
    const bool abstract = pair.starts_with("abstract=");
    if (!abstract && !pair.starts_with("path=")) continue;
    const std::optional<std::string> name = Unescape(pair.substr(pair.find('=') + 1));
    return name ? UnixAddress(*name, abstract) : std::nullopt;
  }
  return {};
}

// Reads until done(received) holds; false at the deadline, the end of the stream or an error.
template <class Done>
bool Receive(int fd, Clock::time_point deadline, std::string& received, Done done) {
  while (!done(received)) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd wait{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&wait, 1, int(left)) <= 0) return false;
    char buffer[256];
    const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    received.append(buffer, size_t(count));
  }
  return true;
}

bool SendAll(int fd, std::string_view bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

void AppendUint32(std::string& message, uint32_t value) { message.append(reinterpret_cast<const char*>(&value), 4); }

void PadTo8(std::string& message) { message.resize((message.size() + 7) / 8 * 8, '\0'); }

// The bus's Hello call, which every client sends first: a little-endian method call without a
// body, serial 1, its header fields each on an 8-byte boundary.
std::string HelloMessage() {
  constexpr char kLittleEndian = 'l', kMethodCall = 1, kVersion = 1;
  std::string message{kLittleEndian, kMethodCall, 0, kVersion};
  AppendUint32(message, 0);  // body length
  AppendUint32(message, 1);  // serial
  AppendUint32(message, 0);  // the fields' length, known below
  const struct {
    char code, type;
    std::string_view value;
  } fields[] = {{1, 'o', "/org/freedesktop/DBus"},
                {2, 's', "org.freedesktop.DBus"},
                {3, 's', "Hello"},
                {6, 's', "org.freedesktop.DBus"}};
  for (const auto& field : fields) {
    PadTo8(message);
    message += {field.code, 1, field.type, '\0'};
    AppendUint32(message, uint32_t(field.value.size()));
    message += field.value;
    message += '\0';
  }
  const uint32_t fieldsLength = uint32_t(message.size() - 16);
  std::memcpy(&message[12], &fieldsLength, 4);
  PadTo8(message);
  return message;
}

// The external authentication names the user by the digits of the user ID, in hex.
std::string AuthLine() {
  std::string line = std::string(1, '\0') + "AUTH EXTERNAL ";
  for (const char digit : std::to_string(::getuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", unsigned(digit));
    line += hex;
  }
  return line + "\r\n";
}

// The bus takes this user (its "OK" to the authentication) and accepts it as a client (a method
// return to Hello: a bus of another user says OK and then hangs up).
bool Answers(const std::optional<SocketAddress>& address, Clock::time_point deadline) {
  if (!address) return false;
  const Socket bus;
  const auto* target = reinterpret_cast<const sockaddr*>(&address->first);
  if (bus.fd() < 0 || ::connect(bus.fd(), target, address->second) != 0) return false;
  std::string received;
  if (!SendAll(bus.fd(), AuthLine()) ||
      !Receive(bus.fd(), deadline, received, [](const std::string& text) { return text.find("\r\n") != text.npos; }) ||
      !received.starts_with("OK "))
    return false;
  constexpr char kMethodReturn = 2;
  received.clear();
  return SendAll(bus.fd(), "BEGIN\r\n" + HelloMessage()) &&
         Receive(bus.fd(), deadline, received, [](const std::string& text) { return text.size() >= 2; }) &&
         received[1] == kMethodReturn;
}

}  // namespace

bool SessionBusAnswers() {
  const Clock::time_point deadline = Clock::now() + kPatience;
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Without an address, clients look for the user's bus in the runtime folder.
  if (!named || !*named) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && Answers(UnixAddress(std::string(runtime) + "/bus", false), deadline);
  }
  // A list of addresses is tried in order, as clients of the bus do.
  for (std::string_view rest = named; !rest.empty();) {
    const std::string_view entry = rest.substr(0, rest.find(';'));
    rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    if (Answers(EntryAddress(entry), deadline)) return true;
  }
  return false;
}

}  // namespace winapi::host
