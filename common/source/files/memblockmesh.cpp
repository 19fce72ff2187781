// Writing one attribute of one vertex of a mesh held in a memblock. The header gives the vertex
// size at byte 12 and the first vertex at byte 16; the attribute descriptors start at byte 24.
#include <algorithm>
#include <cstring>

#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr uint32_t kMeshHeaderSize = 24;

struct VertexAttribute {
  const char* name;  // as the reports name it
  uint16_t (cMemblock::*find)();
};

constexpr VertexAttribute kPosition{"position", &cMemblock::FindPositionAttribute};
constexpr VertexAttribute kNormal{"normal", &cMemblock::FindNormalAttribute};
constexpr VertexAttribute kUV{"UV", &cMemblock::FindUVAttribute};
constexpr VertexAttribute kColor{"color", &cMemblock::FindColorAttribute};

// Where the attribute's value of `bytes` bytes lies in the vertex, or null after the report.
uint8_t* LocateValue(uint32_t id, uint32_t vertex, const VertexAttribute& attribute, uint32_t bytes) {
  cMemblock* memblock = memblockRegistry.GetItem(id);
  if (!memblock) {
    ReportMemblockError("Failed to set memblock %d vertex %s, memblock does not exist", int(id), attribute.name);
    return nullptr;
  }
  if (memblock->GetSize() < kMeshHeaderSize) {
    ReportMemblockError("Failed to set memblock %d vertex %s, memblock is not big enough to be holding a mesh",
                        int(id), attribute.name);
    return nullptr;
  }
  const uint16_t word = (memblock->*attribute.find)();
  if (word == cMemblock::kNoAttribute) {
    ReportMemblockError("Failed to set memblock %d vertex %s, no %s attribute found for this mesh", int(id),
                        attribute.name, attribute.name);
    return nullptr;
  }
  // The header is not trusted to agree with the descriptors: besides the whole vertex, the value
  // itself must lie inside the memblock. In 64 bits neither sum can wrap.
  const uint32_t stride = memblock->GetMeshHeader(12);
  const uint64_t start = uint64_t(vertex) * stride + memblock->GetMeshHeader(16);
  uint8_t* value = nullptr;
  if (start + stride <= memblock->GetSize()) value = memblock->GetBytes(start + uint64_t(word) * 4, bytes);
  if (!value)
    ReportMemblockError(
        "Failed to set memblock %d vertex %s, memblock is not holding a mesh or it is not formatted correctly", int(id),
        attribute.name);
  return value;
}

template <size_t count>
void WriteFloats(uint32_t id, uint32_t vertex, const VertexAttribute& attribute, const float (&values)[count]) {
  if (uint8_t* at = LocateValue(id, vertex, attribute, sizeof values)) std::memcpy(at, values, sizeof values);
}

uint8_t Channel(int value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

void SetMeshMemblockVertexPosition(uint32_t id, uint32_t vertex, float x, float y, float z) {
  WriteFloats(id, vertex, kPosition, {x, y, z});
}

void SetMeshMemblockVertexNormal(uint32_t id, uint32_t vertex, float x, float y, float z) {
  WriteFloats(id, vertex, kNormal, {x, y, z});
}

void SetMeshMemblockVertexUV(uint32_t id, uint32_t vertex, float u, float v) { WriteFloats(id, vertex, kUV, {u, v}); }

void SetMeshMemblockVertexColor(uint32_t id, uint32_t vertex, int red, int green, int blue, int alpha) {
  const uint8_t rgba[4] = {Channel(red), Channel(green), Channel(blue), Channel(alpha)};
  if (uint8_t* at = LocateValue(id, vertex, kColor, sizeof rgba)) std::memcpy(at, rgba, sizeof rgba);
}

}  // namespace zyr
