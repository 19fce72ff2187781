// Deleting a model loaded with its node tree: a glTF file of 5,000, 10,000 and 20,000 sibling
// nodes, each showing one triangle, loaded by zyr::LoadObjectWithChildren and timed as
// zyr::DeleteObjectWithChildren takes the model and a child object per node. The file is written
// by the benchmark itself; only the deletion is timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "zyr.h"

namespace {

// A glTF 2.0 document of count top-level nodes that share one triangle mesh, its buffer inline.
std::string SiblingNodesDocument(int count) {
  std::string nodes, roots;
  for (int i = 0; i < count; ++i) {
    const std::string comma = i ? "," : "";
    nodes += comma + "{\"mesh\":0,\"translation\":[" + std::to_string(i) + ",0,0]}";
    roots += comma + std::to_string(i);
  }
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + roots + "]}],\"nodes\":[" + nodes +
         "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
         "\"min\":[0,0,0],\"max\":[1,1,0]}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
         "\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,"
         "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}]}";
}

void DeleteModelWithSiblingNodes(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zyr_sibling_nodes_" + std::to_string(count) + ".gltf");
  std::ofstream(file) << SiblingNodesDocument(count);
  const std::string path = "raw:" + file.string();
  zyr::SetErrorMode(0);
  for (auto _ : state) {
    state.PauseTiming();
    const uint32_t id = zyr::LoadObjectWithChildren(path.c_str());
    if (int(zyr::GetObjectNumChildren(id)) != count) state.SkipWithError("the model did not load with its nodes");
    state.ResumeTiming();
    zyr::DeleteObjectWithChildren(id);
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// Each iteration loads the model again, untimed: a few iterations are enough.
BENCHMARK(DeleteModelWithSiblingNodes)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
