/*
 * Manages the memory behind a mesh: named attribute arrays, the index list and the table of
 * renderer vertex objects. A fill starts with ClearAttributes, sets vertexCount, makes the
 * attribute array, and then allocates and names each attribute, which enters it in the slot table
 * or the name registry. ProcessVertexData comes last, once the arrays are complete. A copy either
 * duplicates all of this or becomes an instance that holds no vertex data and reads it through
 * Source().
 */
#include "scene3d/cmesh.h"

#include <algorithm>
#include <cstring>

#include "renderer.h"
#include "scene3d/cobject3d.h"
#include "zyr.h"

namespace zyr {

namespace {

// Must stay in the order of cMesh::Slot, because AssignAttribute uses the position in this table
// as the slot number.
constexpr const char* kSlotNames[cMesh::kSlotCount] = {"position", "normal",   "uv",          "uv1",        "tangent",
                                                      "binormal", "color",    "boneindices", "boneweights"};

}  // namespace

cVertexAttrib::~cVertexAttrib() {
  ::operator delete(data);
  delete[] name;
}

// Null leaves the attribute unnamed. The old name is freed before text is read, so text must not
// point into it.
void cVertexAttrib::SetName(const char* text) {
  delete[] name;
  name = nullptr;
  if (!text) return;
  const size_t length = std::strlen(text);
  name = new char[length + 1];
  std::memcpy(name, text, length + 1);
}

void cVertexAttrib::Allocate(uint32_t vertexCount) {
  ::operator delete(data);
  // BytesPerVertex is 64 bits wide, so the product does not wrap at 32 bits.
  const size_t bytes = size_t(vertexCount * BytesPerVertex());
  // At least one byte is allocated, so data is non-null even for an empty mesh; CopyFrom takes
  // null to mean that nothing was allocated.
  data = ::operator new(bytes ? bytes : 1);
  std::memset(data, 0, bytes);
}

void cVertexAttrib::CopyFrom(const cVertexAttrib& other, uint32_t vertexCount) {
  // type and components must be set before Allocate, which sizes the block from them.
  type = other.type;
  components = other.components;
  normalize = other.normalize;
  offset = other.offset;
  SetName(other.name);
  ::operator delete(data);
  data = nullptr;
  if (!other.data) return;
  Allocate(vertexCount);
  std::memcpy(data, other.data, size_t(vertexCount * BytesPerVertex()));
}

cMesh::cMesh(cObject3D* object) : object(object) {}

// In mode 1 the constructor stops before the vertex data, so the instance's own vertexCount, slots
// and attributes stay empty. An instance of an instance points at the first source, which lets
// Source() resolve in a single step.
cMesh::cMesh(cObject3D* owner, const cMesh& other, int mode) : object(owner) {
  flags = other.flags;
  bounds = other.bounds;
  radius = other.radius;
  name.SetStr(other.name);
  primitive = other.primitive;
  importScale = other.importScale;
  normalMapScaleU = other.normalMapScaleU;
  normalMapScaleV = other.normalMapScaleV;
  attributeNames.CopyFrom(other.attributeNames);
  layout.Copy(other.layout);
  shadowLayout.Copy(other.shadowLayout);
  CopyDrawingState(other);
  if (mode == 1) {
    sourceMesh = other.sourceMesh ? other.sourceMesh : const_cast<cMesh*>(&other);  // never a chain
    return;
  }
  CopyVertexData(other.Source());  // an instance's mesh draws its source's data
}

void cMesh::CopyVertexData(const cMesh& other) {
  vertexCount = other.vertexCount;
  // Slots are positions in the attribute array, so they stay valid because the attributes are
  // copied in the same order.
  std::copy_n(other.slots, kSlotCount, slots);
  if (other.indices) {
    indexCount = other.indexCount;
    indices = new uint32_t[indexCount];
    std::copy_n(other.indices, indexCount, indices);
  }
  MakeAttributes(other.attributeCount);
  for (uint8_t i = 0; i < attributeCount; ++i) attributes[i].CopyFrom(other.attributes[i], vertexCount);
  ProcessVertexData();
}

void cMesh::TakeSourceVertexData() {
  if (!sourceMesh) return;
  const cMesh& source = *sourceMesh;
  // Cleared first, so that Source() already answers with this mesh while the copied data is
  // processed.
  sourceMesh = nullptr;
  CopyVertexData(source);
}

cMesh::~cMesh() {
  DeleteDrawingState();
  DeleteVertexBuffers();
  ClearAttributes();
}

// vertexCount and indexCount keep their values; code that refills the mesh sets them itself.
void cMesh::ClearAttributes() {
  delete[] attributes;
  attributes = nullptr;
  attributeCount = 0;
  attributeNames.ClearAll();
  delete[] indices;
  indices = nullptr;
  std::fill_n(slots, kSlotCount, int8_t(-1));
  flags &= ~kSkinned;
}

void cMesh::MakeAttributes(uint8_t count) {
  delete[] attributes;
  attributes = count ? new cVertexAttrib[count] : nullptr;
  attributeCount = count;
}

// Names must match exactly, including case. "uv" at index 1 sets slots[kUV] to 1, while an unknown
// name at index 5 is registered under 6.
void cMesh::AssignAttribute(const char* attributeName, int index) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (std::strcmp(attributeName, kSlotNames[slot]) == 0) {
      slots[slot] = int8_t(index);
      return;
    }
  }
  attributeNames.AddItem(uint32_t(index + 1), attributeName);
}

// Needs vertexCount set and MakeAttributes called with room for index. The returned array belongs
// to the attribute and lasts until its data is replaced.
float* cMesh::SetFloatAttribute(int index, const char* attributeName, uint8_t components) {
  cVertexAttrib& attribute = attributes[index];
  attribute.type = cVertexAttrib::kFloat;
  attribute.components = components;
  attribute.normalize = 0;
  attribute.SetName(attributeName);
  attribute.Allocate(vertexCount);
  AssignAttribute(attributeName, index);
  return attribute.Floats();
}

// Going from 3 to 1 deletes objects 1 and 2 and keeps object 0; growing adds null entries for the
// caller to fill. Without a renderer the surplus handles are dropped with no delete call.
void cMesh::SetVertexBufferCount(uint32_t count) {
  Renderer* renderer = GetRenderer();
  for (uint32_t i = count; i < vertexBufferCount; ++i) {
    if (renderer && vertexBuffers[i]) renderer->DeleteVertices(vertexBuffers[i]);
  }
  RendererVertices** kept = count ? new RendererVertices*[count]() : nullptr;
  std::copy_n(vertexBuffers, std::min<uint32_t>(count, vertexBufferCount), kept);
  delete[] vertexBuffers;
  vertexBuffers = kept;
  vertexBufferCount = uint16_t(count);
}

void cMesh::DeleteVertexBuffers() { SetVertexBufferCount(0); }

// The flag is read from this mesh and not from Source(), which works for instances because the
// copy constructor takes over the flags.
bool cMesh::HasValidBones() const { return (flags & kSkinned) && object && object->skeleton; }

}  // namespace zyr
