// Mesh memblock commands: the layout a mesh writes, the vertex getters with their attribute cache
// and bounds, the reader's refusals through the commands, and the trip object -> memblock -> object.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "object_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

using scene3dtest::PutU32;
// Copies the four bytes of the float to offset at; b must already reach to at + 4, as it is not
// grown here.
void PutF32(Bytes& b, size_t at, float value) { std::memcpy(b.data() + at, &value, 4); }

// Objects, with the memblocks the test made deleted at the end.
class MemblockObjects : public scene3dtest::Objects {
 protected:
  // Memblocks live outside the fixture under their IDs, so they would stay for later tests if not
  // deleted here.
  ~MemblockObjects() override {
    for (uint32_t id : memblocks) zyr::DeleteMemblock(id);
  }
  // Returns the ID it notes, so that a call that creates a memblock can be wrapped in place.
  uint32_t Keep(uint32_t id) {
    memblocks.push_back(id);
    return id;
  }
  // The memblock gets its own copy of the bytes; changing the vector afterwards does not reach it.
  uint32_t MakeMemblock(const Bytes& bytes) {
    const uint32_t id = Keep(zyr::CreateMemblock(uint32_t(bytes.size())));
    std::memcpy(zyr::GetMemblockPtr(id), bytes.data(), bytes.size());
    return id;
  }

  std::vector<uint32_t> memblocks;
};

// A copy, which stays as it was whatever later happens to the memblock.
Bytes Contents(uint32_t memblockID) {
  const uint8_t* p = zyr::GetMemblockPtr(memblockID);
  return Bytes(p, p + zyr::GetMemblockSize(memblockID));
}

// Meshes without positions also get the collision builder's own reports, which these tests leave
// unchecked.

// Three vertices of position 3, normal 3, uv 2 (floats) and color (4 bytes), no indices: records
// of 16, 12, 8 and 12 bytes, data at 72, 36 bytes a vertex.
Bytes FourAttributeMesh() {
  // The header takes 24 bytes and the four records 16 + 12 + 8 + 12 = 48, which puts the data at
  // 72. Three vertices of 36 bytes bring the total to 180.
  Bytes b(72 + 3 * 36);
  // The header words set here are the vertex count at 0, the attribute count at 8, the vertex size
  // at 12 and the data offset at 16. Those at 4 and 20 stay 0 because there are no indices.
  PutU32(b, 0, 3);
  PutU32(b, 8, 4);
  PutU32(b, 12, 36);
  PutU32(b, 16, 72);
  const struct {
    uint8_t type, components;
    const char* name;
    // Length of the name field: the letters and a closing NUL, rounded up to a multiple of 4.
    // "normal" needs 7 bytes and takes 8, while "position" needs 9 and takes 12.
    uint8_t field;
  } records[] = {{0, 3, "position", 12}, {0, 3, "normal", 8}, {0, 2, "uv", 4}, {1, 4, "color", 8}};
  size_t at = 24;
  for (const auto& r : records) {
    b[at] = r.type;
    b[at + 1] = r.components;
    // The type doubles as the normalised flag, as it is 0 for the float attributes and 1 for the
    // byte colours.
    b[at + 2] = r.type;  // colours normalised
    b[at + 3] = r.field;
    std::memcpy(&b[at + 4], r.name, std::strlen(r.name));
    // Each record is four single bytes and the name field, so the records start at 24, 40, 52 and
    // 60 and end at 72.
    at += 4 + r.field;
  }
  for (uint32_t v = 0; v < 3; ++v) {
    const size_t base = 72 + v * 36;
    // Each value tells its vertex and its place: vertex 1 holds 10 to 17, of which 10 to 12 are
    // the position, 13 to 15 the normal and 16 and 17 the uv. The colour bytes of vertex 2 are 21
    // to 24.
    for (int i = 0; i < 8; ++i) PutF32(b, base + 4 * i, float(v * 10 + i));
    for (int c = 0; c < 4; ++c) b[base + 32 + c] = uint8_t(v * 10 + c + 1);
  }
  return b;
}

