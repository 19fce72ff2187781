// A mesh's data: byte attributes in the stream, bounds and radius, copies that outlive their
// source, instances that answer from theirs, the vertex edits, the bone boxes, and attributes
// of fewer than three components through every reader.
#include <cmath>

#include "core/zyrquaternion.h"
#include "mesh_fixture.h"
#include "scene3d/face.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;
using zyr::cVertexAttrib;
using zyr::ZYRVector;

class MeshData : public Meshes {
 protected:
  // A triangle of positions with the given component count, its vertex i at (i + 1) in every
  // component it has, with normals (0, 0, -1), and room for more attributes after them.
  static void Triangle(cMesh& mesh, uint8_t components, uint8_t attributes = 2) {
    mesh.ClearAttributes();
    mesh.vertexCount = 3;
    mesh.indexCount = 0;
    mesh.MakeAttributes(attributes);
    float* p = mesh.SetFloatAttribute(0, "position", components);
    for (uint32_t i = 0; i < 3u * components; ++i) p[i] = float(i / components + 1);
    float* n = mesh.SetFloatAttribute(1, "normal", 3);
    for (int i = 0; i < 3; ++i) n[3 * i + 2] = -1;
  }
};

TEST_F(MeshData, NewMeshDefaults) {
  const cMesh mesh(nullptr);
  EXPECT_EQ(mesh.flags, 0x70u);
  EXPECT_FLOAT_EQ(mesh.bounds.minX, 1e9f - 0.0001f);
  EXPECT_FLOAT_EQ(mesh.bounds.maxX, -1e9f + 0.0001f);
  EXPECT_EQ(mesh.radius, 0);
  EXPECT_EQ(mesh.primitive, zyr::kPrimitiveTriangleList);
  EXPECT_FALSE(mesh.HasNormals());
}

