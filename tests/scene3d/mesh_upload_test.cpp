// The upload of a mesh's vertex stream: the three refusals in their order, 16- and 32-bit
// indices around 65,536 vertices, chunks for a renderer without 32-bit indices (lists and
// strips, winding kept), and indices past the vertex count left out.
#include <algorithm>
#include <array>
#include <random>

#include "mesh_fixture.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;
using IndexTriple = std::array<uint32_t, 3>;

// The drawn triangles of an index list, each in its winding with its smallest corner first;
// degenerate ones dropped. vertexOf maps an index to the vertex it names.
template <class Map>
std::vector<IndexTriple> Triangles(const std::vector<uint32_t>& indices, uint8_t primitive, Map vertexOf) {
  // Sorting the result makes two index lists comparable whatever order their triangles are drawn
  // in, while a triangle drawn twice still counts twice.
  std::vector<IndexTriple> out;
  auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
    // Indices are mapped before the degenerate test, so two different indices that name the same
    // vertex also drop the triangle.
    IndexTriple t{vertexOf(a), vertexOf(b), vertexOf(c)};
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return;
    // Rotation keeps the winding, where sorting the corners would lose it: (5, 2, 9) becomes (2,
    // 9, 5), but the reversed (5, 9, 2) becomes (2, 5, 9).
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    out.push_back(t);
  };
  if (primitive == zyr::kPrimitiveTriangleList) {
    // Adding 2 to i, and not subtracting it from the size, keeps an empty list from wrapping
    // around. An incomplete last triple is ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) add(indices[i], indices[i + 1], indices[i + 2]);
  } else {
    // Triangles of a strip alternate in winding, so odd positions swap their last two corners: 0,
    // 1, 2, 3 gives (0, 1, 2) and (1, 3, 2).
    for (size_t j = 2; j < indices.size(); ++j) {
      if (j % 2 == 0)
        add(indices[j - 2], indices[j - 1], indices[j]);
      else
        add(indices[j - 2], indices[j], indices[j - 1]);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<IndexTriple> Triangles(const std::vector<uint32_t>& indices, uint8_t primitive) {
  return Triangles(indices, primitive, [](uint32_t i) { return i; });
}

// A stream whose every vertex holds its own number as its one float.
std::vector<float> Numbered(uint32_t count) {
  // A vertex copied into a chunk under a new index still tells its original number. Floats hold
  // whole numbers exactly up to 16,777,216, far above the counts used here.
  std::vector<float> stream(count);
  for (uint32_t i = 0; i < count; ++i) stream[i] = float(i);
  return stream;
}

class MeshUpload : public Meshes {
 protected:
  // Every triangle drawn by the mesh's vertex objects, in stream vertex numbers.
  std::vector<IndexTriple> Drawn(const cMesh& mesh) const {
    std::vector<IndexTriple> all;
    for (uint32_t b = 0; b < mesh.vertexBufferCount; ++b) {
      const zyrtest::RecordedVertices v = renderer->ContentsOf(mesh.vertexBuffers[b]);
      // The limit is checked per vertex object; the byte size divided by the vertex size gives its
      // vertex count.
      EXPECT_LE(v.vertices.size() / v.vertexSize, cMesh::kMaxChunkVertices);
      const std::vector<float> numbers = Stream(mesh, b);
      // An index counts within its own vertex object, and the number stored at that vertex leads
      // back to the stream. at() throws if an index lies past the object's vertices.
      const std::vector<IndexTriple> part =
          Triangles(v.indices, mesh.primitive, [&](uint32_t i) { return uint32_t(numbers.at(i)); });
      all.insert(all.end(), part.begin(), part.end());
    }
    // Each part is sorted on its own, but joined they are not, so the whole has to be sorted
    // before it is compared.
    std::sort(all.begin(), all.end());
    return all;
  }
};

TEST_F(MeshUpload, RefusalsComeInTheirOrderAndUploadNothing) {
  struct Case {
    uint8_t primitive;
    uint32_t stride, vertices, indices;
    const char* error;  // null: accepted
  };
  // The first row breaks all three rules and the next ones mend them one at a time, so each error
  // shows which check comes first. Seven indices are wrong for a list but fine for a strip.
  const Case cases[] = {
      {zyr::kPrimitiveTriangleList, 14, 2, 7, "vertex stride must be a multiple of 4"},
      {zyr::kPrimitiveTriangleList, 12, 2, 7, "number of indices must be a multiple of 3"},
      {zyr::kPrimitiveTriangleList, 12, 2, 6, "vertex array must contain at least 3 vertices"},
      {zyr::kPrimitiveTriangleStrip, 12, 2, 7, "vertex array must contain at least 3 vertices"},
      {zyr::kPrimitiveTriangleStrip, 12, 3, 7, nullptr},
      {zyr::kPrimitiveTriangleList, 12, 3, 6, nullptr},
  };
  const std::vector<float> stream(9, 0);
  const std::vector<uint32_t> indices = {0, 1, 2, 2, 1, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error ? c.error : "accepted");
    // The renderer is shared by all cases, so its records are cleared to make the counts below
    // belong to one upload.
    renderer->ClearRecords();
    cMesh mesh(nullptr);
    mesh.primitive = c.primitive;
    mesh.UploadVertexData(stream.data(), c.vertices, c.stride, indices.data(), c.indices);
    EXPECT_EQ(TakeMessages(), c.error ? Line(c.error) : "");
    EXPECT_EQ(renderer->Count("CreateVertices"), c.error ? 0 : 1);
    EXPECT_EQ(renderer->Count("SetIndices"), c.error ? 0 : 1);
  }
}

TEST_F(MeshUpload, IndexWidthFollowsTheVertexCount) {
  struct Case {
    uint32_t vertices;
    uint32_t indexSize;
  };
  // With 65,536 vertices the highest index is 65,535, the largest 16-bit value; one more vertex
  // needs 32 bits.
  for (const Case& c : {Case{65536, 2}, Case{65537, 4}}) {
    SCOPED_TRACE(c.vertices);
    const std::vector<float> stream = Numbered(c.vertices);
    // The list uses the highest index on purpose: 65,536 cut to 16 bits would turn into 0 and fail
    // the comparison below.
    const std::vector<uint32_t> indices = {0, c.vertices - 1, 1};
    cMesh mesh(nullptr);
    mesh.UploadVertexData(stream.data(), c.vertices, 4, indices.data(), 3);
    ASSERT_EQ(mesh.vertexBufferCount, 1);
    const zyrtest::RecordedVertices v = renderer->ContentsOf(mesh.vertexBuffers[0]);
    EXPECT_EQ(v.indexSize, c.indexSize);
    EXPECT_EQ(v.indices, indices);
    EXPECT_EQ(v.vertices.size(), size_t(c.vertices) * 4);
  }
}

TEST_F(MeshUpload, WithoutWideIndicesListsAndStripsAreChunked) {
  renderer->supports32BitIndices = 0;
  const uint32_t count = 70000;
  // The fixed seed repeats the same indices on each run with a given standard library, so a
  // failure can be reproduced.
  std::mt19937 random(1);
  std::uniform_int_distribution<uint32_t> vertex(0, count - 1);
  std::vector<uint32_t> list;
  for (uint32_t i = 0; i < count; ++i) list.push_back(i);  // every vertex once, then at random
  while (list.size() < 300000) list.push_back(vertex(random));
  // The strip has an odd length. Its random part jumps all over the stream, so chunks have to be
  // split within the strip and keep the alternating winding across the splits.
  std::vector<uint32_t> strip(list.begin(), list.begin() + 280001);

  const std::vector<float> stream = Numbered(count);
  for (uint8_t primitive : {zyr::kPrimitiveTriangleList, zyr::kPrimitiveTriangleStrip}) {
    SCOPED_TRACE(int(primitive));
    const std::vector<uint32_t>& indices = primitive == zyr::kPrimitiveTriangleList ? list : strip;
    cMesh mesh(nullptr);
    mesh.primitive = primitive;
    mesh.UploadVertexData(stream.data(), count, 4, indices.data(), uint32_t(indices.size()));
    EXPECT_EQ(TakeMessages(), "");
    EXPECT_GE(mesh.vertexBufferCount, 3);
    // Chunks may renumber, repeat and reorder vertices; what has to match is the set of triangles
    // with their windings and repeats.
    EXPECT_EQ(Drawn(mesh), Triangles(indices, primitive));
    EXPECT_EQ(renderer->Count("SetIndicesInt"), 0);
  }
}

TEST_F(MeshUpload, IndicesPastTheVerticesLeaveOutTheirTriangles) {
  struct Case {
    uint8_t primitive;
    uint32_t vertices;
    int wide;  // the renderer's 32-bit index support
  };
  // 99 marks the bad index. In the list it costs (3, 99, 4); in the strip it sits at position 5
  // and costs the three triangles ending at positions 5, 6 and 7, leaving 6 of 9. The next one,
  // (5, 6, 7), ends at position 8 and must keep its even winding.
  const std::vector<uint32_t> list = {0, 1, 2, 3, 99, 4, 4, 5, 6};
  const std::vector<uint32_t> strip = {0, 1, 2, 3, 4, 99, 5, 6, 7, 8, 9};
  // Ten vertices fit into one object, while 70,000 without 32-bit indices go through the chunking,
  // so both paths are tested with both primitives.
  for (const Case& c : {Case{zyr::kPrimitiveTriangleList, 10, 1}, Case{zyr::kPrimitiveTriangleStrip, 10, 1},
                        Case{zyr::kPrimitiveTriangleList, 70000, 0}, Case{zyr::kPrimitiveTriangleStrip, 70000, 0}}) {
    SCOPED_TRACE(testing::Message() << int(c.primitive) << " " << c.vertices);
    renderer->supports32BitIndices = c.wide;
    const std::vector<uint32_t> indices = c.primitive == zyr::kPrimitiveTriangleList ? list : strip;
    std::vector<uint32_t> bigIndices = indices;
    // For 70,000 vertices this is 70,005, which cut to 16 bits would be 4,469, a real vertex; the
    // check has to see the full value.
    const uint32_t bad = c.vertices + 5;
    std::replace(bigIndices.begin(), bigIndices.end(), 99u, bad);
    const std::vector<float> stream = Numbered(c.vertices);
    cMesh mesh(nullptr);
    mesh.primitive = c.primitive;
    mesh.UploadVertexData(stream.data(), c.vertices, 4, bigIndices.data(), uint32_t(bigIndices.size()));
    // The message counts bad indices, not lost triangles: it says 1 for the strip too, which loses
    // three.
    EXPECT_EQ(TakeMessages(), Line("1 mesh indices are not below the vertex count " + std::to_string(c.vertices) +
                                   ", the triangles using them are left out"));
    // Every triangle of the indices but those that use the bad one, in its winding.
    std::vector<IndexTriple> expected;
    for (const IndexTriple& t : Triangles(indices, c.primitive)) {
      // Filtering keeps the sorted order, so the result can be compared with Drawn directly.
      if (std::find(t.begin(), t.end(), 99u) == t.end()) expected.push_back(t);
    }
    EXPECT_EQ(Drawn(mesh), expected);
  }
}

}  // namespace
