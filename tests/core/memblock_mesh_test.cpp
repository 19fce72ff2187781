// Vertex writers of memblocks that hold a mesh: where each attribute's value goes, how
// attributes are found (and remembered), and the reports for memblocks that are no mesh or
// whose header does not fit their size.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "memblock_fixture.h"

namespace {

using zyrtest::Report;

struct Attribute {
  uint8_t type;  // 1 one packed word, else floats
  uint8_t components;
  std::string name;  // in a field of the next multiple of 4 above its length
};

std::string Word(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Vertex count, index count 0, attribute count, vertex size, first vertex, index offset 0, the
// descriptors and zeroed vertices.
std::string MeshBytes(const std::vector<Attribute>& attributes, uint32_t vertexCount) {
  std::string descriptors;
  uint32_t stride = 0;
  for (const Attribute& a : attributes) {
    const size_t field = (a.name.size() / 4 + 1) * 4;
    descriptors += std::string{char(a.type), char(a.components), '\0', char(field)};
    descriptors += a.name + std::string(field - a.name.size(), '\0');
    stride += a.type == 1 ? 4 : 4 * a.components;
  }
  return Word(vertexCount) + Word(0) + Word(uint32_t(attributes.size())) + Word(stride) +
         Word(uint32_t(24 + descriptors.size())) + Word(0) + descriptors + std::string(vertexCount * stride, '\0');
}

// 3 vertices of 36 bytes from byte 72: position at byte 0, normal 12, uv 24, colour 32.
const std::vector<Attribute> kStandard = {{0, 3, "position"}, {0, 3, "normal"}, {0, 2, "uv"}, {1, 4, "color"}};

std::string FloatBytes(std::initializer_list<float> values) {
  std::string bytes;
  for (float value : values) bytes.append(reinterpret_cast<const char*>(&value), 4);
  return bytes;
}

struct Writer {
  const char* word;  // as the reports name the attribute
  std::function<void(uint32_t id, uint32_t vertex)> write;
};

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"position", [](uint32_t id, uint32_t v) { zyr::SetMeshMemblockVertexPosition(id, v, 1, 2, 3); }},
      {"normal", [](uint32_t id, uint32_t v) { zyr::SetMeshMemblockVertexNormal(id, v, 4, 5, 6); }},
      {"UV", [](uint32_t id, uint32_t v) { zyr::SetMeshMemblockVertexUV(id, v, 7, 8); }},
      {"color", [](uint32_t id, uint32_t v) { zyr::SetMeshMemblockVertexColor(id, v, 255, 128, 0, 300); }},
  };
  return writers;
}

class MeshMemblock : public zyrtest::Memblocks {};

TEST_F(MeshMemblock, EachWriterFillsItsAttributeOfOneVertex) {
  const std::string mesh = MeshBytes(kStandard, 3);
  const uint32_t id = Holding(mesh);
  for (const Writer& w : Writers()) w.write(id, 2);
  EXPECT_EQ(TakeReports(), "");

  std::string expected = mesh;
  expected.replace(72 + 2 * 36, 36, FloatBytes({1, 2, 3, 4, 5, 6, 7, 8}) + std::string("\xFF\x80\x00\xFF", 4));
  EXPECT_EQ(Bytes(id), expected);
}

TEST_F(MeshMemblock, ColourChannelsAreClamped) {
  const uint32_t id = Holding(MeshBytes(kStandard, 1));
  zyr::SetMeshMemblockVertexColor(id, 0, -1, 256, 7, 0);
  EXPECT_EQ(zyr::GetMemblockInt(id, 72 + 32), 0x0007FF00);
}

TEST_F(MeshMemblock, AttributesAreFoundByWholeNameAndCountedInWords) {
  // Words: color 0 (one word whatever its components), uv1 1-2, positionX 3-5, uv 6-7,
  // position 8-10, normal 11-13; 56 bytes a vertex.
  const uint32_t id = Holding(MeshBytes(
      {{1, 4, "color"}, {0, 2, "uv1"}, {0, 3, "positionX"}, {0, 2, "uv"}, {0, 3, "position"}, {0, 3, "normal"}}, 2));
  for (const Writer& w : Writers()) w.write(id, 1);
  EXPECT_EQ(TakeReports(), "");
  const uint32_t vertex = zyr::GetMemblockInt(id, 16) + 56;
  EXPECT_EQ(zyr::GetMemblockInt(id, vertex), 0xFF0080FF);
  EXPECT_EQ(zyr::GetMemblockFloat(id, vertex + 24), 7.0f);
  EXPECT_EQ(zyr::GetMemblockFloat(id, vertex + 32), 1.0f);
  EXPECT_EQ(zyr::GetMemblockFloat(id, vertex + 44), 4.0f);
  EXPECT_EQ(zyr::GetMemblockFloat(id, vertex + 4), 0.0f);   // uv1 untouched
  EXPECT_EQ(zyr::GetMemblockFloat(id, vertex + 12), 0.0f);  // positionX untouched
}

