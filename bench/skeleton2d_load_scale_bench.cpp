// Loading generated skeletons of 1,000, 10,000 and 100,000 chained bones from both formats: a
// load should take time in proportion to the bones, ten times the bones about ten times the time.
// The Spine export gives each bone a slot with a region attachment and an animation that turns
// the bone and switches the slot's attachment; the Spriter export hangs each bone from the next
// one in the mainline, with a timeline per bone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "skeleton2d/skeleton2d.h"
#include "support/recording_renderer.h"
#include "zyr.h"
#include "zyrshader.h"

namespace {

using namespace zyr;

std::string SpineExport(int bones) {
  std::string text = "{\"bones\": [";
  for (int b = 0; b < bones; ++b) {
    text += b ? ", {\"name\": \"b" + std::to_string(b) + "\", \"parent\": \"b" + std::to_string(b - 1) + "\", \"x\": 1}"
              : "{\"name\": \"b0\"}";
  }
  text += "], \"slots\": [";
  for (int b = 0; b < bones; ++b)
    text += std::string(b ? ", " : "") + "{\"name\": \"s" + std::to_string(b) + "\", \"bone\": \"b" +
            std::to_string(b) + "\", \"attachment\": \"x\"}";
  text += "], \"skins\": {\"default\": {";
  for (int b = 0; b < bones; ++b)
    text += std::string(b ? ", " : "") + "\"s" + std::to_string(b) + "\": {\"x\": {\"width\": 8, \"height\": 8}}";
  text += "}}, \"animations\": {\"turn\": {\"bones\": {";
  for (int b = 0; b < bones; ++b)
    text += std::string(b ? ", " : "") + "\"b" + std::to_string(b) +
            "\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 1, \"angle\": 30}]}";
  text += "}, \"slots\": {";
  for (int b = 0; b < bones; ++b)
    text += std::string(b ? ", " : "") + "\"s" + std::to_string(b) + "\": {\"attachment\": [{\"time\": 0.5, \"name\": \"x\"}]}";
  return text + "}}}}";
}

std::string SpriterExport(int bones) {
  std::string info, refs, timelines;
  for (int b = 0; b < bones; ++b) {
    const std::string i = std::to_string(b), comma = b ? ", " : "";
    info += comma + "{\"type\": \"bone\", \"name\": \"b" + i + "\"}";
    refs += comma + "{\"timeline\": " + i + (b + 1 < bones ? ", \"parent\": " + std::to_string(b + 1) : "") + "}";
    timelines += comma + "{\"obj\": " + i + ", \"key\": [{\"time\": 0, \"bone\": {\"x\": 1, \"angle\": 2}}]}";
  }
  return "{\"folder\": [{\"file\": []}], \"entity\": [{\"obj_info\": [" + info +
         "], \"animation\": [{\"name\": \"idle\", \"length\": 1000, \"mainline\": {\"key\": [{\"time\": 0, "
         "\"object_ref\": [], \"bone_ref\": [" + refs + "]}]}, \"timeline\": [" + timelines + "]}]}]}";
}

// The export written to a temporary file, as a path the engine opens directly.
std::string WriteExport(bool spriter, int bones) {
  const std::string file = "/tmp/zyrbench_skeleton_" + std::string(spriter ? "spriter_" : "spine_") +
                           std::to_string(bones) + "_" + std::to_string(getpid()) + ".json";
  const std::string text = spriter ? SpriterExport(bones) : SpineExport(bones);
  FILE* out = std::fopen(file.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  return "raw:" + file;
}

void Load(benchmark::State& state, bool spriter) {
  zyrtest::InstalledRecordingRenderer renderer(kRendererOpenGL2, 1080, 1920);
  ZYRShader::InitGlobals(0, 1080, 1920);
  const int bones = int(state.range(0));
  const std::string path = WriteExport(spriter, bones);
  for (auto _ : state) {
    auto* skeleton = new Skeleton2D;
    if (spriter)
      skeleton->LoadFromSpriter(path.c_str(), 1);
    else
      skeleton->LoadFromSpine(path.c_str(), 1, nullptr, 1);
    state.PauseTiming();  // the deletion is not part of the load
    delete skeleton;
    state.ResumeTiming();
  }
  std::remove(path.c_str() + 4);
}

void BM_LoadSpine(benchmark::State& state) { Load(state, false); }
void BM_LoadSpriter(benchmark::State& state) { Load(state, true); }

BENCHMARK(BM_LoadSpine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSpriter)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
