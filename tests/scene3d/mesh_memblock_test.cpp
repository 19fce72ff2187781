// Mesh memblocks: every generated shape travels there and back byte for byte, the layout of
// names and byte attributes, kept names and slots, and refusals that leave the mesh as it was.
#include <cstring>
#include <functional>

#include "mesh_fixture.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;
using zyr::cVertexAttrib;

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

// GetMemblockData hands over an array that the caller must free with delete[]. Copying it into a
// vector first lets the tests compare whole blocks by value.
Bytes Memblock(const cMesh& mesh) {
  uint32_t size = 0;
  uint8_t* data = nullptr;
  mesh.GetMemblockData(&size, &data);
  Bytes bytes(data, data + size);
  delete[] data;
  return bytes;
}

// Copies the four bytes out, so the offset needs no alignment. Nothing checks the range: at + 4
// must not exceed the block's size.
uint32_t U32(const Bytes& b, size_t at) {
  uint32_t value;
  std::memcpy(&value, b.data() + at, 4);
  return value;
}

using scene3dtest::PutU32;

// A memblock from its parts: header, descriptors (type, components, normalize, name field),
// then raw data bytes.
struct Attribute {
  // Type 0 is float and 1 is unsigned byte. The name field is written exactly as given, padding
  // zeros included, which is why the tests use "..."s literals: a plain literal would end at its
  // first zero.
  uint8_t type, components;
  std::string nameField;
};
// Fills in just the first three header words and leaves those at 12, 16 and 20 zero; blocks made
// this way are still accepted. Nothing is validated or padded, so a test can claim more data than
// it supplies or give a name field of a bad length.
Bytes Build(uint32_t vertices, uint32_t indexCount, const std::vector<Attribute>& attributes, const Bytes& data) {
  Bytes b(24);
  PutU32(b, 0, vertices);
  PutU32(b, 4, indexCount);
  PutU32(b, 8, uint32_t(attributes.size()));
  for (const Attribute& a : attributes) {
    // The length byte counts the padding too: {0, 3, "pos\0"s} becomes 0, 3, 0, 4, 'p', 'o', 's',
    // 0. A name field must therefore stay below 256 bytes.
    b.insert(b.end(), {a.type, a.components, 0, uint8_t(a.nameField.size())});
    b.insert(b.end(), a.nameField.begin(), a.nameField.end());
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

class MeshMemblock : public Meshes {
 protected:
  static void Set(cMesh& mesh, const Bytes& b) { mesh.SetFromMemblock(uint32_t(b.size()), b.data()); }
};

TEST_F(MeshMemblock, GeneratedShapesRoundTripByteForByte) {
  // A map of 2 x 2 cells has 3 x 3 height samples.
  const uint16_t heights[9] = {0, 100, 200, 300, 400, 500, 600, 700, 800};
  const std::pair<const char*, std::function<void(cMesh&)>> shapes[] = {
      {"box", [](cMesh& m) { m.CreateBox(1, 2, 3); }},
      {"sphere", [](cMesh& m) { m.CreateSphere(2, 8, 12); }},
      {"capsule", [](cMesh& m) { m.CreateCapsule(1, 6, 8, 3, 2); }},
      {"cone", [](cMesh& m) { m.CreateCone(2, 1, 10); }},
      {"cylinder", [](cMesh& m) { m.CreateCylinder(2, 1, 10); }},
      {"plane", [](cMesh& m) { m.CreatePlane(4, 2); }},
      {"quad", [](cMesh& m) { m.CreateQuad(); }},
      {"height map", [&](cMesh& m) { m.CreateHeightMapChunk(heights, 2, 2, 0, 2, 0, 2, 10, 5, 10); }},
  };
  for (const auto& [name, build] : shapes) {
    SCOPED_TRACE(name);
    cMesh shape(nullptr);
    build(shape);
    const Bytes block = Memblock(shape);
    EXPECT_EQ(U32(block, 0), shape.vertexCount);
    EXPECT_EQ(U32(block, 4), shape.indexCount);

    cMesh copy(nullptr);
    copy.primitive = shape.primitive;  // the layout holds vertex data only: the chunk is a strip
    Set(copy, block);
    EXPECT_EQ(TakeMessages(), "");
    // Writing the copy out again compares header, descriptors, vertices and indices in one step.
    // The slots are checked separately below, as they are looked up from the names and not stored
    // in the block.
    EXPECT_EQ(Memblock(copy), block);
    ASSERT_EQ(copy.attributeCount, shape.attributeCount);
    EXPECT_TRUE(std::equal(shape.slots, shape.slots + cMesh::kSlotCount, copy.slots));
    EXPECT_EQ(Stream(copy), Stream(shape));
  }
}

TEST_F(MeshMemblock, LayoutOfNamesAndByteAttributes) {
  cMesh mesh(nullptr);
  // The vertex count has to be set before the attributes are made: SetFloatAttribute gets just a
  // component count, yet must return room for 2 x 3 floats.
  mesh.vertexCount = 2;
  mesh.MakeAttributes(2);
  float* normal = mesh.SetFloatAttribute(0, "normal", 3);
  std::fill_n(normal, 6, 0.5f);
  // The byte attribute is filled in by hand. Allocate receives just the vertex count, so type and
  // components have to be in place before it.
  cVertexAttrib& tint = mesh.attributes[1];
  tint.type = cVertexAttrib::kUnsignedByte;
  tint.components = 3;
  tint.normalize = 1;
  tint.SetName("tint");
  tint.Allocate(2);
  for (int i = 0; i < 6; ++i) tint.Bytes()[i] = uint8_t(10 + i);
  mesh.AssignAttribute("tint", 1);

  const Bytes block = Memblock(mesh);
  // Header: 24; "normal" descriptor 4 + 8; "tint" 4 + 8; vertices 2 x (12 + 4).
  EXPECT_EQ(U32(block, 12), 16u);
  // The word at 12 is the vertex stride and the word at 16 is where the vertex data starts, after
  // the header and both descriptors: 24 + 12 + 12 = 48.
  EXPECT_EQ(U32(block, 16), 48u);
  EXPECT_EQ(U32(block, 20), 0u);
  ASSERT_EQ(block.size(), 48u + 32u);
  // A name field holds the name and a closing zero, rounded up to a multiple of 4: "normal" needs
  // 7 bytes and takes 8, and "tint" needs 5 and also takes 8.
  EXPECT_EQ(Bytes(block.begin() + 24, block.begin() + 36), (Bytes{0, 3, 0, 8, 'n', 'o', 'r', 'm', 'a', 'l', 0, 0}));
  EXPECT_EQ(Bytes(block.begin() + 36, block.begin() + 48), (Bytes{1, 3, 1, 8, 't', 'i', 'n', 't', 0, 0, 0, 0}));
  // Vertex 0 starts at 48 and its normal takes 12 bytes, so its tint is at 60; vertex 1 follows 16
  // bytes later, with its tint at 76. The three tint bytes are padded with a zero to keep the
  // stride a multiple of 4.
  EXPECT_EQ(Bytes(block.begin() + 60, block.begin() + 64), (Bytes{10, 11, 12, 0}));
  EXPECT_EQ(Bytes(block.begin() + 76, block.begin() + 80), (Bytes{13, 14, 15, 0}));

  cMesh copy(nullptr);
  Set(copy, block);
  ASSERT_EQ(copy.attributeCount, 2);
  EXPECT_EQ(copy.attributes[1].components, 3);
  // In the mesh the byte attribute is packed tightly again, three bytes to a vertex, without the
  // block's padding.
  EXPECT_EQ(Bytes(copy.attributes[1].Bytes(), copy.attributes[1].Bytes() + 6), (Bytes{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(copy.slots[cMesh::kNormal], 0);
  // The name table stores the attribute's index plus one, so index 1 reads as 2.
  EXPECT_EQ(copy.attributeNames.GetItem("tint"), 2u);
}

TEST_F(MeshMemblock, SameLayoutKeepsNamesAndSlots) {
  cMesh mesh(nullptr);
  mesh.CreatePlane(2, 2);  // position 3, normal 3, uv 2
  const Bytes data = [] {
    // Three vertices of 12 + 12 + 8 = 32 bytes, then three 4-byte indices that start at 96.
    Bytes d(3 * 32 + 12);
    for (size_t i = 0; i + 4 <= 96; i += 4) PutU32(d, i, 0x3F800000);  // every float 1
    PutU32(d, 96, 0);
    PutU32(d, 100, 1);
    PutU32(d, 104, 2);
    return d;
  }();
  // Types and component counts match the plane's attributes, so just the data is replaced. The
  // names a, b and c are ignored, and the slots found through the old names stay valid.
  Set(mesh, Build(3, 3, {{0, 3, "a\0\0\0"s}, {0, 3, "b\0\0\0"s}, {0, 2, "c\0\0\0"s}}, data));
  EXPECT_EQ(TakeMessages(), "");
  EXPECT_EQ(mesh.vertexCount, 3u);
  EXPECT_STREQ(mesh.attributes[1].name, "normal");
  EXPECT_EQ(mesh.slots[cMesh::kUV], 2);
  // Float 5 is the second uv component of vertex 2 (2 x 2 + 1), the last one in the array, so the
  // copy reached the end.
  EXPECT_EQ(mesh.attributes[2].Floats()[5], 1);
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices, mesh.indices + mesh.indexCount), (std::vector<uint32_t>{0, 1, 2}));

  // Other components: the list is rebuilt with the block's names.
  Set(mesh, Build(3, 0, {{0, 3, "a\0\0\0"s}, {0, 4, "normal\0\0"s}}, Bytes(3 * 28)));
  EXPECT_STREQ(mesh.attributes[0].name, "a");
  // No attribute is called "position" any more, so the slot must go back to -1 and not keep
  // pointing at index 0.
  EXPECT_EQ(mesh.slots[cMesh::kPosition], -1);
  EXPECT_EQ(mesh.slots[cMesh::kNormal], 1);
  EXPECT_EQ(mesh.indexCount, 0u);
}

TEST_F(MeshMemblock, RefusalsLeaveTheMeshAsItWas) {
  const std::string tooSmall = "memblock is too small for the data it claims to contain";
  const Bytes triangle = Bytes(3 * 12);
  Bytes tooManyAttributes(24);
  // The block ends after its header, so the attribute count has to be checked before any
  // descriptor is read; otherwise the reason would be the size.
  PutU32(tooManyAttributes, 8, 256);
  // The second descriptor, with an empty name field, starts 4 bytes before the end.
  const Bytes lastDescriptorShort = Build(0, 0, {{0, 3, "pos\0"s}, {0, 3, ""}}, {});
  Bytes boneNameCut = Build(3, 0, {{1, 4, "boneindices\0"s}}, {});
  // The block shrinks from 40 bytes to 34: the descriptor claims a 12-byte name field, but 6 bytes
  // remain after offset 28.
  boneNameCut.resize(boneNameCut.size() - 6);  // the name field runs past the block
  Bytes hugeCount = Build(0, 0, {{0, 4, "position"}}, Bytes(16));
  PutU32(hugeCount, 0, 0x10000000);  // 0x10000000 x 16 bytes wraps to 0 in 32 bits
  const struct {
    const char* what;
    Bytes block;
    std::string reason;
  } cases[] = {
      {"header cut", Bytes(20), tooSmall},
      {"256 attributes", tooManyAttributes, "memblock cannot hold more than 255 vertex attributes"},
      {"descriptor 4 bytes before the end", lastDescriptorShort, tooSmall},
      {"type 2", Build(3, 0, {{2, 3, "pos\0"s}}, triangle), "vertex attribute data type must be 0 or 1"},
      {"0 components", Build(3, 0, {{0, 0, "pos\0"s}}, triangle),
       "vertex attribute component count must be between 1 and 4"},
      {"5 components", Build(3, 0, {{0, 5, "pos\0"s}}, triangle),
       "vertex attribute component count must be between 1 and 4"},
      {"name field of 3", Build(3, 0, {{0, 3, "pos"}}, triangle),
       "vertex attribute name length must be a multiple of 4"},
      {"boneindices past the end", boneNameCut, tooSmall},
      {"vertex data short", Build(3, 0, {{0, 3, "pos\0"s}}, Bytes(35)), tooSmall},
      {"index data short", Build(3, 3, {{0, 3, "pos\0"s}}, Bytes(36 + 11)), tooSmall},
      {"size wraps in 32 bits", hugeCount, tooSmall},
      {"index not below the vertex count",
       [&] {
         Bytes b = Build(3, 3, {{0, 3, "pos\0"s}}, Bytes(36 + 12));
         // The other indices are zero, so the last one alone is out of range: with 3 vertices the
         // highest valid index is 2.
         PutU32(b, b.size() - 4, 3);
         return b;
       }(),
       "mesh indices must be less than the vertex count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cMesh mesh(nullptr);
    mesh.CreateBox(1, 1, 1);
    // The box has no bone indices, so the flag is set by hand. A refusal that came after the flags
    // had been recomputed would clear it.
    mesh.flags |= cMesh::kSkinned;
    const Bytes before = Memblock(mesh);
    Set(mesh, c.block);
    EXPECT_EQ(TakeMessages(), Line("Failed to set mesh from memblock data, " + c.reason));
    EXPECT_EQ(Memblock(mesh), before);
    EXPECT_TRUE(mesh.flags & cMesh::kSkinned);
  }
}

// Found by the fuzz target: a vertex loop ran over every vertex for every attribute, also when
// there were none, 805 million times for this header.
TEST_F(MeshMemblock, VerticesWithoutAttributesCostNothing) {
  // Without attributes the stride is 0, so a huge vertex count needs no data and the 24-byte block
  // is complete and accepted.
  cMesh mesh(nullptr);
  Set(mesh, Build(0x30000003, 0, {}, {}));
  EXPECT_EQ(mesh.vertexCount, 0x30000003u);
  EXPECT_EQ(mesh.attributeCount, 0);
  EXPECT_EQ(Memblock(mesh).size(), 24u);

  // Also found by it: attributes of no vertices offset into an empty stream.
  Set(mesh, Build(0, 0, {{0, 3, "position"s}, {1, 4, "boneindices\0"s}}, {}));
  // With no vertices the descriptors are still taken over. "position" fills its 8-byte field
  // without a closing zero, which is accepted as well.
  EXPECT_EQ(mesh.attributeCount, 2);
  EXPECT_EQ(mesh.vertexCount, 0u);
}

TEST_F(MeshMemblock, BoneIndicesMarkTheMeshSkinned) {
  cMesh mesh(nullptr);
  mesh.SetFromMemblock(4, nullptr);  // no data: nothing happens
  EXPECT_EQ(TakeMessages(), "");
  // One vertex takes 4 index bytes and 4 float weights: 4 + 16 = 20.
  Set(mesh, Build(1, 0, {{1, 4, "boneindices\0"s}, {0, 4, "boneweights\0"s}}, Bytes(20)));
  EXPECT_TRUE(mesh.flags & cMesh::kSkinned);
  // The flag follows the attributes of the latest block, so an accepted block without bone indices
  // clears it again.
  Set(mesh, Build(1, 0, {{1, 4, "color\0\0\0"s}}, Bytes(4)));
  EXPECT_FALSE(mesh.flags & cMesh::kSkinned);
}

}  // namespace
