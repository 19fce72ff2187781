// Bulk TCP sends through ZYRSocket::SendData and UDP datagrams through UDPSocket::SendPacket on
// loopback (inside the net tests' private network namespace), beside socat copying the same
// bytes to the same sinks. Run as root: build/bench/bench_socket_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "network/cnetworkmessage.h"
#include "network/udpsocket.h"
#include "network/zyrsocket.h"
#include "support/net_namespace.h"
#include "zyr.h"

namespace {

constexpr size_t kTcpBytes = 200u << 20;
constexpr size_t kBlock = 1u << 20;  // bytes per SendData call
constexpr int kTcpPort = 47001;
constexpr int kUdpPort = 47002;
constexpr size_t kDatagrams = 200000;
constexpr size_t kDatagramBytes = 512;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zyr_socket_bench";
  return folder;
}

// The test network, the sinks and the files socat sends; false (with the reason) when missing.
bool Ready(benchmark::State& state) {
  const std::string& why = zyrtest::EnterTestNetwork();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return false;
  }
  static bool made = false;
  if (!made) {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "tcp.bin", std::ios::binary) << std::string(kTcpBytes, 't');
    std::ofstream(Folder() / "udp.bin", std::ios::binary) << std::string(kDatagrams * kDatagramBytes, 'u');
    made = true;
  }
  // The TCP sink takes every connection and throws the bytes away; the UDP sink is a socket
  // that is never read, so datagrams beyond its buffer are dropped by the kernel, for both.
  static zyrtest::ChildProcess tcpSink(
      {"socat", "-u", "TCP-LISTEN:" + std::to_string(kTcpPort) + ",reuseaddr,fork,bind=127.0.0.1", "OPEN:/dev/null"});
  static zyr::UDPSocket udpSink("127.0.0.1", kUdpPort);
  if (!zyrtest::WaitForListener("127.0.0.1", kTcpPort) || !udpSink.IsReady()) {
    state.SkipWithError("the sinks did not start");
    return false;
  }
  return true;
}

void BM_EngineTcpSendData(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::vector<char> block(kBlock, 't');
  for (auto _ : state) {
    zyr::ZYRSocket socket;
    if (!socket.Connect("127.0.0.1", kTcpPort, 3000)) state.SkipWithError("connect failed");
    for (size_t sent = 0; sent < kTcpBytes; sent += kBlock) socket.SendData(block.data(), int32_t(kBlock));
    socket.Flush();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTcpBytes));
}

void BM_SocatTcp(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string command =
      "socat -u OPEN:" + (Folder() / "tcp.bin").string() + " TCP:127.0.0.1:" + std::to_string(kTcpPort);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("socat failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTcpBytes));
}

void BM_EngineUdpSendPacket(benchmark::State& state) {
  if (!Ready(state)) return;
  zyr::UDPSocket socket("127.0.0.1", 0);
  zyr::cNetworkPacket packet;
  const std::string payload(kDatagramBytes, 'u');
  packet.AddData(payload.data(), uint32_t(payload.size()));
  for (auto _ : state)
    for (size_t i = 0; i < kDatagrams; ++i) socket.SendPacket("127.0.0.1", kUdpPort, &packet);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kDatagrams));
}

void BM_SocatUdp(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string command = "socat -u -b " + std::to_string(kDatagramBytes) + " OPEN:" +
                              (Folder() / "udp.bin").string() + " UDP-SENDTO:127.0.0.1:" + std::to_string(kUdpPort);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("socat failed");
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kDatagrams));
}

}  // namespace

BENCHMARK(BM_EngineTcpSendData)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SocatTcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EngineUdpSendPacket)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SocatUdp)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
