// Loading a generated OBJ model of about one million triangles (a 708 x 708 grid of quads with
// positions, texture coordinates and normals): the engine's reader, as the object loader runs it
// (read the file, split the lines, build the mesh), beside tinyobjloader and Assimp's OBJ
// import of the same file.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <assimp/Importer.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene3d/cmesh.h"
#include "zyr.h"

namespace {

// Writes a grid model to the temporary directory once, then times three readers over that one
// file. The first benchmark to run triggers the writing, before its timed loop begins. Each
// iteration loads the model from disk afresh, checks the index or face count, and frees everything
// again inside the measured time. kGrid sets both the file's size and the expected counts: 708
// gives 709 x 709 = 502,681 vertices and 2 x 708 x 708 = 1,002,528 triangles.
constexpr int kGrid = 708;

const std::string& ModelPath() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "zyr_objmesh_bench.obj").string();
    std::ofstream out(file);
    const int n = kGrid + 1;
    // The longest face line, with twelve six-digit indices, takes 86 characters. Seven-digit
    // indices, from a kGrid of 999 up, could need 98 and be cut short by snprintf.
    char line[96];
    for (int z = 0; z < n; ++z) {
      for (int x = 0; x < n; ++x) {
        std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\nvt %.5f %.5f\nvn 0.0 1.0 0.0\n", x * 0.1,
                      (x * z % 7) * 0.05, z * 0.1, double(x) / kGrid, double(z) / kGrid);
        out << line;
      }
    }
    for (int z = 0; z < kGrid; ++z) {
      for (int x = 0; x < kGrid; ++x) {
        // OBJ indices start at 1 and rows are n vertices long, so the first quad is 1, 2, 711,
        // 710.
        const int a = z * n + x + 1, b = a + 1, c = a + n + 1, d = a + n;
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d, d, d);
        out << line;
      }
    }
    // The stream closes as the lambda returns, so the file is complete before a reader opens it.
    return file;
  }();
  return path;
}

void Engine(benchmark::State& state) {
  zyr::SetErrorMode(0);
  const std::string& path = ModelPath();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    std::vector<char*> lines;
    lines.push_back(text.data());
    for (char& c : text) {
      if (c == '\n') {
        // Lines are split in place: the pointers lead into text, which must stay alive and
        // unresized until the mesh is built. After the final newline the last pointer reaches the
        // string's own terminator, an empty line.
        c = 0;
        lines.push_back(&c + 1);
      }
    }
    zyr::cMesh mesh(nullptr);
    mesh.LoadOBJ(uint32_t(lines.size()), lines.data(), 0, path.c_str());
    if (mesh.indexCount != 6u * kGrid * kGrid) state.SkipWithError("wrong index count");
    benchmark::DoNotOptimize(mesh.indices);
  }
}

void TinyObjLoader(benchmark::State& state) {
  const std::string& path = ModelPath();
  for (auto _ : state) {
    tinyobj::ObjReader reader;
    // A failed parse short-circuits, so the shapes are indexed only after success.
    if (!reader.ParseFromFile(path) || reader.GetShapes()[0].mesh.indices.size() != 6u * kGrid * kGrid)
      state.SkipWithError("tinyobjloader failed");
    benchmark::DoNotOptimize(reader.GetAttrib().vertices.data());
  }
}

void Assimp(benchmark::State& state) {
  const std::string& path = ModelPath();
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    if (!scene || scene->mMeshes[0]->mNumFaces != 2u * kGrid * kGrid) state.SkipWithError("Assimp failed");
    benchmark::DoNotOptimize(scene);
  }
}

BENCHMARK(Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TinyObjLoader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Assimp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
