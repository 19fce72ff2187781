// Echo round trips of integer messages through the socket commands, beside a plain POSIX client
// of the same echo server and ENet (reliable packets of the same size, over UDP), on loopback
// inside the net tests' network namespace. One iteration is one round trip of 350 integers
// (1,400 bytes) or of 16 (64 bytes). The load average is reported with each result.
// Run as root, interleaved: build/bench/bench_socket_echo_bench --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "support/net_namespace.h"
#include "zyr.h"

namespace {

constexpr int kEchoPort = 47011;
constexpr int kEnetPort = 47012;
constexpr int kRoundTrips = 2000;

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

sockaddr_in EchoAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A POSIX echo server: each connection on its own thread, every byte sent straight back.
void ServeEcho() {
  const int listening = socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address = EchoAddress(kEchoPort);
  bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  listen(listening, 8);
  for (;;) {
    const int connection = accept(listening, nullptr, nullptr);
    if (connection < 0) continue;
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::thread([connection] {
      char buffer[65536];
      for (ssize_t got; (got = recv(connection, buffer, sizeof buffer, 0)) > 0;)
        if (send(connection, buffer, size_t(got), MSG_NOSIGNAL) != got) break;
      close(connection);
    }).detach();
  }
}

// An ENet echo host: every packet goes back reliably to its sender.
void ServeEnetEcho() {
  ENetAddress address{ENET_HOST_ANY, kEnetPort};
  ENetHost* host = enet_host_create(&address, 4, 1, 0, 0);
  for (ENetEvent event;;) {
    if (enet_host_service(host, &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    ENetPacket* echo = enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(event.peer, 0, echo);
    enet_packet_destroy(event.packet);
    enet_host_flush(host);
  }
}

// The network namespace and both echo servers, once; false (with the reason) when missing.
bool Ready(benchmark::State& state) {
  const std::string& why = zyrtest::EnterTestNetwork();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return false;
  }
  static const bool started = [] {
    enet_initialize();
    std::thread(ServeEcho).detach();
    std::thread(ServeEnetEcho).detach();
    return zyrtest::WaitForListener("127.0.0.1", kEchoPort);
  }();
  if (!started) state.SkipWithError("the echo server did not start");
  return started;
}

void Finish(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["load"] = LoadAverage();
}

void BM_EngineEcho(benchmark::State& state) {
  if (!Ready(state)) return;
  const int values = int(state.range(0));
  const uint32_t id = zyr::ConnectSocket("127.0.0.1", kEchoPort, 3000);
  while (zyr::GetSocketConnected(id) == 0) std::this_thread::yield();
  for (auto _ : state) {
    for (int i = 1; i <= values; ++i) zyr::SendSocketInteger(id, i);
    zyr::FlushSocket(id);
    // A frame loop's read: each value as soon as it is there (0 while it is not), giving up the
    // processor between polls as a frame loop does between frames.
    for (int i = 1; i <= values; ++i)
      while (zyr::GetSocketInteger(id) != i) {
        if (zyr::GetSocketConnected(id) != 1) return state.SkipWithError("the echo connection ended");
        std::this_thread::yield();
      }
  }
  zyr::DeleteSocket(id);
  Finish(state);
}

void BM_PosixEcho(benchmark::State& state) {
  if (!Ready(state)) return;
  const size_t bytes = size_t(state.range(0)) * 4;
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  const sockaddr_in address = EchoAddress(kEchoPort);
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return state.SkipWithError("connect failed");
  std::vector<int32_t> message(size_t(state.range(0))), echo(message.size());
  for (size_t i = 0; i < message.size(); ++i) message[i] = int32_t(i + 1);
  for (auto _ : state) {
    send(s, message.data(), bytes, MSG_NOSIGNAL);
    for (size_t got = 0; got < bytes;) {
      const ssize_t part = recv(s, reinterpret_cast<char*>(echo.data()) + got, bytes - got, 0);
      if (part <= 0) return state.SkipWithError("the echo connection ended");
      got += size_t(part);
    }
  }
  close(s);
  Finish(state);
}

void BM_EnetEcho(benchmark::State& state) {
  if (!Ready(state)) return;
  const size_t bytes = size_t(state.range(0)) * 4;
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = kEnetPort;
  ENetPeer* peer = enet_host_connect(client, &address, 1, 0);
  ENetEvent event;
  if (enet_host_service(client, &event, 3000) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT)
    return state.SkipWithError("ENet did not connect");
  std::vector<int32_t> message(size_t(state.range(0)));
  for (size_t i = 0; i < message.size(); ++i) message[i] = int32_t(i + 1);
  for (auto _ : state) {
    enet_peer_send(peer, 0, enet_packet_create(message.data(), bytes, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    for (bool back = false; !back;) {
      if (enet_host_service(client, &event, 1) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        back = event.packet->dataLength == bytes;
        enet_packet_destroy(event.packet);
      }
    }
  }
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(client);
  Finish(state);
}

}  // namespace

BENCHMARK(BM_EngineEcho)->Arg(350)->Arg(16)->Iterations(kRoundTrips)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosixEcho)->Arg(350)->Arg(16)->Iterations(kRoundTrips)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnetEcho)->Arg(350)->Arg(16)->Iterations(kRoundTrips)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMicrosecond);
