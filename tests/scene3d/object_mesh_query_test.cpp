// Object mesh and query commands: the reports verbatim, mesh numbers from 1, the per-mesh image
// and shader checks, collision per mesh, sizes over all meshes, and texture names.
#include <functional>
#include <string>

#include "object_fixture.h"
#include "scene3d/cmesh.h"

namespace {

using scene3dtest::Objects;
using zyr::cMesh;

// Object 5 is meant not to exist, and the box has a single mesh, so mesh numbers 0, 2 and 3 are
// all out of range. Each command must leave exactly one line, compared in full.
TEST_F(Objects, MeshCommandsReportVerbatim) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  // The number given to the box goes into the expected text, so the table does not depend on which
  // number that is.
  const std::string b = std::to_string(box);
  struct Case {
    // A std::function, because several cases capture the box number, which a plain function
    // pointer could not carry.
    std::function<void()> run;
    std::string message;
  };
  // Commands that return a string do so even when they fail, so those cases hand the result to
  // DeleteString. The wording differs between neighbours and has to be copied exactly: the
  // collision command says "collision mode" for a missing object but "mesh collision" for a bad
  // mesh number.
  const Case cases[] = {
      {[] { zyr::GetObjectNumMeshes(5); }, "Failed to get num meshes for object 5 - object does not exist"},
      {[] { zyr::DeleteString(zyr::GetObjectMeshName(5, 1)); },
       "Failed to get mesh name for object 5 - object does not exist"},
      {[&] { zyr::DeleteString(zyr::GetObjectMeshName(box, 0)); },
       "Failed to get mesh name for object " + b + " mesh 0 - mesh index is out of range"},
      {[] { zyr::DeleteString(zyr::GetObjectMeshPSSource(5, 1)); },
       "Failed to get mesh shader source for object 5 - object does not exist"},
      {[] { zyr::GetObjectMeshSizeMinY(5, 1); }, "Failed to get mesh size min Y for object 5 - object does not exist"},
      {[&] { zyr::GetObjectMeshSizeMaxZ(box, 2); },
       "Failed to get mesh size max Z for object " + b + " mesh 2 - mesh index is out of range"},
      {[&] { zyr::SetObjectMeshVisible(box, 2, 1); },
       "Failed to set mesh visibility for object " + b + " mesh 2 - mesh index is out of range"},
      {[] { zyr::SetObjectMeshCollisionMode(5, 1, 1); },
       "Failed to set collision mode for object 5 - object does not exist"},
      {[&] { zyr::SetObjectMeshCollisionMode(box, 0, 1); },
       "Failed to set mesh collision for object " + b + " mesh 0 - mesh index is out of range"},
      {[&] { zyr::SetObjectMeshLightMap(box, 1, 0); },
       "Failed to set mesh lightmap for object " + b + " - image 0 does not exist"},
      {[&] { zyr::SetObjectMeshNormalMap(box, 1, 99); },
       "Failed to set mesh normal map for object " + b + " - image 99 does not exist"},
      {[&] { zyr::SetObjectMeshNormalMap(box, 3, 99); },  // the mesh before the image
       "Failed to set mesh normal map for object " + b + " mesh 3 - mesh index is out of range"},
      {[] { zyr::SetObjectMeshUVScale(5, 1, 0, 1, 1); },
       "Failed to set mesh UV scale for object 5 - object does not exist"},
      {[&] { zyr::SetObjectMeshShader(box, 1, 42); },
       "Failed to set mesh shader for object " + b + " - shader 42 does not exist"},
      {[] { zyr::GetObjectNumTextures(5); }, "Failed to get num textures for object 5 - object does not exist"},
      {[&] { zyr::DeleteString(zyr::GetObjectTextureName(box, 1)); },
       "Failed to get mesh texture for object " + b + " texture 1 - texture index is out of range"},
      {[] { zyr::GetObjectSizeMaxX(5); }, "Failed to get object size max X - object 5 does not exist"},
      {[] { zyr::GetObjectSizeMinZ(5); }, "Failed to get object size min Z - object 5 does not exist"},
      {[] { zyr::DeleteString(zyr::GetObjectName(5)); }, "Failed to get object name for object 5 - object does not exist"},
      {[] { zyr::GetObjectInScreen(5); }, "Failed to GetObjectInScreen for object 5 - object does not exist"},
      {[] { zyr::GetObjectHeightMapHeight(5, 0, 0); },
       "Failed to get height map height for object 5 - object does not exist"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeMessages(), Line(c.message));
  }
}

