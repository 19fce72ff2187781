// Meshes to and from the mesh memblock layout: a 24-byte header (vertex count, index count,
// attribute count, vertex size, vertex data offset, index data offset), one descriptor per
// attribute (type, components, normalize, name field length L, L name bytes), the vertices
// with every attribute in descriptor order, then the 32-bit indices. All little-endian.
#include <algorithm>
#include <cstring>

#include "core/apperrors.h"
#include "scene3d/cmesh.h"

namespace zyr {

namespace {

constexpr uint32_t kMeshHeaderSize = 24;
// The largest name field; a name keeps at least one NUL after it.
constexpr uint32_t kMaxNameField = 252;

// An unsigned-byte attribute travels as one word per vertex, a float one as its floats.
uint32_t MemblockBytesPerVertex(uint8_t type, uint8_t components) {
  return type == cVertexAttrib::kFloat ? 4u * components : 4u;
}

uint32_t NameFieldLength(const char* name) {
  const uint32_t length = name ? uint32_t(std::strlen(name)) : 0;
  return std::min(kMaxNameField, (length + 1 + 3) & ~3u);
}

uint32_t ReadU32(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

void WriteU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

void Refuse(const char* reason) {
  ReportMessage("Error", __FILE__, __LINE__, "Failed to set mesh from memblock data, %s", reason);
}

// The memblock's attribute descriptor at byte offset d of the block.
struct Descriptor {
  uint8_t type, components, normalize, nameField;
  const char* name;  // nameField bytes, not always terminated
};

// The checked layout of a memblock: its descriptors and where its data lies.
struct MemblockLayout {
  uint32_t vertexCount = 0, indexCount = 0;
  Descriptor descriptors[255];
  uint32_t attributeCount = 0;
  uint64_t vertexData = 0, vertexSize = 0;
  bool skinned = false;

  // Reads and checks the block; false after the refusal is reported.
  bool Read(uint64_t size, const uint8_t* data);
};

bool MemblockLayout::Read(uint64_t size, const uint8_t* data) {
  if (size < kMeshHeaderSize) {
    Refuse("memblock is too small for the data it claims to contain");
    return false;
  }
  vertexCount = ReadU32(data);
  indexCount = ReadU32(data + 4);
  attributeCount = ReadU32(data + 8);
  if (attributeCount > 255) {
    Refuse("memblock cannot hold more than 255 vertex attributes");
    return false;
  }
  uint64_t d = kMeshHeaderSize;
  for (uint32_t a = 0; a < attributeCount; ++a) {
    if (size < d + 8) {
      Refuse("memblock is too small for the data it claims to contain");
      return false;
    }
    Descriptor& descriptor = descriptors[a];
    descriptor = {data[d], data[d + 1], data[d + 2], data[d + 3], reinterpret_cast<const char*>(data + d + 4)};
    if (descriptor.type > 1) {
      Refuse("vertex attribute data type must be 0 or 1");
      return false;
    }
    if (descriptor.components == 0 || descriptor.components > 4) {
      Refuse("vertex attribute component count must be between 1 and 4");
      return false;
    }
    if (descriptor.nameField % 4) {
      Refuse("vertex attribute name length must be a multiple of 4");
      return false;
    }
    // The name field must lie inside the block before its name is compared.
    if (size < d + 4 + descriptor.nameField) {
      Refuse("memblock is too small for the data it claims to contain");
      return false;
    }
    if (std::strncmp(descriptor.name, "boneindices", std::min<uint32_t>(descriptor.nameField, 11)) == 0) skinned = true;
    d += 4 + descriptor.nameField;
    vertexSize += MemblockBytesPerVertex(descriptor.type, descriptor.components);
  }
  vertexData = d;
  if (size < d + vertexSize * vertexCount + uint64_t(indexCount) * 4) {
    Refuse("memblock is too small for the data it claims to contain");
    return false;
  }
  const uint8_t* indexData = data + d + vertexSize * vertexCount;
  for (uint32_t i = 0; i < indexCount; ++i) {
    if (ReadU32(indexData + uint64_t(i) * 4) >= vertexCount) {
      Refuse("mesh indices must be less than the vertex count");
      return false;
    }
  }
  return true;
}

}  // namespace

void cMesh::GetMemblockData(uint32_t* size, uint8_t** data) const {
  *size = 0;
  *data = nullptr;
  uint64_t descriptorBytes = 0, vertexSize = 0;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    descriptorBytes += 4 + NameFieldLength(attributes[a].name);
    vertexSize += MemblockBytesPerVertex(attributes[a].type, attributes[a].components);
  }
  const uint64_t vertexData = kMeshHeaderSize + descriptorBytes;
  const uint64_t indexData = vertexData + vertexSize * vertexCount;
  const uint64_t total = indexData + uint64_t(indexCount) * 4;
  if (total > UINT32_MAX) {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to get mesh memblock data, the mesh is too large for a memblock");
    return;
  }

