// HTTP responses as the HTTP layer reads them: a server on port 80 of the loopback, in a network
// namespace of the process's own, answers every request with the input (status line, headers and
// body) and closes. The engine reads it as a request's response and as a downloaded file.
// Nothing else is on that network, so redirects elsewhere and name lookups fail at once.
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "fuzz_engine.h"

namespace {

std::mutex responseLock;
std::string response;  // what the server answers, under responseLock

void WriteProcFile(const char* path, const std::string& text) {
  const int file = open(path, O_WRONLY);
  if (file >= 0) {
    if (write(file, text.data(), text.size()) < 0) std::perror(path);
    close(file);
  }
}

// A user and network namespace of the process's own, root inside mapped to the caller, with the
// loopback up; false when the system allows none.
bool EnterOwnNetwork() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  WriteProcFile("/proc/self/setgroups", "deny");
  WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
  WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  const int control = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq loopback{};
  std::strcpy(loopback.ifr_name, "lo");
  loopback.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
  const bool up = control >= 0 && ioctl(control, SIOCSIFFLAGS, &loopback) == 0;
  if (control >= 0) close(control);
  return up;
}

// Reads the request up to the end of its headers, answers, and closes.
void Answer(int client) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, size_t(got));
  }
  std::string answer;
  {
    std::lock_guard lock(responseLock);
    answer = response;
  }
  for (size_t sent = 0; sent < answer.size();) {
    const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) break;
    sent += size_t(put);
  }
  shutdown(client, SHUT_WR);
  while (recv(client, buffer, sizeof buffer, 0) > 0) {
  }
  close(client);
}

void Serve(int listener) {
  for (;;) {
    const int client = accept(listener, nullptr, nullptr);
    if (client >= 0) Answer(client);
  }
}

bool StartServer() {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(80);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0)
    return false;
  std::thread(Serve, listener).detach();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    unsetenv(proxy);
  if (!EnterOwnNetwork() || !StartServer()) {
    std::fprintf(stderr, "fuzz_httpresponse: no network namespace of its own with a server on port 80\n");
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  {
    std::lock_guard lock(responseLock);
    response.assign(reinterpret_cast<const char*>(data), size);
  }
  const uint32_t id = zyr::CreateHTTPConnection();
  zyr::SetHTTPTimeout(id, 2000);
  if (zyr::SetHTTPHost(id, "127.0.0.1", 0)) {
    zyr::DeleteString(zyr::SendHTTPRequest(id, "/page"));
    zyr::GetHTTPStatusCode(id);
    if (zyr::GetHTTPFile(id, "/file", "download.bin"))
      while (!zyr::GetHTTPFileComplete(id)) std::this_thread::yield();
  }
  zyr::DeleteHTTPConnection(id);
  return 0;
}
