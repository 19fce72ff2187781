// Mesh memblocks: the input's first byte picks the generated shape the mesh holds before (its
// attributes may match the block's or not), the rest is the memblock. A block that was taken
// is written out again and read back, and the block as a memblock goes through every vertex
// getter and setter.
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

// Each vertex accessor on a few vertices, the last far past any block.
void AccessVertices(const std::vector<uint8_t>& block) {
  const uint32_t id = zyr::CreateMemblock(uint32_t(block.size()));
  if (!zyr::GetMemblockExists(id)) return;
  if (!block.empty()) std::memcpy(zyr::GetMemblockPtr(id), block.data(), block.size());
  float (*const floats[])(uint32_t, uint32_t) = {
      zyr::GetMeshMemblockVertexX,       zyr::GetMeshMemblockVertexY,       zyr::GetMeshMemblockVertexZ,
      zyr::GetMeshMemblockVertexNormalX, zyr::GetMeshMemblockVertexNormalY, zyr::GetMeshMemblockVertexNormalZ,
      zyr::GetMeshMemblockVertexU,       zyr::GetMeshMemblockVertexV};
  int (*const channels[])(uint32_t, uint32_t) = {zyr::GetMeshMemblockVertexRed, zyr::GetMeshMemblockVertexGreen,
                                                 zyr::GetMeshMemblockVertexBlue, zyr::GetMeshMemblockVertexAlpha};
  for (const uint32_t vertex : {0u, 1u, 7u, 0xFFFFFFFFu}) {
    for (auto get : floats) get(id, vertex);
    for (auto get : channels) get(id, vertex);
    zyr::SetMeshMemblockVertexPosition(id, vertex, 1, 2, 3);
    zyr::SetMeshMemblockVertexNormal(id, vertex, 0, 1, 0);
    zyr::SetMeshMemblockVertexUV(id, vertex, 0.5f, 0.5f);
    zyr::SetMeshMemblockVertexColor(id, vertex, 1, 2, 3, 4);
  }
  zyr::DeleteMemblock(id);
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
  AccessVertices(block);
  return 0;
}