TEST_F(MemblockObjects, MeshWritesTheDocumentedLayout) {
  const uint32_t source = MakeMemblock(FourAttributeMesh());
  const uint32_t object = zyr::CreateObjectFromMeshMemblock(source);
  // The commands count meshes from 1, while GetMesh counts from 0.
  const uint32_t written = Keep(zyr::CreateMemblockFromObjectMesh(object, 1));
  EXPECT_EQ(TakeMessages(), "");
  const Bytes b = Contents(written);
  EXPECT_EQ(b, FourAttributeMesh());  // writer then reader gives equal data
  uint32_t header[6];
  std::memcpy(header, b.data(), sizeof header);
  EXPECT_EQ(header[1], 0u);
  EXPECT_EQ(header[3], 36u);
  EXPECT_EQ(header[4], 72u);
  EXPECT_EQ(header[5], 0u);
  EXPECT_EQ(b[24 + 3], 12);  // "position": 8 letters, 12 bytes
  EXPECT_EQ(b[40 + 3], 8);   // "normal"
  EXPECT_EQ(b[52 + 3], 4);   // "uv"
  EXPECT_EQ(b[60 + 3], 8);   // "color": 5 letters

  float v2;
  // V is the eighth float of a vertex, 28 bytes in. For vertex 2 that is byte 72 + 72 + 28 = 172,
  // which holds 27.
  std::memcpy(&v2, &b[72 + 2 * 36 + 28], 4);
  EXPECT_EQ(zyr::GetMeshMemblockVertexV(written, 2), v2);
  EXPECT_EQ(zyr::GetMeshMemblockVertexAlpha(written, 0), b[72 + 32 + 3]);
  // Position x of vertex 1 is 1 * 10 + 0 = 10, and its normal z, the sixth float, is 10 + 5 = 15.
  // Red of vertex 2 is 2 * 10 + 0 + 1 = 21.
  EXPECT_EQ(zyr::GetMeshMemblockVertexX(written, 1), 10);
  EXPECT_EQ(zyr::GetMeshMemblockVertexNormalZ(written, 1), 15);
  EXPECT_EQ(zyr::GetMeshMemblockVertexU(written, 0), 6);
  EXPECT_EQ(zyr::GetMeshMemblockVertexRed(written, 2), 21);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(MemblockObjects, NameFieldsKeepANulAfterTheName) {
  // A 3-letter name takes 4 bytes, a 4-letter one 8.
  Bytes b(24 + 8 + 12);
  PutU32(b, 0, 1);
  PutU32(b, 8, 2);
  const uint8_t records[] = {0, 1, 0, 4, 'a', 'b', 'c', 0, 0, 1, 0, 8, 'a', 'b', 'c', 'd', 0, 0, 0, 0};
  // Cutting the vector back to 24 keeps the header just written. The records and then 8 zero bytes
  // follow it: one vertex with two attributes of one float each.
  b.resize(24);
  b.insert(b.end(), std::begin(records), std::end(records));
  b.resize(b.size() + 8);
  const uint32_t object = zyr::CreateObjectFromMeshMemblock(MakeMemblock(b));
  const Bytes written = Contents(Keep(zyr::CreateMemblockFromObjectMesh(object, 1)));
  // The first record starts at 24 and takes 4 + 4 bytes, so the second starts at 32. The length is
  // the fourth byte of each, at 27 and 35.
  EXPECT_EQ(written[27], 4);
  EXPECT_EQ(written[35], 8);
}

// The first call finds the normal and can remember where it is. The name is then changed in place,
// and the getter has to notice: relying on the remembered position would give 3 again and no
// message.
TEST_F(MemblockObjects, RenamingTheNormalDefeatsTheCache) {
  const uint32_t id = MakeMemblock(FourAttributeMesh());
  EXPECT_EQ(zyr::GetMeshMemblockVertexNormalX(id, 0), 3);
  // The record of the normal starts at 40 and its name 4 bytes later. "Normal" does not match
  // "normal", so case counts.
  zyr::SetMemblockByte(id, 40 + 4, 'N');
  EXPECT_EQ(zyr::GetMeshMemblockVertexNormalX(id, 0), 0);
  EXPECT_EQ(TakeMessages(),
            Line("Failed to get memblock " + std::to_string(id) + " vertex normal X, no normal attribute found for this mesh"));
}

// The cases follow the order of the checks: the memblock exists, it is large enough, the attribute
// is found, the vertex is in range. The empty memblock shows the order of the last two, as vertex
// 0 is out of range there and yet the missing attribute is reported.
TEST_F(MemblockObjects, VertexGettersReportInOrder) {
  const uint32_t mesh = MakeMemblock(FourAttributeMesh());
  // One byte less than the 24-byte header.
  const uint32_t tiny = Keep(zyr::CreateMemblock(23));
  const uint32_t empty = Keep(zyr::CreateMemblock(24));  // no vertices, no attributes
  Bytes positionOnly = FourAttributeMesh();
  positionOnly[40 + 4] = 'x';  // no normal
  const uint32_t noNormal = MakeMemblock(positionOnly);
  const std::string m = std::to_string(mesh), t = std::to_string(tiny), e = std::to_string(empty),
                    n = std::to_string(noNormal);
  struct Case {
    // The colour getters are converted to float so that one table can hold them all.
    std::function<float()> get;
    std::string message;
  };
  // Index 3 is the first one past three vertices. 0xFFFFFFFF tries overflow: times 36 it wraps in
  // 32 bits to -36, and the data offset of 72 would bring that to 36, inside the memblock. A check
  // on the wrapped offset would let it through.
  const Case cases[] = {
      {[] { return zyr::GetMeshMemblockVertexY(999999, 0); },
       "Failed to get memblock 999999 vertex Y, memblock does not exist"},
      {[&] { return zyr::GetMeshMemblockVertexZ(tiny, 0); },
       "Failed to get memblock " + t + " vertex Z, memblock is not big enough to be holding a mesh"},
      {[&] { return float(zyr::GetMeshMemblockVertexGreen(empty, 0)); },
       "Failed to get memblock " + e + " vertex green, no color attribute found for this mesh"},
      {[&] { return zyr::GetMeshMemblockVertexNormalY(noNormal, 0); },
       "Failed to get memblock " + n + " vertex normal Y, no normal attribute found for this mesh"},
      {[&] { return zyr::GetMeshMemblockVertexU(mesh, 3); },
       "Failed to get memblock " + m + " vertex U, memblock is not holding a mesh or it is not formatted correctly"},
      {[&] { return float(zyr::GetMeshMemblockVertexBlue(mesh, 0xFFFFFFFF)); },
       "Failed to get memblock " + m +
           " vertex blue, memblock is not holding a mesh or it is not formatted correctly"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.get(), 0) << c.message;
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
}

// A header of zeros is a valid mesh without vertices, not a refusal: the object still gets its one
// mesh.
TEST_F(MemblockObjects, EmptyMemblockGivesAnEmptyMesh) {
  const uint32_t object = zyr::CreateObjectFromMeshMemblock(Keep(zyr::CreateMemblock(24)));
  ASSERT_EQ(zyr::GetObjectNumMeshes(object), 1u);
  EXPECT_EQ(zyr::GetObjectPtr(object)->GetMesh(0)->vertexCount, 0u);
}

TEST_F(MemblockObjects, RefusedMemblocksStillGiveTheMesh) {
  struct Case {
    size_t at;
    uint8_t value;
    const char* message;
  };
  // Each case changes one byte of a good mesh. Bytes 24, 25 and 27 are the type, component count
  // and name length of the first record. Byte 0 turns the vertex count from 3 into 200, which
  // would need 72 + 200 * 36 = 7272 bytes where there are 180.
  const Case cases[] = {
      {24, 2, "Failed to set mesh from memblock data, vertex attribute data type must be 0 or 1"},
      {25, 5, "Failed to set mesh from memblock data, vertex attribute component count must be between 1 and 4"},
      {27, 6, "Failed to set mesh from memblock data, vertex attribute name length must be a multiple of 4"},
      {0, 200, "Failed to set mesh from memblock data, memblock is too small for the data it claims to contain"},
  };
  for (const Case& c : cases) {
    Bytes b = FourAttributeMesh();
    b[c.at] = c.value;
    const uint32_t memblock = MakeMemblock(b);
    const uint32_t created = zyr::CreateObjectFromMeshMemblock(memblock);
    // Only the start is compared, because the collision builder may add its own report for a mesh
    // without positions.
    EXPECT_TRUE(TakeMessages().starts_with(Line(c.message))) << c.message;
    ASSERT_EQ(zyr::GetObjectExists(created), 1);
    EXPECT_EQ(zyr::GetObjectPtr(created)->GetMesh(0)->vertexCount, 0u);
    const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
    zyr::AddObjectMeshFromMemblock(box, memblock);
    EXPECT_TRUE(TakeMessages().starts_with(Line(c.message))) << c.message;
    // The refused mesh still counts as the second one, empty, beside that of the box.
    EXPECT_EQ(zyr::GetObjectNumMeshes(box), 2u);
  }
}

// Each command must stop at its first failed check with one message. The test relies on object 5
// and memblocks 7 and 999 not being in use. With mesh index 0 and memblock 999 both wrong, the
// index is the one reported.
TEST_F(MemblockObjects, MemblockObjectCommandsReport) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t memblock = Keep(zyr::CreateMemblock(24));
  const std::string b = std::to_string(box), m = std::to_string(memblock);
  struct Case {
    std::function<void()> run;
    std::string message;
  };
  const Case cases[] = {
      {[] { zyr::CreateMemblockFromObjectMesh(0, 1, 1); }, "Failed to create memblock, ID must be greater than 0"},
      {[&] { zyr::CreateMemblockFromObjectMesh(memblock, box, 1); },
       "Failed to create memblock " + m + " from object " + b + ", memblock already exists"},
      {[] { zyr::CreateMemblockFromObjectMesh(7, 5, 1); },
       "Failed to create mesh memblock from object 5, object does not exist"},
      {[&] { zyr::CreateMemblockFromObjectMesh(7, box, 2); },
       "Failed to create memblock from object " + b + " mesh 2 - mesh index is out of range"},
      {[] { zyr::AddObjectMeshFromMemblock(5, 1); }, "Failed to add object mesh from memblock - object 5 does not exist"},
      {[&] { zyr::AddObjectMeshFromMemblock(box, 999); },
       "Failed to add object mesh from memblock 999, memblock does not exist"},
      {[] { zyr::CreateObjectFromMeshMemblock(0, 1); }, "Failed to create object 0, ID must be greater than 0"},
      {[&] { zyr::CreateObjectFromMeshMemblock(box, 1); },
       "Failed to create object " + b + " from mesh memblock - object ID already exists"},
      {[] { zyr::CreateObjectFromMeshMemblock(5, 999); },
       "Failed to create object 5 from memblock 999, memblock does not exist"},
      {[] { zyr::SetObjectMeshFromMemblock(5, 1, 1); },
       "Failed to set object mesh from memblock - object 5 does not exist"},
      {[&] { zyr::SetObjectMeshFromMemblock(box, 0, 999); },
       "Failed to set object " + b + " mesh from memblock - mesh index 0 is out of range"},
      {[&] { zyr::SetObjectMeshFromMemblock(box, 1, 999); },
       "Failed to set object mesh from memblock 999, memblock does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
  // The failed commands must not leave behind an object or a memblock under the ID they were
  // given.
  EXPECT_EQ(zyr::GetMemblockExists(7), 0);
  EXPECT_EQ(zyr::GetObjectExists(5), 0);
}

TEST_F(MemblockObjects, MeshFromMemblockReplacesTheDataAndTheCollision) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t big = zyr::CreateObjectBox(4, 4, 4);
  const uint32_t memblock = Keep(zyr::CreateMemblockFromObjectMesh(big, 1));
  zyr::SetObjectMeshFromMemblock(box, 1, memblock);
  EXPECT_EQ(TakeMessages(), "");
  // The small box reaches 0.5 along x and the big one 2, so equal sizes show that the new vertices
  // and their bounds have both replaced the old.
  EXPECT_FLOAT_EQ(zyr::GetObjectMeshSizeMaxX(box, 1), zyr::GetObjectMeshSizeMaxX(big, 1));
  EXPECT_NE(zyr::GetObjectPtr(box)->collisionTree, nullptr);
}

}  // namespace
