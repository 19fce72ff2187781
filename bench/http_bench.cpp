// 100 MB downloads and uploads on loopback through the HTTP commands, beside the curl program
// against the same nginx (127.0.0.2:80, inside the net tests' private network namespace).
// Run as root: build/bench/bench_http_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "net_servers.h"
#include "zyr.h"

namespace {

// 100 x 2^20, or 104,857,600 bytes.
constexpr size_t kBytes = 100u << 20;

// Returns null once the benchmark has been marked as skipped, so callers must return at once. The
// private network is entered first because the servers have to start inside it.
const zyrtest::HttpServers* Servers(benchmark::State& state) {
  const std::string& why = zyrtest::EnterTestNetwork();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  const zyrtest::HttpServers* servers = zyrtest::StartHttpServers();
  if (!servers) {
    state.SkipWithError("the test servers did not start");
    return nullptr;
  }
  // Only big.bin is checked, since both files are written together. Each temporary stream closes
  // at the end of its statement, so the data is flushed before a transfer reads it.
  if (!std::filesystem::exists(servers->Files() / "big.bin")) {
    std::ofstream(servers->Files() / "big.bin", std::ios::binary) << std::string(kBytes, 'b');
    std::ofstream(servers->folder / "big.zip", std::ios::binary) << std::string(kBytes, 'u');
  }
  return servers;
}

// The transfer runs on while this thread polls. The 200 microsecond sleep keeps the polling cheap
// and adds little to the time of a 100 MB transfer.
void Await(uint32_t id) {
  while (!zyr::GetHTTPFileComplete(id)) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void BM_EngineDownload(benchmark::State& state) {
  const zyrtest::HttpServers* servers = Servers(state);
  if (!servers) return;
  const uint32_t id = zyr::CreateHTTPConnection();
  zyr::SetHTTPHost(id, "127.0.0.2", 0);
  const std::string local = "raw:" + (servers->folder / "engine.out").string();
  for (auto _ : state) {
    zyr::GetHTTPFile(id, "/big.bin", local.c_str());
    Await(id);
  }
  // Widened before multiplying, because 21 iterations already come to 2,202,009,600 bytes, more
  // than a signed 32-bit integer holds.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
  zyr::DeleteHTTPConnection(id);
}

void BM_CurlDownload(benchmark::State& state) {
  const zyrtest::HttpServers* servers = Servers(state);
  if (!servers) return;
  // The output goes to a file, as in the engine's download, so both sides pay for writing to disk.
  // The time also includes starting a shell and curl.
  const std::string command = "curl -s -o " + (servers->folder / "curl.out").string() + " http://127.0.0.2/big.bin";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_EngineUpload(benchmark::State& state) {
  const zyrtest::HttpServers* servers = Servers(state);
  if (!servers) return;
  const uint32_t id = zyr::CreateHTTPConnection();
  zyr::SetHTTPHost(id, "127.0.0.2", 0);
  const std::string file = "raw:" + (servers->folder / "big.zip").string();
  for (auto _ : state) {
    zyr::SendHTTPFile(id, "/upload", "", file.c_str());
    Await(id);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
  zyr::DeleteHTTPConnection(id);
}

void BM_CurlUpload(benchmark::State& state) {
  const zyrtest::HttpServers* servers = Servers(state);
  if (!servers) return;
  // -F sends the file as a multipart form field. The byte count below covers the file alone, not
  // the form's framing.
  const std::string command =
      "curl -s -o /dev/null -F myfile=@" + (servers->folder / "big.zip").string() + " http://127.0.0.2/upload";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

}  // namespace

// Real time is needed because this thread mostly sleeps in Await, and curl's work is done in
// another process, so the CPU time measured here would miss most of the transfer.
BENCHMARK(BM_EngineDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EngineUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CurlUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
