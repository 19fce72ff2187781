// The generated shapes with their exact vertices and indices, and the collision faces a mesh
// makes: numbering for lists, triples and strips, the winding kept, the two warnings.
#include <cmath>

#include "mesh_fixture.h"
#include "scene3d/face.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;
using zyr::Face;
using zyr::ZYRVector;

ZYRVector At(const cMesh& mesh, cMesh::Slot slot, uint32_t vertex) {
  const zyr::cVertexAttrib* a = mesh.GetAttribute(slot);
  const float* p = a->Floats() + vertex * a->components;
  return ZYRVector(p[0], p[1], a->components > 2 ? p[2] : 0);
}

float Dot(const ZYRVector& a, const ZYRVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::vector<uint32_t> IndicesOf(const cMesh& mesh) { return {mesh.indices, mesh.indices + mesh.indexCount}; }

// Frees a face list and gives its face numbers from the head.
std::vector<int> Numbers(Face* faces) {
  std::vector<int> ids;
  while (faces) {
    ids.push_back(faces->id);
    Face* next = faces->next;
    delete faces;
    faces = next;
  }
  return ids;
}

class MeshShapes : public Meshes {};

TEST_F(MeshShapes, BoxFacesHaveTheirCornersNormalsAndUVs) {
  cMesh mesh(nullptr);
  mesh.CreateBox(2, 4, 6);
  ASSERT_EQ(mesh.vertexCount, 24u);
  ASSERT_EQ(mesh.indexCount, 36u);
  EXPECT_EQ(mesh.flags & (cMesh::kVisible | cMesh::kCollision), cMesh::kVisible | cMesh::kCollision);
  // The +Y face is the third: vertices 8 to 11.
  const ZYRVector first = At(mesh, cMesh::kPosition, 8);
  EXPECT_EQ(first.x, -1);
  EXPECT_EQ(first.y, 2);
  EXPECT_EQ(first.z, 3);
  const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (uint32_t v = 8; v < 12; ++v) {
    EXPECT_EQ(At(mesh, cMesh::kPosition, v).y, 2);
    EXPECT_EQ(At(mesh, cMesh::kNormal, v).y, 1);
    EXPECT_EQ(At(mesh, cMesh::kUV, v).x, uvs[v - 8][0]);
    EXPECT_EQ(At(mesh, cMesh::kUV, v).y, uvs[v - 8][1]);
  }
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices + 12, mesh.indices + 18), (std::vector<uint32_t>{8, 9, 10, 10, 9, 11}));
  // Every face's triangles face the way of its normal.
  Face* faces = mesh.CreateCollisionFaces(nullptr);
  for (Face* f = faces; f; f = f->next) {
    const ZYRVector n = At(mesh, cMesh::kNormal, mesh.indices[3 * f->id]);
    EXPECT_FLOAT_EQ(Dot(f->normal, n), 1) << f->id;
  }
  Numbers(faces);
}

TEST_F(MeshShapes, SphereCountsRaiseToTheMinimum) {
  cMesh mesh(nullptr);
  mesh.CreateSphere(2, 1, 2);
  EXPECT_EQ(mesh.vertexCount, 12u);
  EXPECT_EQ(mesh.indexCount, 18u);
  EXPECT_EQ(IndicesOf(mesh), (std::vector<uint32_t>{0, 4, 5, 1, 5, 6, 2, 6, 7, 4, 8, 5, 5, 9, 6, 6, 10, 7}));
  mesh.CreateSphere(2, 8, 12);
  EXPECT_EQ(mesh.vertexCount, 13u * 9u);
  EXPECT_EQ(mesh.indexCount, 6u * 12u * 7u);
  for (uint32_t v = 0; v < mesh.vertexCount; ++v) EXPECT_NEAR(At(mesh, cMesh::kPosition, v).GetLength(), 1, 1e-6f);
  EXPECT_FLOAT_EQ(At(mesh, cMesh::kUV, 0).x, 0.5f / 12);  // the poles' u is moved half a column
  EXPECT_FLOAT_EQ(At(mesh, cMesh::kUV, 13).x, 0);
  EXPECT_FLOAT_EQ(At(mesh, cMesh::kPosition, 0).y, 1);
  // Triangles face outward.
  Face* faces = mesh.CreateCollisionFaces(nullptr);
  for (Face* f = faces; f; f = f->next) EXPECT_GT(Dot(f->normal, f->P0) + Dot(f->normal, f->P2), 0) << f->id;
  Numbers(faces);
}