TEST_F(MeshData, ByteColoursBecomeFloatsScaledOrPlain) {
  for (uint8_t normalize : {1, 0}) {
    SCOPED_TRACE(int(normalize));
    cMesh mesh(nullptr);
    Triangle(mesh, 3);
    cVertexAttrib& colour = mesh.attributes[1];  // the normal made into a byte colour
    colour.type = cVertexAttrib::kUnsignedByte;
    colour.components = 4;
    colour.normalize = normalize;
    colour.SetName("color");
    colour.Allocate(3);
    const uint8_t bytes[12] = {0, 51, 255, 7, 1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(colour.data, bytes, 12);
    mesh.ProcessVertexData();
    ASSERT_EQ(mesh.layout.stride, 28);
    EXPECT_EQ(colour.offset, 12);
    const std::vector<float> stream = Stream(mesh);
    const float scale = normalize ? 255.0f : 1.0f;
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(stream[3 + c], bytes[c] / scale);
    EXPECT_FLOAT_EQ(stream[7 + 3 + 3], bytes[7] / scale);
    EXPECT_FLOAT_EQ(stream[7], 2);  // the second vertex's position follows
  }
}

TEST_F(MeshData, BoundsAreExactAndRadiusIsFromTheOrigin) {
  cMesh mesh(nullptr);
  mesh.CreateBox(2, 4, 6);
  EXPECT_EQ(mesh.bounds.minX, -1);
  EXPECT_EQ(mesh.bounds.maxY, 2);
  EXPECT_EQ(mesh.bounds.maxZ, 3);
  EXPECT_FLOAT_EQ(mesh.radius, std::sqrt(14.0f));
  mesh.TranslateVertices(10, 0, 0, true);
  EXPECT_EQ(mesh.bounds.minX, 9);
  EXPECT_FLOAT_EQ(mesh.radius, std::sqrt(121.0f + 4 + 9));
}

TEST_F(MeshData, CopyOutlivesItsSourceAndInstancesNeverChain) {
  auto source = std::make_unique<cMesh>(nullptr);
  source->CreateBox(1, 1, 1);
  cMesh copy(nullptr, *source, 0);
  auto instance = std::make_unique<cMesh>(nullptr, *source, 1);
  const cMesh second(nullptr, *instance, 1);
  EXPECT_EQ(instance->sourceMesh, source.get());
  EXPECT_EQ(second.sourceMesh, source.get());
  EXPECT_EQ(instance->attributeCount, 0);
  EXPECT_EQ(instance->vertexCount, 0u);
  EXPECT_TRUE(instance->HasNormals());
  EXPECT_TRUE(instance->HasUVs());
  EXPECT_FALSE(instance->HasTangents());
  EXPECT_EQ(instance->radius, source->radius);

  ASSERT_EQ(copy.vertexBufferCount, 1);
  EXPECT_NE(copy.vertexBuffers[0], source->vertexBuffers[0]);
  const std::vector<float> before = Stream(*source);
  instance.reset();
  source.reset();
  EXPECT_EQ(Stream(copy), before);
  copy.ScaleVertices(2, 2, 2, true);  // its own arrays, rebuilt without the source
  EXPECT_EQ(copy.bounds.maxX, 1);
  EXPECT_EQ(renderer->ContentsOf(copy.vertexBuffers[0]).indices.size(), 36u);
}

TEST_F(MeshData, ScalingKeepsOrFlattensNormals) {
  struct Case {
    float x, y, z;
    ZYRVector normal;  // of the +X face afterwards
  };
  for (const Case& c : {Case{2, 2, 2, {1, 0, 0}}, Case{1, 0, 1, {0, 1, 0}}, Case{0, 1, 1, {1, 0, 0}},
                        Case{1, 1, 0, {0, 0, 1}}, Case{2, 1, 1, {1, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    cMesh mesh(nullptr);
    mesh.CreateBox(2, 2, 2);
    mesh.ScaleVertices(c.x, c.y, c.z, true);
    const float* normals = mesh.GetAttribute(cMesh::kNormal)->Floats();
    EXPECT_FLOAT_EQ(normals[4 * 3 + 0], c.normal.x);
    EXPECT_FLOAT_EQ(normals[4 * 3 + 1], c.normal.y);
    EXPECT_FLOAT_EQ(normals[4 * 3 + 2], c.normal.z);
    EXPECT_FLOAT_EQ(mesh.bounds.maxX, c.x);
  }
  // A non-uniform scale turns a slanted normal and renormalises it.
  cMesh mesh(nullptr);
  Triangle(mesh, 3);
  float* n = mesh.GetAttribute(cMesh::kNormal)->Floats();
  n[0] = 0.6f, n[1] = 0, n[2] = 0.8f;
  mesh.ScaleVertices(3, 1, 4, false);
  EXPECT_FLOAT_EQ(n[0], 0.2f / std::sqrt(0.08f));
  EXPECT_FLOAT_EQ(n[2], 0.2f / std::sqrt(0.08f));
}

TEST_F(MeshData, RotationTurnsPositionsAndNormals) {
  cMesh mesh(nullptr);
  mesh.CreateBox(2, 4, 6);
  zyr::ZYRQuaternion q;
  q.MakeFromEulerYXZ(0, 0, 90);
  mesh.RotateVertices(q.w, q.x, q.y, q.z, true);
  EXPECT_NEAR(mesh.bounds.maxX, 2, 1e-5f);  // the height now lies along x
  EXPECT_NEAR(mesh.bounds.maxY, 1, 1e-5f);
  const float* normals = mesh.GetAttribute(cMesh::kNormal)->Floats();
  EXPECT_NEAR(std::fabs(normals[8 * 3 + 0]), 1, 1e-5f);  // the +Y face's normal along x
}

TEST_F(MeshData, BoneBoxesHoldTheVerticesWeightedToTheBone) {
  cMesh mesh(nullptr);
  Triangle(mesh, 3, 3);
  mesh.flags |= cMesh::kSkinned;
  cVertexAttrib& bones = mesh.attributes[1];  // the normal made into bone indices
  bones.type = cVertexAttrib::kUnsignedByte;
  bones.components = 4;
  bones.Allocate(3);
  const uint8_t boneBytes[12] = {0, 1, 0, 0, 1, 3, 0, 0, 2, 2, 2, 2};
  std::memcpy(bones.data, boneBytes, 12);
  mesh.slots[cMesh::kNormal] = -1;
  mesh.slots[cMesh::kBoneIndices] = 1;
  float* weights = mesh.SetFloatAttribute(2, "boneweights", 4);
  const float weightValues[12] = {0.5f, 0.5f, 0, 0, 0.31f, 0.69f, 0, 0, 0.3f, 0.3f, 0.3f, 0.1f};
  std::copy_n(weightValues, 12, weights);

  struct Case {
    uint32_t bone;
    float minX, maxX;  // of the box with an offset of (10, 0, 0)
  };
  // Bone 2 moves no vertex here: its box stays as it was, empty.
  for (const Case& c : {Case{0, 11, 11}, Case{1, 11, 12}, Case{2, 1e9f, -1e9f}}) {
    SCOPED_TRACE(c.bone);
    zyr::BoundingBox box;
    box.MakeEmpty();
    mesh.ExtendBoneBounds(c.bone, ZYRVector(10, 0, 0), zyr::ZYRQuaternion(1, 0, 0, 0), box);
    EXPECT_EQ(box.minX, c.minX);
    EXPECT_EQ(box.maxX, c.maxX);
  }
}

TEST_F(MeshData, ShortPositionsAreReadByTheirComponentCount) {
  for (uint8_t components : {1, 2}) {
    SCOPED_TRACE(int(components));
    cMesh mesh(nullptr);
    Triangle(mesh, components);
    mesh.ProcessVertexData();
    EXPECT_EQ(mesh.bounds.maxX, 3);
    EXPECT_EQ(mesh.bounds.maxZ, 0);
    EXPECT_EQ(mesh.bounds.maxY, components == 2 ? 3 : 0);
    mesh.TranslateVertices(1, 1, 1, true);
    mesh.RotateVertices(0.7071068f, 0, 0.7071068f, 0, true);
    mesh.ScaleVertices(2, 3, 4, true);
    // A quarter turn about y takes x away to z, which the attribute lacks.
    const float* p = mesh.GetAttribute(cMesh::kPosition)->Floats();
    EXPECT_NEAR(p[0], 0, 1e-5f);
    if (components == 2) EXPECT_FLOAT_EQ(p[1], 6);
    mesh.flags |= cMesh::kSkinned;
    zyr::BoundingBox box;
    mesh.ExtendBoneBounds(0, ZYRVector(), zyr::ZYRQuaternion(1, 0, 0, 0), box);
    EXPECT_EQ(mesh.CreateCollisionFaces(nullptr), nullptr);
    EXPECT_EQ(TakeMessages(), Line("Not enough vertex position components to build collision data"));
  }
}

}  // namespace