// Commands count meshes from 1 while GetMesh counts from 0, so mesh 1 in the calls and GetMesh(0)
// are the same mesh. The pointer is fetched once and used throughout, as these settings change the
// mesh in place.
TEST_F(Objects, MeshSettingsReachTheirMesh) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  const uint32_t image = zyr::CreateImageColor(0, 255, 0, 255);
  cMesh* mesh = zyr::GetObjectPtr(box)->GetMesh(0);
  zyr::SetObjectMeshLightMap(box, 1, image);
  EXPECT_TRUE(mesh->flags & cMesh::kLightMap);
  zyr::SetObjectMeshImage(box, 1, 0, 1);  // no image: stage cleared silently, flag gone
  EXPECT_EQ(mesh->GetImage(1), nullptr);
  EXPECT_FALSE(mesh->flags & cMesh::kLightMap);
  // Stage 16 has to pass without a report, which the empty message check at the end covers.
  zyr::SetObjectMeshUVScale(box, 1, 16, 2, 2);
  zyr::SetObjectMeshVisible(box, 1, 0);
  zyr::SetObjectMeshCastShadow(box, 1, 0);
  // The test is false only when both bits are clear, so one line checks the two commands above.
  EXPECT_FALSE(mesh->flags & (cMesh::kVisible | cMesh::kCastsShadows));
  // Shader 0 takes the chosen shader away without a report, whereas an unknown number such as 42
  // is reported.
  zyr::SetObjectMeshShader(box, 1, 0);
  EXPECT_EQ(mesh->GetBaseShader(), nullptr);
  EXPECT_EQ(TakeMessages(), "");
  // The stage that held the image was emptied above, so the mesh no longer refers to it here.
  zyr::DeleteImage(image);
}

// The box has one mesh, so switching that mesh off leaves no faces to collide with and the tree
// goes away; switching it on builds a tree again.
TEST_F(Objects, CollisionOffOnEveryMeshLeavesNoCollisionData) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  // Makes sure there is a tree to lose, since otherwise the null check below would prove nothing.
  ASSERT_NE(zyr::GetObjectPtr(box)->collisionTree, nullptr);
  zyr::SetObjectMeshCollisionMode(box, 1, 0);
  EXPECT_EQ(zyr::GetObjectPtr(box)->collisionTree, nullptr);
  zyr::SetObjectMeshCollisionMode(box, 1, 1);
  EXPECT_NE(zyr::GetObjectPtr(box)->collisionTree, nullptr);
  EXPECT_EQ(TakeMessages(), "");
}

TEST_F(Objects, SizesCoverAllMeshesBeforeScale) {
  const uint32_t a = zyr::CreateObjectBox(2, 2, 2);  // X -1..1
  const uint32_t b = zyr::CreateObjectBox(3, 2, 2);
  // A box 3 wide spans -1.5 to 1.5, and moving it by 3.5 gives 2 to 5, clear of the first box.
  zyr::GetObjectPtr(b)->GetMesh(0)->TranslateVertices(3.5f, 0, 0, true);  // X 2..5
  // The mesh travels through a memblock and becomes mesh 2 of the first object. The memblock is
  // deleted before any size is read, so the added mesh must not depend on it.
  const uint32_t memblock = zyr::CreateMemblockFromObjectMesh(b, 1);
  zyr::AddObjectMeshFromMemblock(a, memblock);
  zyr::DeleteMemblock(memblock);
  zyr::SetObjectScale(a, 2, 2, 2);
  // The largest X comes from the added mesh and the smallest from the object's own box. With the
  // scale of 2 applied they would be 10 and -2.
  EXPECT_NEAR(zyr::GetObjectSizeMaxX(a), 5, 1e-3);
  EXPECT_NEAR(zyr::GetObjectSizeMinX(a), -1, 1e-3);
  EXPECT_NEAR(zyr::GetObjectMeshSizeMinX(a, 2), 2, 1e-3);
  EXPECT_EQ(zyr::GetObjectExists(0), 0);
  // An object without a height map gives 0 silently; a missing object is what gets reported.
  EXPECT_EQ(zyr::GetObjectHeightMapHeight(a, 0, 0), 0);
  char* name = zyr::GetObjectName(a);
  EXPECT_STREQ(name, "");
  zyr::DeleteString(name);
  EXPECT_EQ(TakeMessages(), "");
}

// No shader was set on the box, so the sources are those of the shader picked for it. Both strings
// belong to the caller and are released with DeleteString.
TEST_F(Objects, MeshShaderSourceIsTheChosenShaders) {
  const uint32_t box = zyr::CreateObjectBox(1, 1, 1);
  char* vs = zyr::GetObjectMeshVSSource(box, 1);
  char* ps = zyr::GetObjectMeshPSSource(box, 1);
  EXPECT_NE(std::string(vs), "");
  EXPECT_NE(std::string(ps), std::string(vs));
  zyr::DeleteString(vs);
  zyr::DeleteString(ps);
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
