// The OBJ reader: faces become fans over de-duplicated tokens, the token forms and their
// ranges, the flips of z and v, height scaling, and the warnings that leave an empty mesh.
#include "mesh_fixture.h"
#include "obj_lines.h"

namespace {

using scene3dtest::Meshes;
using scene3dtest::ObjLines;
using zyr::cMesh;

// Reduces a load to plain strings and vectors, so that a test can compare whole results in one
// expression. The messages are taken right after each load, which ties them to that text.
class ObjReader : public Meshes {
 protected:
  // Loads text into mesh and returns the messages it gave.
  std::string Load(cMesh& mesh, const std::string& text, float height = 0) {
    // The line buffers belong to this local and are freed on return, so the mesh can be inspected
    // afterwards only through its own data.
    ObjLines lines(text);
    mesh.LoadOBJ(lines.Count(), lines.Lines(), height, "model.obj");
    return TakeMessages();
  }
  static std::vector<uint32_t> Indices(const cMesh& mesh) {
    return std::vector<uint32_t>(mesh.indices, mesh.indices + mesh.indexCount);
  }
  // The slot must exist in the mesh, because the attribute pointer is used unchecked. The vertex
  // index is multiplied by the component count, so positions step by 3 floats and texture
  // coordinates by 2.
  static std::vector<float> Values(const cMesh& mesh, cMesh::Slot slot, uint32_t vertex) {
    const zyr::cVertexAttrib* a = mesh.GetAttribute(slot);
    const float* p = a->Floats() + vertex * a->components;
    return std::vector<float>(p, p + a->components);
  }
  static std::string Warning(const char* what) {
    return Line(std::string("Failed to load object \"model.obj\", ") + what);
  }
};

// Holds no face, so each test appends its own. The four normals differ only in length and become
// equal once normalised, which lets tokens differ while their values agree.
constexpr const char* kQuad =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\nvn 0 0 2\nvn 0 0 3\nvn 0 0 4\n";

TEST_F(ObjReader, PolygonBecomesAFanOverItsTokens) {
  cMesh mesh(nullptr);
  EXPECT_EQ(Load(mesh, std::string(kQuad) + "f 1/1/1 2/2/2 3/3/3 4/4/4\n"), "");
  EXPECT_EQ(mesh.vertexCount, 4u);
  // A polygon of n corners gives n - 2 triangles, all starting at its first corner: here 4 corners
  // give 2 triangles and 6 indices.
  EXPECT_EQ(Indices(mesh), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(mesh.attributeCount, 3);
  EXPECT_TRUE(mesh.HasNormals() && mesh.HasUVs() && !mesh.HasUV1());
  EXPECT_EQ(mesh.flags & (cMesh::kVisible | cMesh::kCollision), cMesh::kVisible | cMesh::kCollision);
  EXPECT_EQ(mesh.vertexBufferCount, 1);

  // A pentagon: (0 1 2) (0 2 3) (0 3 4).
  EXPECT_EQ(Load(mesh, std::string(kQuad) + "v 2 2 0\nf 1 2 3 4 5\n"), "");
  // The same mesh is loaded again, so the indices must be replaced and not appended to.
  EXPECT_EQ(Indices(mesh), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST_F(ObjReader, EqualTokensShareAVertex) {
  cMesh mesh(nullptr);
  EXPECT_EQ(Load(mesh, std::string(kQuad) + "f 1/1/1 2/2/2 3/3/3\nf 2/2/2 4/4/4 3/3/3\n"), "");
  EXPECT_EQ(mesh.vertexCount, 4u);
  // Vertices are numbered by first appearance. In the second face 2/2/2 and 3/3/3 are already 1
  // and 2, and 4/4/4 becomes 3, giving 1, 3, 2.
  EXPECT_EQ(Indices(mesh), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));

  EXPECT_EQ(Load(mesh, std::string(kQuad) + "f 1/1/1 2/2/2 3/3/3\nf 2/2/3 4/4/4 3/3/3\n"), "");
  // 2/2/3 differs from 2/2/2 only in its normal index, which is enough for a new vertex. Tokens
  // are compared, not values: both normals come out as (0, 0, -1).
  EXPECT_EQ(mesh.vertexCount, 5u);
  EXPECT_EQ(Values(mesh, cMesh::kNormal, 1), (std::vector<float>{0, 0, -1}));
  EXPECT_EQ(Values(mesh, cMesh::kNormal, 3), (std::vector<float>{0, 0, -1}));  // 0 0 3 normalised
}

TEST_F(ObjReader, TokenFormsAndFlips) {
  cMesh mesh(nullptr);
  // One face mixes position with normal, position with texture coordinate, and all three, so each
  // vertex lacks something different.
  EXPECT_EQ(Load(mesh,
                 "v 1 2 3\nv 0 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 1 0 0\nvn 0 0 0\n"
                 "f 1//2 2/1 3/1/1\n"),
            "");
  EXPECT_EQ(Values(mesh, cMesh::kPosition, 0), (std::vector<float>{1, 2, -3}));
  EXPECT_EQ(Values(mesh, cMesh::kUV, 0), (std::vector<float>{0, 0}));          // 1//2 has no uv
  // A zero-length normal cannot be normalised and becomes straight up, unlike a normal that is
  // absent from the token, which stays all zero.
  EXPECT_EQ(Values(mesh, cMesh::kNormal, 0), (std::vector<float>{0, 1, 0}));   // vn 0 0 0
  EXPECT_EQ(Values(mesh, cMesh::kUV, 1), (std::vector<float>{0.25f, 0.25f}));  // v flipped
  EXPECT_EQ(Values(mesh, cMesh::kNormal, 1), (std::vector<float>{0, 0, 0}));   // 2/1 has none
  EXPECT_EQ(Values(mesh, cMesh::kNormal, 2), (std::vector<float>{1, 0, 0}));
}

TEST_F(ObjReader, SecondTextureCoordinatesComeFromLongLines) {
  cMesh mesh(nullptr);
  EXPECT_EQ(Load(mesh, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.25 0.75 0.5 9\nvt 1\nf 1/1 2/2 3/1\n"), "");
  ASSERT_TRUE(mesh.HasUV1());
  // The third and fourth numbers form the second pair, with v flipped as 1 - 0.5 = 0.5. The fifth
  // number is ignored.
  EXPECT_EQ(Values(mesh, cMesh::kUV1, 0), (std::vector<float>{0.75f, 0.5f}));
  EXPECT_EQ(Values(mesh, cMesh::kUV, 1), (std::vector<float>{1, 1}));  // u only: v reads 0
  // One long line gives the whole mesh the second set. The short line has no values for it, so
  // both read 0 and the flip turns v into 1.
  EXPECT_EQ(Values(mesh, cMesh::kUV1, 1), (std::vector<float>{0, 1}));

  EXPECT_EQ(Load(mesh, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.25 9\nf 1/1 2/1 3/1\n"), "");
  EXPECT_FALSE(mesh.HasUV1());  // four tokens: the fourth is ignored
}

TEST_F(ObjReader, HeightScalesEveryAxis) {
  cMesh mesh(nullptr);
  EXPECT_EQ(Load(mesh, "v 2 -1 4\nv 0 3 0\nv 0 0 0\nf 1 2 3\n", 2), "");
  // The y values run from -1 to 3, a height of 4, so reaching height 2 takes the factor 0.5 on all
  // three axes. The z flip applies as well.
  EXPECT_EQ(Values(mesh, cMesh::kPosition, 0), (std::vector<float>{1, -0.5f, -2}));
  EXPECT_EQ(Values(mesh, cMesh::kPosition, 1), (std::vector<float>{0, 1.5f, 0}));
  EXPECT_EQ(mesh.importScale, 1);

  // All y values are equal, so the height is 0 and no factor can be derived from it.
  EXPECT_EQ(Load(mesh, "v 2 1 4\nv 0 1 0\nv 0 1 0\nf 1 2 3\n", 2), "");  // flat: kept
  EXPECT_EQ(Values(mesh, cMesh::kPosition, 0), (std::vector<float>{2, 1, -4}));
}

TEST_F(ObjReader, LineFormsThatAreIgnoredOrSeparate) {
  cMesh mesh(nullptr);
  // Blanks around lines and in runs, carriage returns, a two-corner face, other elements.
  EXPECT_EQ(Load(mesh,
                 "# a triangle\r\n  v 0 0 0 \r\nv  1 0 0\r\nv 0 1 0\r\ng x\nusemtl m\n"
                 "f 1 2\nl 1 2\nf 1  2   3  \r\n"),
            "");
  EXPECT_EQ(mesh.vertexCount, 3u);
  // The two-corner face adds no triangle and raises no warning as long as another face is usable.
  EXPECT_EQ(Indices(mesh), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(Values(mesh, cMesh::kPosition, 1), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(mesh.attributeCount, 1);
}

TEST_F(ObjReader, WarningsLeaveAnEmptyMesh) {
  // Eight positions make indices 1 to 8 valid, so 9 is just past the end and 0 just before the
  // start. OBJ's negative, relative indices are refused as well.
  const std::string eight = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\n";
  const struct {
    std::string text;
    const char* warning;
  } cases[] = {
      {"vn 0 1 0\nf 1 2 3\n", "no vertex position data found"},
      {"", "no vertex position data found"},
      {eight + "l 1 2\nl 2 3\n", "no polygon data found"},
      {eight + "f 1 2\n", "no polygon data found"},
      {eight + "f 1 2 9\n", "position index out of range"},
      {eight + "f 0 1 2\n", "position index out of range"},
      {eight + "f 1 2 -1\n", "position index out of range"},
      {eight + "f /1 2 3\n", "position index out of range"},
      {eight + "f 1/1 2/1 3/1\n", "texture coordinate index out of range"},
      {eight + "vt 0 0\nf 1/2 2/1 3/1\n", "texture coordinate index out of range"},
      {eight + "vn 0 1 0\nf 1//1 2//2 3//1\n", "normal index out of range"},
      {eight + "vt 0 0\nf 1/1/1 2/1/1 3/1/1\n", "normal index out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    cMesh mesh(nullptr);
    // A good mesh is loaded first, so the checks below prove that a failed load discards the
    // earlier contents and does not merely leave a new mesh empty.
    Load(mesh, std::string(kQuad) + "f 1/1/1 2/2/2 3/3/3\n");
    EXPECT_EQ(Load(mesh, c.text), Warning(c.warning));
    EXPECT_EQ(mesh.attributeCount, 0);
    EXPECT_EQ(mesh.attributes, nullptr);
    EXPECT_EQ(mesh.indices, nullptr);
    EXPECT_EQ(mesh.vertexCount, 0u);
    EXPECT_EQ(mesh.indexCount, 0u);
    // The slot table must be reset along with the attributes, or a lookup would point into an
    // array that is gone.
    EXPECT_EQ(mesh.slots[cMesh::kPosition], -1);
  }
}

TEST_F(ObjReader, LinesAreTrimmedInPlaceAndOtherwiseKept) {
  ObjLines lines(" v 0 0 0\r\nv 1 0 0\nv 0 1 0\nf 1 2 3 \n");
  cMesh mesh(nullptr);
  mesh.LoadOBJ(lines.Count(), lines.Lines(), 0, "model.obj");
  // The caller sees the trimming in its own array, which is why the lines must be writable.
  EXPECT_STREQ(lines.Lines()[0], "v 0 0 0");
  // The spaces between tokens must survive: a terminator written after a token would end this
  // comparison at "f".
  EXPECT_STREQ(lines.Lines()[3], "f 1 2 3");
}

}  // namespace
