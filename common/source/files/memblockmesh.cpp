// Reading and writing one attribute of one vertex of a mesh held in a memblock. The header gives
// the vertex size at byte 12 and the first vertex at byte 16; the attribute records start at
// byte 24.
#include <algorithm>
#include <cstring>

#include "core/registries.h"
#include "files/cmemblock.h"
#include "files/memblockcommon.h"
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

// One access: the verb and the words after "vertex" in its reports, and where in the attribute
// its value lies. Reads start from the vertex start rounded down to a whole word.
struct MeshAccess {
  const char* verb;  // "set" or "get"
  const char* what;
  const VertexAttribute& attribute;
  uint32_t byteInAttribute;
  uint32_t bytes;
  bool roundStart;
};

// Where the value lies in the memblock, or null after the report.
uint8_t* LocateValue(uint32_t id, uint32_t vertex, const MeshAccess& access) {
  cMemblock* memblock = memblockRegistry.GetItem(id);
  if (!memblock) {
    ReportMemblockError("Failed to %s memblock %d vertex %s, memblock does not exist", access.verb, int(id),
                        access.what);
    return nullptr;
  }
  if (memblock->GetSize() < kMeshHeaderSize) {
    ReportMemblockError("Failed to %s memblock %d vertex %s, memblock is not big enough to be holding a mesh",
                        access.verb, int(id), access.what);
    return nullptr;
  }
  const uint16_t word = (memblock->*access.attribute.find)();
  if (word == cMemblock::kNoAttribute) {
    ReportMemblockError("Failed to %s memblock %d vertex %s, no %s attribute found for this mesh", access.verb,
                        int(id), access.what, access.attribute.name);
    return nullptr;
  }
  // The header is not trusted to agree with the records: besides the whole vertex, the value
  // itself must lie inside the memblock. In 64 bits neither sum can wrap.
  const uint32_t stride = memblock->GetMeshHeader(12);
  uint64_t start = uint64_t(vertex) * stride + memblock->GetMeshHeader(16);
  uint8_t* value = nullptr;
  if (start + stride <= memblock->GetSize()) {
    if (access.roundStart) start &= ~uint64_t(3);
    value = memblock->GetBytes(start + uint64_t(word) * 4 + access.byteInAttribute, access.bytes);
  }
  if (!value)
    ReportMemblockError(
        "Failed to %s memblock %d vertex %s, memblock is not holding a mesh or it is not formatted correctly",
        access.verb, int(id), access.what);
  return value;
}

template <size_t count>
void WriteFloats(uint32_t id, uint32_t vertex, const VertexAttribute& attribute, const float (&values)[count]) {
  const MeshAccess access{"set", attribute.name, attribute, 0, sizeof values, false};
  if (uint8_t* at = LocateValue(id, vertex, access)) std::memcpy(at, values, sizeof values);
}

float ReadFloat(uint32_t id, uint32_t vertex, const char* what, const VertexAttribute& attribute, uint32_t component) {
  float value = 0;
  if (const uint8_t* at = LocateValue(id, vertex, {"get", what, attribute, component * 4, 4, true}))
    std::memcpy(&value, at, 4);
  return value;
}

int ReadChannel(uint32_t id, uint32_t vertex, const char* what, uint32_t channel) {
  const uint8_t* at = LocateValue(id, vertex, {"get", what, kColor, channel, 1, true});
  return at ? *at : 0;
}

uint8_t ClampedByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

void SetMeshMemblockVertexPosition(uint32_t id, uint32_t vertex, float x, float y, float z) {
  WriteFloats(id, vertex, kPosition, {x, y, z});
}

void SetMeshMemblockVertexNormal(uint32_t id, uint32_t vertex, float x, float y, float z) {
  WriteFloats(id, vertex, kNormal, {x, y, z});
}

void SetMeshMemblockVertexUV(uint32_t id, uint32_t vertex, float u, float v) { WriteFloats(id, vertex, kUV, {u, v}); }

void SetMeshMemblockVertexColor(uint32_t id, uint32_t vertex, int red, int green, int blue, int alpha) {
  const uint8_t rgba[4] = {ClampedByte(red), ClampedByte(green), ClampedByte(blue), ClampedByte(alpha)};
  if (uint8_t* at = LocateValue(id, vertex, {"set", kColor.name, kColor, 0, sizeof rgba, false}))
    std::memcpy(at, rgba, sizeof rgba);
}

float GetMeshMemblockVertexX(uint32_t id, uint32_t vertex) { return ReadFloat(id, vertex, "X", kPosition, 0); }
float GetMeshMemblockVertexY(uint32_t id, uint32_t vertex) { return ReadFloat(id, vertex, "Y", kPosition, 1); }
float GetMeshMemblockVertexZ(uint32_t id, uint32_t vertex) { return ReadFloat(id, vertex, "Z", kPosition, 2); }

float GetMeshMemblockVertexNormalX(uint32_t id, uint32_t vertex) {
  return ReadFloat(id, vertex, "normal X", kNormal, 0);
}

float GetMeshMemblockVertexNormalY(uint32_t id, uint32_t vertex) {
  return ReadFloat(id, vertex, "normal Y", kNormal, 1);
}

float GetMeshMemblockVertexNormalZ(uint32_t id, uint32_t vertex) {
  return ReadFloat(id, vertex, "normal Z", kNormal, 2);
}

float GetMeshMemblockVertexU(uint32_t id, uint32_t vertex) { return ReadFloat(id, vertex, "U", kUV, 0); }
float GetMeshMemblockVertexV(uint32_t id, uint32_t vertex) { return ReadFloat(id, vertex, "V", kUV, 1); }

int GetMeshMemblockVertexRed(uint32_t id, uint32_t vertex) { return ReadChannel(id, vertex, "red", 0); }
int GetMeshMemblockVertexGreen(uint32_t id, uint32_t vertex) { return ReadChannel(id, vertex, "green", 1); }
int GetMeshMemblockVertexBlue(uint32_t id, uint32_t vertex) { return ReadChannel(id, vertex, "blue", 2); }
int GetMeshMemblockVertexAlpha(uint32_t id, uint32_t vertex) { return ReadChannel(id, vertex, "alpha", 3); }

}  // namespace zyr