TEST_F(MeshMemblock, MemblocksThatHoldNoUsableMeshAreReported) {
  const std::string noMesh = "Failed to set memblock %d vertex %s, memblock is not big enough to be holding a mesh";
  const std::string noAttribute = "Failed to set memblock %d vertex %s, no %s attribute found for this mesh";
  const std::string badLayout =
      "Failed to set memblock %d vertex %s, memblock is not holding a mesh or it is not formatted correctly";
  std::string claimsMore = MeshBytes({{0, 2, "uv1"}}, 0);
  claimsMore.replace(8, 4, Word(1000));
  std::string cutName = MeshBytes({{1, 4, "color"}}, 0);
  cutName.resize(cutName.size() - 3);  // the name field runs past the end
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t vertex;
    const std::string& report;
  };
  const Case cases[] = {
      {"23 bytes", std::string(23, '\0'), 0, noMesh},
      {"header only", std::string(24, '\0'), 0, noAttribute},
      {"more descriptors claimed than held", claimsMore, 0, noAttribute},
      {"name cut off", cutName, 0, noAttribute},
      {"vertex past the last", MeshBytes(kStandard, 3), 3, badLayout},
      {"largest vertex index", MeshBytes(kStandard, 3), 0xFFFFFFFF, badLayout},
  };
  for (const Case& c : cases) {
    const uint32_t id = Holding(c.bytes);
    for (const Writer& w : Writers()) {
      w.write(id, c.vertex);
      EXPECT_EQ(TakeReports(), Report(c.report.c_str(), int(id), w.word, w.word)) << c.what << ", " << w.word;
    }
    EXPECT_EQ(Bytes(id), c.bytes) << c.what;
  }
  for (const Writer& w : Writers()) {
    w.write(9, 0);
    EXPECT_EQ(TakeReports(), Report("Failed to set memblock 9 vertex %s, memblock does not exist", w.word));
  }
}

// The header's vertex size and first-vertex offset are the memblock's own bytes: a value of the
// attribute must not land outside the memblock, nor in another vertex through a 32-bit wrap.
TEST_F(MeshMemblock, HeadersThatDoNotFitTheDescriptorsWriteNothing) {
  struct Case {
    const char* what;
    uint32_t stride;
    uint32_t first;
    uint32_t vertex;
  };
  const Case cases[] = {
      {"vertex size too small for the attributes, last vertex", 4, 72, 26},
      {"vertex index times size wraps to the first vertex", 4, 72, 0x40000000},
      {"first vertex plus vertex size wraps", 36, 0xFFFFFFF0, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = MeshBytes(kStandard, 3);
    bytes.replace(12, 8, Word(c.stride) + Word(c.first));
    const uint32_t id = Holding(bytes);
    for (const Writer& w : Writers()) {
      w.write(id, c.vertex);
      EXPECT_EQ(TakeReports(),
                Report("Failed to set memblock %d vertex %s, memblock is not holding a mesh or it is not formatted "
                       "correctly",
                       int(id), w.word))
          << c.what << ", " << w.word;
    }
    EXPECT_EQ(Bytes(id), bytes) << c.what;
  }
}

TEST_F(MeshMemblock, FoundAttributesAreRememberedWhileTheirNameStays) {
  std::string bytes = MeshBytes(kStandard, 1);
  const uint32_t id = Holding(bytes);
  zyr::SetMeshMemblockVertexPosition(id, 0, 1, 2, 3);
  zyr::SetMeshMemblockVertexNormal(id, 0, 4, 5, 6);

  zyr::SetMemblockInt(id, 8, 0);  // no descriptors to search any more
  zyr::SetMeshMemblockVertexPosition(id, 0, 9, 9, 9);
  EXPECT_EQ(zyr::GetMemblockFloat(id, 72), 9.0f);
  EXPECT_EQ(TakeReports(), "");
  zyr::SetMeshMemblockVertexUV(id, 0, 1, 1);
  EXPECT_EQ(TakeReports(), Report("Failed to set memblock %d vertex UV, no UV attribute found for this mesh", int(id)));

  zyr::SetMemblockInt(id, 8, 4);
  zyr::SetMemblockByte(id, 24 + 16 + 4, 'x');  // "normal" becomes "xormal"
  zyr::SetMeshMemblockVertexNormal(id, 0, 7, 7, 7);
  EXPECT_EQ(TakeReports(),
            Report("Failed to set memblock %d vertex normal, no normal attribute found for this mesh", int(id)));
  EXPECT_EQ(zyr::GetMemblockFloat(id, 72 + 12), 4.0f);
}

}  // namespace
