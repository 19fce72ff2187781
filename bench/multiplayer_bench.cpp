// User messages from a host to 3 clients on loopback at latency 1 ms and 15 ms, and a file sent
// by cFileSender, each beside socat copying the same byte stream (inside the net tests' private
// network namespace). Run as root: build/bench/bench_multiplayer_bench
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "network/cfilesender.h"
#include "network/cnetworklistener.h"
#include "network/zyrsocket.h"
#include "support/net_namespace.h"
#include "zyr.h"

namespace {

constexpr int kMessages = 20000;
constexpr int kMessageBytes = 1000;
// 20000 * 1012 = 20,240,000 bytes, which is both the size of stream.bin and the count credited per
// client.
constexpr int kStreamBytes = kMessages * (kMessageBytes + 12);  // code, from-ID and size each
constexpr size_t kFileBytes = 200u << 20;
constexpr int kGamePort = 47401;
constexpr int kSinkPort = 47402;
constexpr int kFilePort = 47403;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zyr_multiplayer_bench";
  return folder;
}

// Each benchmark calls this first and returns when it gives false, the state then already being
// marked as skipped. The network is entered before the sink starts, so that the child process
// inherits the namespace. Files and sink are made on the first successful pass and shared by the
// later benchmarks.
bool Ready(benchmark::State& state) {
  const std::string& why = zyrtest::EnterTestNetwork();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return false;
  }
  static bool made = false;
  if (!made) {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "stream.bin", std::ios::binary) << std::string(kStreamBytes, 'm');
    std::ofstream(Folder() / "file.bin", std::ios::binary) << std::string(kFileBytes, 'f');
    made = true;
  }
  // The static keeps one sink for the whole run. With fork, socat serves each connection in a
  // child of its own, which lets three streams arrive at once and leaves the listener open for the
  // next repetition.
  static zyrtest::ChildProcess sink(
      {"socat", "-u", "TCP-LISTEN:" + std::to_string(kSinkPort) + ",reuseaddr,fork,bind=127.0.0.1", "OPEN:/dev/null"});
  if (!zyrtest::WaitForListener("127.0.0.1", kSinkPort)) {
    state.SkipWithError("the sink did not start");
    return false;
  }
  return true;
}

