// Mesh memblocks: the input's first byte picks the generated shape the mesh holds before (its
// attributes may match the block's or not), the rest is the memblock. A block that was taken
// is written out again and read back.
#include <cstring>
#include <vector>

#include "scene3d/cmesh.h"
#include "zyr.h"

namespace {

void Build(zyr::cMesh& mesh, uint8_t shape) {
  switch (shape % 4) {
    case 0:
      mesh.CreateBox(1, 2, 3);
      break;
    case 1:
      mesh.CreateSphere(2, 6, 8);
      break;
    case 2:
      mesh.CreatePlane(4, 2);
      break;
    default:
      break;  // empty
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyr::SetErrorMode(0);
  if (size < 1 || size > 1 << 20) return 0;
  zyr::cMesh mesh(nullptr);
  Build(mesh, data[0]);
  const std::vector<uint8_t> block(data + 1, data + size);
  mesh.SetFromMemblock(uint32_t(block.size()), block.data());
  uint32_t written = 0;
  uint8_t* bytes = nullptr;
  mesh.GetMemblockData(&written, &bytes);
  zyr::cMesh copy(nullptr);
  copy.SetFromMemblock(written, bytes);
  delete[] bytes;
  return 0;
}
