// Shape files: box, compound and mesh shapes saved and loaded onto another body, physics sizes
// across scales, the ".bcs" name in the current folder, refused paths and files without shapes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/filepaths.h"
#include "physics3d_fixture.h"
#include "support/temp_folder.h"

namespace physics3dtest {
namespace {

// The engine's read and write folders in a temporary place for each test.
class ShapeFiles : public Physics {
 protected:
  ShapeFiles() {
    zyr::ChangePathState([&](zyr::PathState& state) {
      saved[0] = state.readFolder.GetStr();
      saved[1] = state.writeFolder.GetStr();
      saved[2] = state.currentFolder.GetStr();
      state.readFolder.SetStr((folders.ReadFolder().string() + "/").c_str());
      state.writeFolder.SetStr((folders.DataHome().string() + "/").c_str());
      state.currentFolder.SetStr("");
    });
  }
  ~ShapeFiles() override {
    zyr::ChangePathState([&](zyr::PathState& state) {
      state.readFolder.SetStr(saved[0].c_str());
      state.writeFolder.SetStr(saved[1].c_str());
      state.currentFolder.SetStr(saved[2].c_str());
    });
  }

  zyrtest::TempReadWriteFolders folders;
  std::string saved[3];
};

TEST_F(ShapeFiles, ShapesComeBackOnAnotherBodyInTheCurrentFolder) {
  zyr::Create3DPhysicsWorld();
  zyr::SetFolder("media");
  const uint32_t crate = BoxWithBody(20, 40, 60, zyr::Create3DPhysicsDynamicBody);
  const uint32_t other = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsDynamicBody, 100);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "crate"), 1);
  EXPECT_EQ(zyr::GetFileExists("crate.bcs"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "crate"), 0);
  EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: File Path Not Valid"));
  EXPECT_EQ(zyr::LoadObjectShape(other, "crate.bcs"), 1);
  ASSERT_EQ(Shape(other)->getShapeType(), BOX_SHAPE_PROXYTYPE);
  EXPECT_NEAR((static_cast<btBoxShape*>(Shape(other))->getHalfExtentsWithMargin() - btVector3(0.25f, 0.5f, 0.75f))
                  .length(), 0, 1e-6);
  // A compound keeps its children; a mesh comes back as a mesh.
  zyr::SetObjectShapeCompound(crate);
  const uint32_t at = zyr::CreateVector3(0, 20, 0), turn = zyr::CreateVector3(), size = zyr::CreateVector3(8, 8, 8);
  zyr::AddObjectShapeBox(crate, at, turn, size);
  zyr::AddObjectShapeSphere(crate, at, 10);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "compound"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "compound.bcs"), 1);
  ASSERT_EQ(Shape(other)->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
  EXPECT_EQ(static_cast<btCompoundShape*>(Shape(other))->getNumChildShapes(), 2);
  zyr::SetObjectShapeConvexHull(crate);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "hull"), 1);
  EXPECT_EQ(zyr::LoadObjectShape(other, "hull.bcs"), 1);
  EXPECT_EQ(Shape(other)->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
  zyr::SetObjectShapeStaticPolygon(crate);
  EXPECT_EQ(zyr::SaveObjectShape(crate, "mesh"), 1);
  const uint32_t floor = BoxWithBody(10, 10, 10, zyr::Create3DPhysicsKinematicBody, -300);
  EXPECT_EQ(zyr::LoadObjectShape(floor, "mesh.bcs"), 1);
  ASSERT_EQ(Shape(floor)->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
  btVector3 low, high;
  Shape(floor)->getAabb(btTransform::getIdentity(), low, high);
  EXPECT_NEAR((high - btVector3(0.25f, 0.5f, 0.75f)).length(), 0, 0.1);
  StepFixed(10);
  EXPECT_EQ(TakeMessages(), "");
  zyr::SetFolder("");
}

TEST_F(ShapeFiles, PhysicsSizeIsKeptAcrossScales) {
  zyr::Create3DPhysicsWorld(40);
  const uint32_t obj = BoxWithBody(40, 40, 40, zyr::Create3DPhysicsDynamicBody);
  ASSERT_EQ(zyr::SaveObjectShape(obj, "scaled"), 1);
  zyr::Delete3DPhysicsWorld();
  zyr::Create3DPhysicsWorld(10);
  zyr::Create3DPhysicsDynamicBody(obj);
  ASSERT_EQ(zyr::LoadObjectShape(obj, "scaled.bcs"), 1);
  EXPECT_NEAR(static_cast<btBoxShape*>(Shape(obj))->getHalfExtentsWithMargin().x(), 0.5f, 1e-6);
}

TEST_F(ShapeFiles, RefusedPathsAndFilesWithoutAShape) {
  zyr::Create3DPhysicsWorld();
  const uint32_t obj = BoxWithBody(20, 20, 20, zyr::Create3DPhysicsDynamicBody);
  btCollisionShape* shape = Shape(obj);
  for (const char* name : {"../x", "raw:/tmp/x", "c:x"}) {
    EXPECT_EQ(zyr::SaveObjectShape(obj, name), 0) << name;
    EXPECT_EQ(TakeMessages(), Line("SaveObjectShape: Error: Unable to open file to write")) << name;
    EXPECT_EQ(zyr::LoadObjectShape(obj, name), 0) << name;
    EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: File Path Not Valid")) << name;
  }
  const uint32_t file = zyr::OpenToWrite("junk.bcs");
  zyr::WriteString(file, "BULLETf-v324 but nothing more");
  zyr::CloseFile(file);
  EXPECT_EQ(zyr::LoadObjectShape(obj, "junk.bcs"), 0);
  EXPECT_EQ(Shape(obj), shape);
  TakeMessages();
  // A damaged type description (the last chunk before the end marker) is refused before
  // Bullet's loader, which would crash on it.
  ASSERT_EQ(zyr::SaveObjectShape(obj, "damaged"), 1);
  const std::filesystem::path path = folders.DataHome() / "damaged.bcs";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t dna = bytes.find("DNA1");
  ASSERT_NE(dna, std::string::npos);
  bytes[dna + 24 + 12] ^= 0x7f;  // a byte of the name count
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(zyr::LoadObjectShape(obj, "damaged.bcs"), 0);
  EXPECT_EQ(TakeMessages(), Line("LoadObjectShape: ERROR: Unable To Load File "));
  EXPECT_EQ(Shape(obj), shape);
}

}  // namespace
}  // namespace physics3dtest
