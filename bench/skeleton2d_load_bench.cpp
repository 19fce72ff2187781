// Loading a 2D skeleton from a generated Spine export of 200 bones, 100 slots with a region
// each, and 20 animations in which every bone turns through 100 key frames and every slot
// changes colour through 100, against the engine's JSON parse of the same file alone. The load
// should take at most twice the parse.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/json.h"
#include "skeleton2d/skeleton2d.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using namespace zyr;

constexpr int kBones = 200, kSlots = 100, kAnimations = 20, kKeys = 100;

std::string Export() {
  std::string text = "{\"bones\": [";
  for (int b = 0; b < kBones; ++b) {
    text += b ? ", " : "";
    text += "{\"name\": \"bone" + std::to_string(b) + "\"";
    if (b) text += ", \"parent\": \"bone" + std::to_string((b - 1) / 2) + "\", \"x\": 20, \"rotation\": 15";
    text += "}";
  }
  text += "], \"slots\": [";
  for (int s = 0; s < kSlots; ++s)
    text += std::string(s ? ", " : "") + "{\"name\": \"slot" + std::to_string(s) + "\", \"bone\": \"bone" +
            std::to_string(s * 2) + "\", \"attachment\": \"part\"}";
  text += "], \"skins\": {\"default\": {";
  for (int s = 0; s < kSlots; ++s)
    text += std::string(s ? ", " : "") + "\"slot" + std::to_string(s) +
            "\": {\"part\": {\"x\": 4, \"y\": 2, \"width\": 32, \"height\": 16}}";
  text += "}}, \"animations\": {";
  for (int a = 0; a < kAnimations; ++a) {
    text += std::string(a ? ", " : "") + "\"anim" + std::to_string(a) + "\": {\"bones\": {";
    for (int b = 0; b < kBones; ++b) {
      text += std::string(b ? ", " : "") + "\"bone" + std::to_string(b) + "\": {\"rotate\": [";
      for (int k = 0; k < kKeys; ++k)
        text += std::string(k ? ", " : "") + "{\"time\": " + std::to_string(k * 0.05) +
                ", \"angle\": " + std::to_string(k * 3.5) + (k % 3 ? "}" : ", \"curve\": [0.25, 0, 0.75, 1]}");
      text += "]}";
    }
    text += "}, \"slots\": {";
    for (int s = 0; s < kSlots; ++s) {
      text += std::string(s ? ", " : "") + "\"slot" + std::to_string(s) + "\": {\"color\": [";
      for (int k = 0; k < kKeys; ++k)
        text += std::string(k ? ", " : "") + "{\"time\": " + std::to_string(k * 0.05) + ", \"color\": \"ff80" +
                (k % 2 ? "40ff" : "20c0") + "\"}";
      text += "]}";
    }
    text += "}}";
  }
  return text + "}}";
}

// The export written once to a temporary file, as a path the engine opens directly.
const std::string& ExportPath() {
  static const std::string path = [] {
    const std::string file = "/tmp/zyrbench_skeleton_" + std::to_string(getpid()) + ".json";
    const std::string text = Export();
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::atexit([] { std::remove(ExportPath().c_str() + 4); });
    return "raw:" + file;
  }();
  return path;
}

void BM_ParseOnly(benchmark::State& state) {
  for (auto _ : state) delete JSONElement::LoadJSONFromFile(ExportPath().c_str());
}

void BM_LoadSkeleton(benchmark::State& state) {
  zyrtest::InstalledRecordingRenderer renderer(kRendererOpenGL2, 1080, 1920);
  ZYRShader::InitGlobals(0, 1080, 1920);
  for (auto _ : state) {
    auto* skeleton = new Skeleton2D;
    skeleton->LoadFromSpine(ExportPath().c_str(), 1, nullptr, 1);
    state.PauseTiming();  // the deletion is not part of the load
    delete skeleton;
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadSkeleton)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
