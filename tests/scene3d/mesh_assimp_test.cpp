// Imported meshes: attribute order and values, both scale modes, four bone influences with a
// once-per-run warning, and faces or weights that point outside the mesh.
#include <assimp/mesh.h>

#include <cstring>

#include "mesh_fixture.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;

// A mesh of n vertices at (i, 2 i / (n - 1), 0) over triangle faces (0, 1, 2), (0, 2, 3), ...
std::unique_ptr<aiMesh> Imported(unsigned n) {
  // n must be at least 3: the heights divide by n - 1, and the unsigned n - 2 must leave at least
  // one face.
  auto mesh = std::make_unique<aiMesh>();
  mesh->mName = "part";
  mesh->mNumVertices = n;
  // The arrays come from new[] because aiMesh's destructor deletes them.
  mesh->mVertices = new aiVector3D[n];
  // The heights run from 0 to 2 whatever n is; four vertices stand at 0, 0.67, 1.33 and 2. The
  // scale test relies on this height of 2.
  for (unsigned i = 0; i < n; ++i) mesh->mVertices[i] = aiVector3D(float(i), 2.0f * i / (n - 1), 0);
  mesh->mNumFaces = n - 2;
  mesh->mFaces = new aiFace[n - 2];
  for (unsigned f = 0; f < n - 2; ++f) {
    mesh->mFaces[f].mNumIndices = 3;
    mesh->mFaces[f].mIndices = new unsigned[3]{0, f + 1, f + 2};
  }
  return mesh;
}

// The bone belongs to the mesh it is put into, whose destructor deletes it together with its
// weights.
aiBone* Bone(const char* name, std::initializer_list<aiVertexWeight> weights) {
  aiBone* bone = new aiBone;
  bone->mName = name;
  bone->mNumWeights = unsigned(weights.size());
  bone->mWeights = new aiVertexWeight[weights.size()];
  std::copy(weights.begin(), weights.end(), bone->mWeights);
  return bone;
}

// Plays the skeleton's lookup: "b12" gives 12, and a name that does not start with b gives -1, for
// no such bone.
int BoneIndex(const char* name) { return name[0] == 'b' ? std::atoi(name + 1) : -1; }

class MeshAssimp : public Meshes {};

TEST_F(MeshAssimp, AttributesInOrderWithTheirValues) {
  auto source = Imported(3);
  // One normal to shorten, one without a length and one slanted: they become (0, 0, 1), the
  // fallback (0, 1, 0), and (3, 4, 0) / 5 = (0.6, 0.8, 0).
  source->mNormals = new aiVector3D[3]{{0, 0, 2}, {0, 0, 0}, {3, 4, 0}};
  // The third component, 9 here, is dropped, as only two floats are kept for each vertex.
  source->mTextureCoords[0] = new aiVector3D[3]{{0.25f, 0.5f, 9}, {}, {}};
  source->mTextureCoords[1] = new aiVector3D[3]{{}, {0.75f, 1, 0}, {}};
  source->mColors[0] = new aiColor4D[3]{{1, 0.5f, 0.2f, 0}, {2, -1, 0, 1}, {}};
  cMesh mesh(nullptr);
  mesh.SetFromAssimpMesh(source.get(), 0, 0, 7, nullptr);
  EXPECT_EQ(TakeMessages(), "");
  ASSERT_EQ(mesh.attributeCount, 5);
  const char* names[] = {"position", "normal", "uv", "uv1", "color"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(mesh.attributes[i].name, names[i]);
  EXPECT_EQ(mesh.name.GetStr(), std::string("part"));
  EXPECT_EQ(mesh.vertexCount, 3u);
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices, mesh.indices + 3), (std::vector<uint32_t>{0, 1, 2}));

  const float* n = mesh.GetAttribute(cMesh::kNormal)->Floats();
  EXPECT_EQ(std::vector<float>(n, n + 9), (std::vector<float>{0, 0, 1, 0, 1, 0, 0.6f, 0.8f, 0}));
  EXPECT_EQ(mesh.GetAttribute(cMesh::kUV)->Floats()[1], 0.5f);
  // With two floats a vertex, index 2 is the second vertex's u.
  EXPECT_EQ(mesh.GetAttribute(cMesh::kUV1)->Floats()[2], 0.75f);
  const zyr::cVertexAttrib* color = mesh.GetAttribute(cMesh::kColor);
  EXPECT_EQ(color->type, zyr::cVertexAttrib::kUnsignedByte);
  EXPECT_EQ(color->normalize, 1);
  // 0.2 x 255 = 51.000004 truncates to 51; out-of-range channels are clamped.
  EXPECT_EQ(std::vector<uint8_t>(color->Bytes(), color->Bytes() + 8),
            (std::vector<uint8_t>{255, 127, 51, 0, 255, 0, 0, 255}));
  EXPECT_FALSE(mesh.flags & cMesh::kSkinned);
}

