// Writes the engine's own shape meshes as mesh memblocks into the folder it is given, each behind
// every shape-choosing byte of fuzz_meshmemblock: the seeds that the builders' layouts give.
#include <cstdio>
#include <string>

#include "scene3d/cmesh.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const struct {
    const char* name;
    void (*build)(zyr::cMesh&);
  } shapes[] = {
      {"box", [](zyr::cMesh& m) { m.CreateBox(1, 2, 3); }},
      {"sphere", [](zyr::cMesh& m) { m.CreateSphere(2, 6, 8); }},
      {"capsule", [](zyr::cMesh& m) { m.CreateCapsule(1, 11, 16, 3, 1); }},
      {"cone", [](zyr::cMesh& m) { m.CreateCone(2, 1, 8); }},
      {"cylinder", [](zyr::cMesh& m) { m.CreateCylinder(2, 1, 8); }},
      {"plane", [](zyr::cMesh& m) { m.CreatePlane(4, 2); }},
      {"quad", [](zyr::cMesh& m) { m.CreateQuad(); }},
  };
  for (const auto& [name, build] : shapes) {
    zyr::cMesh mesh(nullptr);
    build(mesh);
    uint32_t size = 0;
    uint8_t* data = nullptr;
    mesh.GetMemblockData(&size, &data);
    for (uint8_t shape = 0; shape < 4; ++shape) {
      const std::string path = std::string(argv[1]) + "/builder_" + name + "_" + std::to_string(shape) + ".bin";
      std::FILE* file = std::fopen(path.c_str(), "wb");
      if (!file || std::fwrite(&shape, 1, 1, file) != 1 || std::fwrite(data, 1, size, file) != size ||
          std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
    delete[] data;
  }
  return 0;
}
