// The 3D object's data model: new objects, copies and instances and their lifetime, bounds,
// collision data and named constants.
#include <gtest/gtest.h>

#include <memory>

#include "object_fixture.h"
#include "scene3d/cmesh.h"
#include "scene3d/collisiontree.h"
#include "shaderconstants.h"

namespace {

using scene3dtest::Objects;
using zyr::cMesh;
using zyr::cObject3D;

TEST_F(Objects, NewObjectsDrawNothingAndHaveTheDefaultFlags) {
  cObject3D object;
  EXPECT_EQ(object.flags, 0x2u | 0x40 | 0x800 | 0x2000 | 0x10000 | 0x20000 | 0x400000);
  EXPECT_EQ(object.GetNumMeshes(), 0u);
  EXPECT_EQ(object.GetMesh(0), nullptr);
  EXPECT_EQ(object.renderState.flags, 0x61600u);
  EXPECT_EQ(object.blendPair, 0x10);
  EXPECT_EQ(object.diffuseConstant->GetKeyIndex(), uint32_t(zyr::kUniformMeshDiffuse));
  EXPECT_EQ(object.GetShaderConstants().GetCount(), 4u);  // world, normal, diffuse, emissive
  object.CreateBox(1, 1, 1);
  EXPECT_EQ(object.GetMesh(1), nullptr);
  EXPECT_NE(object.collisionTree, nullptr);
}

TEST_F(Objects, BoundsCoverEveryMesh) {
  cObject3D object;
  EXPECT_EQ(object.GetSizeMaxX(), 0);
  EXPECT_EQ(object.GetSizeMinX(), 0);
  cMesh* first = new cMesh(&object);
  cMesh* second = new cMesh(&object);
  first->bounds.Set(-1, 0, 0, 1, 1, 1);
  second->bounds.Set(0, 0, 0, 3, 1, 1);
  object.AddMesh(first, false);
  object.AddMesh(second, false);
  EXPECT_EQ(object.GetSizeMaxX(), 3);
  EXPECT_EQ(object.GetSizeMinX(), -1);
}

TEST_F(Objects, CopiesOwnTheirDataAndInstancesShareTheSources) {
  cObject3D source;
  source.CreateBox(2, 2, 2);
  source.SetNodePosition(1, 2, 3);
  source.SetColorRed(0);
  cObject3D copy(&source, 0), instance(&source, 1);
  EXPECT_EQ(copy.GetLocalPosition().z, 3);
  EXPECT_EQ(copy.color[0], 0);
  EXPECT_EQ(copy.GetMesh(0)->sourceMesh, nullptr);
  EXPECT_NE(copy.collisionTree, nullptr);
  EXPECT_EQ(instance.GetMesh(0)->sourceMesh, source.GetMesh(0));
  EXPECT_EQ(instance.collisionTree, nullptr);
  EXPECT_EQ(instance.instanceSource, &source);
  EXPECT_EQ(copy.flags & 0x660000u, 0x660000u);

  // An additive copy keeps the black fog colours that its mode needs.
  source.SetTransparency(2);
  cObject3D additive(&source, 0);
  EXPECT_EQ(additive.transparency, 2);
  ASSERT_NE(additive.fogColor1, nullptr);
  EXPECT_NE(additive.fogColor1, source.fogColor1);
  EXPECT_EQ(additive.GetShaderConstants().GetCount(), 6u);
}

// The source goes first: its instances lose their link and take their own vertex data, so a
// later draw or cast reads nothing freed (the sanitizer pass watches this).
TEST_F(Objects, ASourceDeletedBeforeItsInstancesLeavesThemWhole) {
  auto source = std::make_unique<cObject3D>();
  source->CreateBox(1, 2, 3);
  cObject3D instance(source.get(), 1);
  cObject3D secondHand(&instance, 1);  // an instance of an instance draws the first source's data
  const uint32_t vertices = source->GetMesh(0)->vertexCount;
  source.reset();
  for (cObject3D* o : {&instance, &secondHand}) {
    const cMesh& mesh = *o->GetMesh(0);
    EXPECT_EQ(mesh.sourceMesh, nullptr);
    EXPECT_EQ(mesh.vertexCount, vertices);
    EXPECT_TRUE(mesh.HasNormals());
    EXPECT_NEAR(mesh.bounds.maxZ, 1.5f, 1e-3);
  }
  EXPECT_EQ(instance.instanceSource, nullptr);
  EXPECT_EQ(secondHand.instanceSource, nullptr);  // it shared the first source's data too
  instance.Draw();
  secondHand.SetCollisionMode(1);
}

TEST_F(Objects, CollisionOnAnInstanceBuildsTheSourcesTreeAndKeepsItsFlag) {
  cObject3D source;
  source.SetCollisionMode(0);
  source.CreateSphere(1, 8, 8);
  EXPECT_EQ(source.collisionTree, nullptr);
  cObject3D instance(&source, 1);
  instance.SetCollisionMode(1);
  ASSERT_NE(source.collisionTree, nullptr);
  EXPECT_EQ(source.collisionTree->maxFacesPerLeaf, 8);
  EXPECT_EQ(source.flags & cObject3D::kCollision, 0u);
  EXPECT_NE(instance.flags & cObject3D::kCollision, 0u);
  EXPECT_EQ(instance.collisionTree, nullptr);
}

TEST_F(Objects, SkinnedMeshesGiveNoCollisionFaces) {
  cObject3D object;
  cMesh* mesh = new cMesh(&object);
  mesh->CreateBox(1, 1, 1);
  mesh->flags |= cMesh::kSkinned;
  object.SetMeshes(1, &mesh);
  EXPECT_EQ(object.collisionTree, nullptr);
}

TEST_F(Objects, NamedConstants) {
  cObject3D object;
  object.GetShaderConstants();
  object.SetShaderConstantArrayByName("lights", 9, 4, 1, 2, 3, 4);
  EXPECT_TRUE(object.flags & cObject3D::kDrawListStale);
  auto* lights = static_cast<zyr::ZYRShaderConstantArray*>(object.GetNamedShaderConstant("lights"));
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->GetElementCount(), 10);
  EXPECT_EQ(lights->GetType(), zyr::ZYRShaderConstantValue::kTypeVec4);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(lights->GetValues()[i], 0) << i;
  EXPECT_EQ(lights->GetValues()[39], 4);
  EXPECT_EQ(object.GetShaderConstants().GetCount(), 5u);

  // A component count other than the array's element type would spill into the neighbours.
  const uint32_t counter = lights->GetChangeCounter();
  object.SetShaderConstantArrayByName("lights", 0, 1, 7, 7, 7, 7);
  object.SetShaderConstantArrayByName("lights", 0, 5, 7, 7, 7, 7);
  object.SetShaderConstantArrayByName("lights", 65535, 4, 7, 7, 7, 7);
  EXPECT_EQ(lights->GetChangeCounter(), counter);
  EXPECT_EQ(lights->GetValues()[0], 0);
  EXPECT_EQ(lights->GetElementCount(), 10);

  object.SetShaderConstantByName("lights", 1, 1, 1, 1);  // an array keeps its values
  EXPECT_EQ(lights->GetValues()[0], 0);
  object.SetShaderConstantByName("tint", 1, 0, 0, 1);
  EXPECT_EQ(object.GetShaderConstants().GetCount(), 6u);
  object.SetShaderConstantDefault("tint");
  object.SetShaderConstantDefault("tint");
  EXPECT_EQ(object.GetNamedShaderConstant("tint"), nullptr);
  EXPECT_EQ(object.GetShaderConstants().GetCount(), 5u);
}

}  // namespace