  uint8_t* block = new uint8_t[total]();
  WriteU32(block, vertexCount);
  WriteU32(block + 4, indexCount);
  WriteU32(block + 8, attributeCount);
  WriteU32(block + 12, uint32_t(vertexSize));
  WriteU32(block + 16, uint32_t(vertexData));
  WriteU32(block + 20, indexCount ? uint32_t(indexData) : 0);
  uint8_t* d = block + kMeshHeaderSize;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    const cVertexAttrib& attribute = attributes[a];
    const uint32_t field = NameFieldLength(attribute.name);
    d[0] = attribute.type;
    d[1] = attribute.components;
    d[2] = attribute.normalize;
    d[3] = uint8_t(field);
    if (attribute.name) std::memcpy(d + 4, attribute.name, std::min<size_t>(std::strlen(attribute.name), field - 1));
    d += 4 + field;
  }
  // Attribute by attribute, so that a block of vertices without attributes costs nothing.
  uint8_t* out = block + vertexData;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    const cVertexAttrib& attribute = attributes[a];
    const uint64_t bytes = attribute.BytesPerVertex();
    if (attribute.data) {
      for (uint32_t v = 0; v < vertexCount; ++v)
        std::memcpy(out + v * vertexSize, attribute.Bytes() + v * bytes, bytes);
    }
    out += MemblockBytesPerVertex(attribute.type, attribute.components);
  }
  if (indexCount) std::memcpy(block + indexData, indices, uint64_t(indexCount) * 4);
  *size = uint32_t(total);
  *data = block;
}

void cMesh::SetFromMemblock(uint32_t size, const uint8_t* data) {
  if (!data) return;
  MemblockLayout block;
  if (!block.Read(size, data)) return;

  bool sameLayout = block.attributeCount == attributeCount;
  for (uint32_t a = 0; sameLayout && a < attributeCount; ++a) {
    sameLayout =
        block.descriptors[a].type == attributes[a].type && block.descriptors[a].components == attributes[a].components;
  }
  if (!sameLayout) {
    MakeAttributes(uint8_t(block.attributeCount));
    std::fill_n(slots, kSlotCount, int8_t(-1));
    attributeNames.ClearAll();
    vertexCount = block.vertexCount;
    for (uint32_t a = 0; a < attributeCount; ++a) {
      const Descriptor& descriptor = block.descriptors[a];
      cVertexAttrib& attribute = attributes[a];
      attribute.type = descriptor.type;
      attribute.components = descriptor.components;
      attribute.normalize = descriptor.normalize ? 1 : 0;
      delete[] attribute.name;
      attribute.name = new char[descriptor.nameField + 1]();
      std::memcpy(attribute.name, descriptor.name, descriptor.nameField);
      attribute.Allocate(vertexCount);
      AssignAttribute(attribute.name, int(a));
    }
  }
  const bool newCount = block.vertexCount != vertexCount;
  vertexCount = block.vertexCount;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    if (newCount || !attributes[a].data) attributes[a].Allocate(vertexCount);
  }
  // ClearAttributes frees the indices but keeps their count.
  if (block.indexCount != indexCount || !indices) {
    delete[] indices;
    indexCount = block.indexCount;
    indices = indexCount ? new uint32_t[indexCount] : nullptr;
  }

  const uint8_t* in = data + block.vertexData;
  for (uint8_t a = 0; a < attributeCount; ++a) {
    cVertexAttrib& attribute = attributes[a];
    const uint64_t bytes = attribute.BytesPerVertex();
    for (uint32_t v = 0; v < vertexCount; ++v)
      std::memcpy(attribute.Bytes() + v * bytes, in + v * block.vertexSize, bytes);
    in += MemblockBytesPerVertex(attribute.type, attribute.components);
  }
  if (indexCount)
    std::memcpy(indices, data + block.vertexData + block.vertexSize * vertexCount, uint64_t(indexCount) * 4);
  flags = block.skinned ? flags | kSkinned : flags & ~kSkinned;
  ProcessVertexData();
}

}  // namespace zyr