// One iteration lasts from the first send until the last client has taken its last message.
// Joining and closing lie outside the timed loop.
void BM_EngineMessagesToThreeClients(benchmark::State& state) {
  if (!Ready(state)) return;
  const uint32_t latency = uint32_t(state.range(0));
  const uint32_t host = zyr::HostNetwork("bench", "host", kGamePort);
  zyr::SetNetworkLatency(host, latency);
  // Each client is waited for until it has a nonzero ID. The host is counted among its own
  // clients, so three joined clients make the 4 awaited before sending starts.
  std::vector<uint32_t> clients;
  for (const char* name : {"a", "b", "c"}) {
    const uint32_t client = zyr::JoinNetwork("127.0.0.1", kGamePort, name);
    zyr::SetNetworkLatency(client, latency);
    while (!zyr::GetNetworkMyClientID(client)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    clients.push_back(client);
  }
  while (zyr::GetNetworkNumClients(host) < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // 996 characters, leaving 4 of the 1000 bytes for what the message adds to the string.
  const std::string payload(kMessageBytes - 4, 'm');
  for (auto _ : state) {
    for (int i = 0; i < kMessages; ++i) {
      const uint32_t message = zyr::CreateNetworkMessage();
      zyr::AddNetworkMessageString(message, payload.c_str());
      // Destination 0 reaches all the clients: each one below waits for the full 20000 messages.
      zyr::SendNetworkMessage(host, 0, message);
    }
    // The clients are drained in turn on this thread. Messages for the later ones queue up
    // meanwhile, so the order does not change what is counted.
    for (uint32_t client : clients) {
      for (int got = 0; got < kMessages;) {
        if (const uint32_t message = zyr::GetNetworkMessage(client)) {
          zyr::DeleteNetworkMessage(message);
          ++got;
        } else {
          // Sleeps only when nothing is waiting, so a backlog is read without pauses.
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 3 * kStreamBytes);
  for (uint32_t client : clients) zyr::CloseNetwork(client);
  zyr::CloseNetwork(host);
}

// socat copies the three clients' streams at once.
void BM_SocatThreeStreams(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string one = "socat -u OPEN:" + (Folder() / "stream.bin").string() + " TCP:127.0.0.1:" + std::to_string(kSinkPort);
  // The shell's wait holds system() until all three background copies have ended, so the time
  // covers the slowest one as well as starting the processes.
  const std::string command = one + " & " + one + " & " + one + " & wait";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("socat failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * 3 * kStreamBytes);
}

// A receiver with plain sockets: reads the offer, asks for file 0 and drains the rest; the bytes
// after the request.
size_t RawReceiver(int fd) {
  // Serves both for the names in the offer and as the 1 MiB chunk for draining the file.
  std::vector<char> buffer(1 << 20);
  uint32_t count = 0;
  recv(fd, &count, 4, MSG_WAITALL);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index, length;
    recv(fd, &index, 4, MSG_WAITALL);
    recv(fd, &length, 4, MSG_WAITALL);
    // The name and the 8-byte file size after it are read together and dropped. MSG_WAITALL
    // matters here: a short read would shift all the fields that follow.
    recv(fd, buffer.data(), length + 8, MSG_WAITALL);
  }
  // One file wanted, then its index, 0.
  const uint32_t want[2] = {1, 0};
  send(fd, want, sizeof want, 0);
  size_t total = 0;
  // Ends when recv returns 0, once the sending side has closed the connection, or on an error. The
  // total therefore includes the header before the file's bytes.
  for (ssize_t got; (got = recv(fd, buffer.data(), buffer.size(), 0)) > 0;) total += size_t(got);
  return total;
}

void BM_EngineFileSender(benchmark::State& state) {
  if (!Ready(state)) return;
  // The receiver's check counts this whole string, prefix included, as the name. With the folder
  // in /tmp it has 39 characters, so 4 + 39 + 4 + 209,715,200 = 209,715,247 bytes are expected.
  const std::string file = "raw:" + (Folder() / "file.bin").string();
  zyr::cNetworkListener listener;
  // Listening starts before the loop, and the one listener serves all iterations, while sender and
  // connection are new in each.
  listener.AcceptConnections("127.0.0.1", kFilePort);
  for (auto _ : state) {
    zyr::cFileSender sender(1);
    sender.AddFile(file.c_str());
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kFilePort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the connection from the listen backlog, so this thread can connect
    // first and collect the accepted end afterwards.
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    zyr::ZYRSocket* accepted = nullptr;
    while (!(accepted = listener.GetNewConnection())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sender.SetReceiver(accepted, true);
    // The sender runs on its own thread, since this one has to play the receiver at the same time.
    sender.ZYRThread::Start();
    // The name, the size and the bytes.
    if (RawReceiver(fd) != 4 + file.size() + 4 + kFileBytes) state.SkipWithError("the file did not arrive whole");
    // The thread must have finished before the sender goes out of scope at the end of the
    // iteration.
    sender.Join();
    close(fd);
  }
  // Only the file's own bytes count, without the name and size, to match the socat copy.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

void BM_SocatFile(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string command =
      "socat -u OPEN:" + (Folder() / "file.bin").string() + " TCP:127.0.0.1:" + std::to_string(kSinkPort);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("socat failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

}  // namespace

// Runs once per latency in milliseconds. Wall time is used because much of the work happens
// outside the main thread, where its CPU time would not show it.
BENCHMARK(BM_EngineMessagesToThreeClients)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SocatThreeStreams)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EngineFileSender)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SocatFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