TEST_F(MeshAssimp, ScaleModes) {
  const struct {
    float scale;
    int mode;
    // Mode 0 takes the scale as a height to reach, so 10 / 2 = 5; mode 1 takes it as the factor
    // itself. A scale of zero or less, or a mode of 2, leaves the factor at 1.
    float importScale;
  } cases[] = {
      {10, 0, 5},   // 2 units tall made 10 tall
      {10, 1, 10},  // multiplied
      {0, 1, 1},   {-1, 0, 1}, {3, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " mode " << c.mode);
    auto source = Imported(4);
    cMesh mesh(nullptr);
    mesh.SetFromAssimpMesh(source.get(), c.scale, c.mode, 1, nullptr);
    EXPECT_EQ(mesh.importScale, c.importScale);
    // The bounds show that the factor reached the vertices and was not just recorded.
    EXPECT_NEAR(mesh.bounds.maxY - mesh.bounds.minY, 2 * c.importScale, 0.001f);
  }
}

TEST_F(MeshAssimp, FourBoneInfluencesAndTheWarningOncePerRun) {
  // Both objects carry the same excess of weights, so silence for the second shows that the
  // warning is spent, not that its data is within the limit.
  for (uint32_t object : {5u, 6u}) {
    auto source = Imported(3);
    source->mNumBones = 6;
    source->mBones = new aiBone*[6];
    // Vertex 1 gets six influences, weighing 0.1 to 0.6 in bone order, from b10, b11, "missing",
    // b13, b14 and b15.
    for (unsigned b = 0; b < 6; ++b) {
      const std::string name = b == 2 ? "missing" : "b" + std::to_string(b + 10);
      source->mBones[b] = Bone(name.c_str(), {{1, 0.1f * (b + 1)}, {7, 1}});  // vertex 7 is not in the mesh
    }
    cMesh mesh(nullptr);
    mesh.SetFromAssimpMesh(source.get(), 0, 0, object, BoneIndex);
    if (object == 5)
      EXPECT_EQ(TakeMessages(), Line("Object 5 has more than 4 bone weights per vertex, ZYR only supports 4 weights, "
                                     "the rest will be ignored"));
    else
      EXPECT_EQ(TakeMessages(), "");
    EXPECT_TRUE(mesh.flags & cMesh::kSkinned);
    // A slot holds the attribute's place in the mesh, after the position at 0, or -1 when the mesh
    // has no such attribute.
    EXPECT_EQ(mesh.slots[cMesh::kBoneWeights], 1);
    EXPECT_EQ(mesh.slots[cMesh::kBoneIndices], 2);
    const float* w = mesh.GetAttribute(cMesh::kBoneWeights)->Floats();
    const uint8_t* b = mesh.GetAttribute(cMesh::kBoneIndices)->Bytes();
    // Vertex 1 starts at element 4. The first four influences are kept, not the heaviest: 0.5 and
    // 0.6 are the ones dropped.
    EXPECT_EQ(std::vector<float>(w + 4, w + 8), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // The bone that was not found still takes one of the four places, its -1 stored in a byte as
    // 255.
    EXPECT_EQ(std::vector<uint8_t>(b + 4, b + 8), (std::vector<uint8_t>{10, 11, 255, 13}));
    // No bone names vertex 0, so its weights are zeros, not leftover memory.
    EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 0, 0}));
  }

  // Without a skeleton the bones are left out.
  auto source = Imported(3);
  source->mNumBones = 1;
  source->mBones = new aiBone* [1] { Bone("b1", {{0, 1}}) };
  cMesh mesh(nullptr);
  mesh.SetFromAssimpMesh(source.get(), 0, 0, 1, nullptr);
  EXPECT_EQ(mesh.slots[cMesh::kBoneWeights], -1);
  EXPECT_FALSE(mesh.flags & cMesh::kSkinned);
}

TEST_F(MeshAssimp, FacesOfFewerThanThreeCornersAreSkipped) {
  auto source = Imported(4);
  // The faces are (0, 1, 2) and (0, 2, 3). Shortening the first must leave the second's indices
  // intact and add nothing for the line.
  source->mFaces[0].mNumIndices = 2;  // a line
  cMesh mesh(nullptr);
  mesh.SetFromAssimpMesh(source.get(), 0, 0, 1, nullptr);
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices, mesh.indices + mesh.indexCount), (std::vector<uint32_t>{0, 2, 3}));
}

}  // namespace