TEST_F(MeshShapes, CapsuleSpansItsHeightAlongItsAxis) {
  struct Case {
    int axis;
    int along;  // 0 x, 1 y, 2 z
  };
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 2}, Case{7, 1}}) {
    SCOPED_TRACE(c.axis);
    cMesh mesh(nullptr);
    mesh.CreateCapsule(1, 11, 16, 3, c.axis);
    EXPECT_EQ(mesh.vertexCount, 17u * 12u);
    const float low[3] = {mesh.bounds.minX, mesh.bounds.minY, mesh.bounds.minZ};
    const float high[3] = {mesh.bounds.maxX, mesh.bounds.maxY, mesh.bounds.maxZ};
    for (int axis = 0; axis < 3; ++axis) {
      // Across the axis the widest ring falls just inside the radius: 11 rows have no equator.
      EXPECT_NEAR(high[axis], axis == c.along ? 1.5f : 0.4975f, axis == c.along ? 1e-5f : 0.0026f);
      EXPECT_NEAR(low[axis], axis == c.along ? -1.5f : -0.4975f, axis == c.along ? 1e-5f : 0.0026f);
    }
    // Each normal is the unit direction from its hemisphere's centre, 1 from the middle.
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
      const ZYRVector p = At(mesh, cMesh::kPosition, v), n = At(mesh, cMesh::kNormal, v);
      EXPECT_NEAR(n.GetLength(), 1, 1e-5f);
      const float* pa = &p.x;
      ZYRVector centre;
      (&centre.x)[c.along] = pa[c.along] > 0 ? 1.0f : -1.0f;
      EXPECT_NEAR(n.x, (p.x - centre.x) * 2, 1e-4f);
      EXPECT_NEAR(n.y, (p.y - centre.y) * 2, 1e-4f);
      EXPECT_NEAR(n.z, (p.z - centre.z) * 2, 1e-4f);
      if (HasFailure()) return;
    }
  }
}

TEST_F(MeshShapes, ConesAndCylindersTurnNormalsInwardForNegativeHeights) {
  for (float height : {2.0f, -2.0f}) {
    SCOPED_TRACE(height);
    cMesh cone(nullptr), cylinder(nullptr);
    cone.CreateCone(height, 1, 2);
    cylinder.CreateCylinder(height, -1, 8);
    ASSERT_EQ(cone.vertexCount, 18u);
    ASSERT_EQ(cylinder.vertexCount, 96u);
    EXPECT_EQ(cylinder.indices, nullptr);
    const float outward = height > 0 ? 1.0f : -1.0f;
    for (uint32_t v = 0; v < cone.vertexCount; ++v) {
      if (v % 6 == 0) continue;  // the apex keeps (0, 1, 0), turned with the rest
      EXPECT_NEAR(At(cone, cMesh::kNormal, v).GetLength(), 1, 1e-6f);
      EXPECT_GT(Dot(At(cone, cMesh::kNormal, v), At(cone, cMesh::kPosition, v)) * outward, 0) << v;
    }
    EXPECT_EQ(At(cone, cMesh::kNormal, 0).y, outward);
    for (uint32_t v = 0; v < cylinder.vertexCount; ++v)
      EXPECT_GT(Dot(At(cylinder, cMesh::kNormal, v), At(cylinder, cMesh::kPosition, v)) * outward, 0) << v;
  }
  cMesh cylinder(nullptr);
  cylinder.CreateCylinder(2, 1, 8);
  // The last segment's side runs u from 7/8 to 1 although its angle is back at 0.
  EXPECT_FLOAT_EQ(At(cylinder, cMesh::kUV, 7 * 12 + 3).x, 7.0f / 8);
  EXPECT_FLOAT_EQ(At(cylinder, cMesh::kUV, 7 * 12 + 5).x, 1);
  EXPECT_FLOAT_EQ(At(cylinder, cMesh::kPosition, 7 * 12 + 5).z, 0.5f);
}

TEST_F(MeshShapes, PlaneHasTwoSidesAndQuadHasOnlyPositions) {
  cMesh plane(nullptr);
  plane.CreatePlane(4, 2);
  ASSERT_EQ(plane.vertexCount, 12u);
  EXPECT_EQ(At(plane, cMesh::kNormal, 0).z, -1);
  EXPECT_EQ(At(plane, cMesh::kNormal, 6).z, 1);
  EXPECT_EQ(At(plane, cMesh::kPosition, 6).x, 2);
  EXPECT_EQ(At(plane, cMesh::kPosition, 11).x, -2);
  EXPECT_EQ(At(plane, cMesh::kUV, 11).y, 1);
  int front = 0, back = 0;
  Face* faces = plane.CreateCollisionFaces(nullptr);
  for (Face* f = faces; f; f = f->next) (f->normal.z < 0 ? front : back)++;
  Numbers(faces);
  EXPECT_EQ(front, 2);
  EXPECT_EQ(back, 2);

  cMesh quad(nullptr);
  quad.CreateQuad();
  EXPECT_EQ(quad.vertexCount, 6u);
  EXPECT_FALSE(quad.HasNormals());
  EXPECT_FALSE(quad.HasUVs());
  EXPECT_EQ(quad.flags & cMesh::kCollision, 0u);
  EXPECT_EQ(quad.layout.stride, 12);
  EXPECT_EQ(Numbers(quad.CreateCollisionFaces(nullptr)), (std::vector<int>{1, 0}));
}

