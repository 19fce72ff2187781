// Parse throughput of a generated document of about 10 MB shaped like a skeleton export
// (objects of named bones and key frames: short keys, floats, integers, strings, booleans),
// read by the engine's reader, nlohmann/json, RapidJSON and simdjson in the same run.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <sys/resource.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "files/json.h"

namespace {

std::string MakeDocument(size_t bytes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-500, 500);
  std::string text = "{\"skeleton\": {\"hash\": \"k3Jx\\/9a\", \"spine\": \"3.8.99\"},\n \"bones\": [\n";
  for (int bone = 0; text.size() < bytes; ++bone) {
    if (bone) text += ",\n";
    text += "  {\"name\": \"bone" + std::to_string(bone) + "\", \"parent\": \"bone" + std::to_string(bone / 2) +
            "\", \"length\": " + std::to_string(coordinate(random)) + ", \"rotation\": " +
            std::to_string(int(random() % 360)) + ", \"flipX\": " + (random() % 2 ? "true" : "false") +
            ", \"keys\": [";
    for (int key = 0; key < 8; ++key) {
      if (key) text += ", ";
      text += "{\"time\": " + std::to_string(key * 0.0333f) + ", \"x\": " + std::to_string(coordinate(random)) +
              ", \"y\": " + std::to_string(coordinate(random)) + ", \"curve\": [0.25, 0, 0.75, 1]}";
    }
    text += "]}";
  }
  return text + "\n]}\n";
}

const std::string& Document() {
  static const std::string document = MakeDocument(10 * 1024 * 1024);
  return document;
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Page faults per parse, which fresh memory for a tree costs.
void CountPageFaults(benchmark::State& state, long before) {
  state.counters["page_faults"] = benchmark::Counter(double(PageFaults() - before), benchmark::Counter::kAvgIterations);
}

void BM_ZyrParse(benchmark::State& state) {
  const std::string& text = Document();
  const long faults = PageFaults();
  for (auto _ : state) {
    std::unique_ptr<zyr::JSONElement> root(zyr::JSONElement::ParseJSON(text.c_str()));
    benchmark::DoNotOptimize(root.get());
    if (!root) state.SkipWithError("the document did not parse");
  }
  CountPageFaults(state, faults);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// Parses of 10 MB vary with page faults and the machine's load: run with
// --benchmark_enable_random_interleaving=true and take the ratios from medians.
BENCHMARK(BM_ZyrParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = Document();
  const long faults = PageFaults();
  for (auto _ : state) {
    nlohmann::json root = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(root);
  }
  CountPageFaults(state, faults);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A new DOM each time, as each engine parse builds a new tree.
void BM_RapidJSONParse(benchmark::State& state) {
  const std::string& text = Document();
  const long faults = PageFaults();
  for (auto _ : state) {
    rapidjson::Document root;
    root.Parse(text.c_str(), text.size());
    if (root.HasParseError()) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(root);
  }
  CountPageFaults(state, faults);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RapidJSONParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The parser is reused, as its documentation recommends; its padded copy of the text is made once.
void BM_SimdjsonParse(benchmark::State& state) {
  const simdjson::padded_string text(Document());
  simdjson::dom::parser parser;
  const long faults = PageFaults();
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root)) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(root);
  }
  CountPageFaults(state, faults);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
