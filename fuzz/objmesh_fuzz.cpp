// OBJ models: the input is a whole file, split at line feeds into the lines that the object
// loader hands to cMesh::LoadOBJ, read once as it is and once scaled to a height.
#include <cstring>
#include <string>
#include <vector>

#include "scene3d/cmesh.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  if (size > 1 << 20) return 0;
  for (float height : {0.0f, 2.0f}) {
    std::vector<std::string> text(1);
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        text.emplace_back();
      } else {
        text.back() += char(data[i]);
      }
    }
    std::vector<char*> lines;
    for (std::string& line : text) lines.push_back(line.data());
    zyr::cMesh mesh(nullptr);
    mesh.LoadOBJ(uint32_t(lines.size()), lines.data(), height, "fuzz.obj");
  }
  return 0;
}