TEST_F(MeshShapes, HeightMapChunkIsOneStrip) {
  // A 4 x 4 map (5 x 5 samples); the chunk takes columns 0..2 and rows 0..2.
  std::vector<uint16_t> heights(25);
  for (int i = 0; i < 25; ++i) heights[i] = uint16_t(i * 1000);
  cMesh mesh(nullptr);
  mesh.CreateHeightMapChunk(heights.data(), 4, 4, 0, 2, 0, 2, 8, 65.535f, 4);
  EXPECT_EQ(TakeMessages(), "");
  ASSERT_EQ(mesh.vertexCount, 9u);
  EXPECT_EQ(mesh.primitive, zyr::kPrimitiveTriangleStrip);
  EXPECT_EQ(IndicesOf(mesh), (std::vector<uint32_t>{0, 3, 1, 4, 2, 5, 5, 3, 3, 6, 4, 7, 5, 8}));
  // Row 1, column 2: x 2 x 2, height sample 7 of 65,535, z back from 4 by a row of 1.
  const ZYRVector p = At(mesh, cMesh::kPosition, 5);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 7);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_FLOAT_EQ(At(mesh, cMesh::kUV, 5).x, 0.5f);
  EXPECT_FLOAT_EQ(At(mesh, cMesh::kUV, 5).y, 0.25f);
  // Its neighbours lie beyond the chunk: heights 8 - 6 across x, 12 - 2 across z.
  ZYRVector n(-2, 2 * 1 / 2.0f + 2 * 2 / 2.0f, 10);
  n.Normalize();
  const ZYRVector normal = At(mesh, cMesh::kNormal, 5);
  EXPECT_NEAR(normal.x, n.x, 1e-6f);
  EXPECT_NEAR(normal.y, n.y, 1e-6f);
  EXPECT_NEAR(normal.z, n.z, 1e-6f);
  // A corner of the map falls back on itself where it has no neighbour.
  const ZYRVector corner = At(mesh, cMesh::kNormal, 0);
  ZYRVector c(-1, (1 + 2) / 2.0f, 5);
  c.Normalize();
  EXPECT_NEAR(corner.x, c.x, 1e-6f);
  EXPECT_NEAR(corner.z, c.z, 1e-6f);

  // A chunk outside the map is refused.
  mesh.CreateHeightMapChunk(heights.data(), 4, 4, 3, 5, 0, 2, 8, 1, 4);
  EXPECT_NE(TakeMessages(), "");
  EXPECT_EQ(mesh.vertexCount, 9u);
}

TEST_F(MeshShapes, CollisionFacesAreNumberedAndKeepTheStripWinding) {
  cMesh box(nullptr);
  box.CreateBox(1, 1, 1);
  Face* tail = nullptr;
  Face* faces = box.CreateCollisionFaces(&tail);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->id, 0);
  EXPECT_EQ(tail->next, nullptr);
  EXPECT_EQ(Numbers(faces), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));

  // A strip 0, 1, 2, 3 over a square: face 2 is (0, 1, 2), face 3 is (1, 3, 2).
  cMesh strip(nullptr);
  strip.ClearAttributes();
  strip.vertexCount = 4;
  strip.MakeAttributes(1);
  const float corners[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
  std::copy_n(corners, 12, strip.SetFloatAttribute(0, "position", 3));
  strip.indexCount = 4;
  strip.indices = new uint32_t[4]{0, 1, 2, 3};
  strip.primitive = zyr::kPrimitiveTriangleStrip;
  faces = strip.CreateCollisionFaces(nullptr);
  ASSERT_NE(faces, nullptr);
  ASSERT_NE(faces->next, nullptr);
  const Face& third = *faces;
  const Face& second = *faces->next;
  EXPECT_EQ(second.id, 2);
  EXPECT_EQ(second.P1.y, 1);  // vertex 1
  EXPECT_EQ(third.id, 3);
  EXPECT_EQ(third.P1.x, 1);  // vertex 3
  EXPECT_EQ(third.P1.y, 1);
  EXPECT_EQ(third.P2.x, 1);  // vertex 2
  EXPECT_EQ(third.P2.y, 0);
  EXPECT_EQ(second.normal.z, third.normal.z);
  Numbers(faces);

  // Triangles with coincident corners or an index past the vertices make no face, silently;
  // without indices the vertices are taken three at a time, a remainder ignored.
  strip.indices[1] = 0;
  strip.indices[3] = 40;
  EXPECT_EQ(strip.CreateCollisionFaces(nullptr), nullptr);
  delete[] strip.indices;
  strip.indices = nullptr;
  EXPECT_EQ(Numbers(strip.CreateCollisionFaces(nullptr)), (std::vector<int>{0}));
  EXPECT_EQ(TakeMessages(), "");

  cMesh empty(nullptr);
  EXPECT_EQ(empty.CreateCollisionFaces(nullptr), nullptr);
  EXPECT_EQ(TakeMessages(), Line("No vertex position attribute found to build collision data"));
}

}  // namespace
