// Object shapes and height maps: smoothing, the split into meshes, the files and the height query.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "object_fixture.h"
#include "scene3d/cmesh.h"
#include "scene3d/collisiontree.h"

namespace {

using scene3dtest::Objects;
using zyr::cObject3D;

// Copies the whole map in storage order, row after row, so a test can compare it with a list. The
// object must already have a height map.
std::vector<uint16_t> Samples(const cObject3D& o) {
  return std::vector<uint16_t>(o.heightMap, o.heightMap + o.heightMapColumns * o.heightMapRows);
}

// Builds the content of a float height file: four filler bytes, then the values in the machine's
// own byte order.
std::string FloatBytes(std::vector<float> values) {
  std::string bytes(4, 'x');  // the skipped leading word
  bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
  return bytes;
}

// Each pass weighs a sample 1/2 and its neighbours 1/4. The row pass turns the middle row into
// 100, 200, 100, and the column pass spreads that to 50, 100, 50 with 25, 50, 25 above and below.
TEST_F(Objects, SmoothingFiltersRowsThenColumns) {
  const uint16_t peak[9] = {0, 0, 0, 0, 400, 0, 0, 0, 0};
  cObject3D object;
  object.BuildHeightMap(peak, 3, 3, 10, 10, 10, 1, 1);
  EXPECT_EQ(Samples(object), (std::vector<uint16_t>{25, 50, 25, 50, 100, 50, 25, 50, 25}));
  object.BuildHeightMap(peak, 3, 3, 10, 10, 10, 0, 1);
  EXPECT_EQ(object.heightMap[4], 400);
}

TEST_F(Objects, TheSplitCutsTheGridIntoBlocks) {
  struct Case {
    int columns, rows, split;
    uint32_t meshes;
  };
  // A split of n gives n by n meshes at most. Three samples make only two cells a side, so a split
  // of 4 still gives 4 meshes, and a split of 0 counts as 1. A single row or column has no cells
  // and therefore no mesh.
  const Case cases[] = {{3, 3, 0, 1}, {3, 3, 1, 1}, {3, 3, 4, 4}, {3, 1, 1, 0}, {1, 3, 2, 0}, {9, 9, 3, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " split " << c.split);
    std::vector<uint16_t> samples(size_t(c.columns * c.rows), 1000);
    cObject3D object;
    object.BuildHeightMap(samples.data(), c.columns, c.rows, 8, 2, 8, 0, c.split);
    ASSERT_EQ(object.GetNumMeshes(), c.meshes);
    EXPECT_EQ(object.flags & cObject3D::kCollision, 0u);
    EXPECT_EQ(object.collisionTree, nullptr);
    // Neighbouring blocks share their borders; together they cover the grid.
    float maxX = 0, maxZ = 0;
    // The far edges must come out at the full size of 8 for each split. Eight cells do not divide
    // evenly by 3, so a block that lost its last cells would show up as a smaller maximum.
    for (uint32_t m = 0; m < object.GetNumMeshes(); ++m) {
      maxX = std::max(maxX, object.GetMesh(m)->bounds.maxX);
      maxZ = std::max(maxZ, object.GetMesh(m)->bounds.maxZ);
    }
    if (c.meshes) {
      EXPECT_NEAR(maxX, 8, 1e-3);
      EXPECT_NEAR(maxZ, 8, 1e-3);
    }
  }
  cObject3D terrain;
  std::vector<uint16_t> samples(16, 0);
  terrain.BuildHeightMap(samples.data(), 4, 4, 3, 1, 3, 0, 1);
  // Terrain starts without collision, as checked above, so the tree exists only after this call.
  terrain.SetCollisionMode(1);
  ASSERT_NE(terrain.collisionTree, nullptr);
  EXPECT_EQ(terrain.collisionTree->maxFacesPerLeaf, 50);
}

// Three samples over a size of 2 lie 1 apart, and 65535 stands for the full height of 10. Rows run
// from the far side to z = 0, so (2, 0) meets the last sample.
TEST_F(Objects, HeightQuery) {
  const uint16_t samples[9] = {0, 0, 0, 0, 6553, 0, 0, 0, 65535};
  cObject3D object;
  object.BuildHeightMap(samples, 3, 3, 2, 10, 2, 0, 1);
  // The object's Y is added to heights on the map: 6553 gives about 1 + 5 = 6. Outside the map the
  // answer is plain 0, without the 5.
  object.SetNodePosition(0, 5, 0);
  struct Case {
    float x, z, height;
  };
  const Case cases[] = {
      {1, 1, 6553 * 10.0f / 65535 + 5},    // a grid point
      {2, 0, 10 + 5},                      // the last column of the last row (z = 0)
      {0.5f, 1, 6553 * 5.0f / 65535 + 5},  // half way along a row
      {-0.0001f, 1, 0},                    // just outside
      {1, 2.5f, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(object.GetHeightMapHeight(c.x, c.z), c.height, 1e-4) << c.x << ", " << c.z;

  cObject3D flat;
  EXPECT_EQ(flat.GetHeightMapHeight(0, 0), 0);
  object.RotateLocalX(30);  // tilted: one warning for the whole run
  object.GetHeightMapHeight(1, 1);
  object.GetHeightMapHeight(1, 1);
  EXPECT_EQ(TakeMessages(), Line("Using GetHeightMapHeight on an object that has rotation in the X and Z directions "
                                 "will not produce meaningful results"));
}

TEST_F(Objects, RawAndFloatHeightFiles) {
  cObject3D object;
  // Float file: the first stored row is the map's last; a sample is the float times 17.
  object.CreateFromRawHeightMap(RawFile("h.dat", FloatBytes({1, 2, 3, 4})).c_str(), 4, 1, 4, 0, 1, 2, 2);
  // The stored rows are {1, 2} and {3, 4}; with their order reversed and each value times 17 the
  // map starts with 51, 68.
  EXPECT_EQ(Samples(object), (std::vector<uint16_t>{51, 68, 17, 34}));
  // Sample file, little-endian.
  EXPECT_TRUE(object.CreateFromRawHeightMap(
      RawFile("h.raw", std::string("\x01\x02\xff\xff\x07\x00\x00\x01", 8)).c_str(), 4, 1, 4, 0, 1, 2, 2));
  // This format keeps the rows in file order. The string above is given its length of 8 because
  // its data contains zero bytes.
  EXPECT_EQ(Samples(object), (std::vector<uint16_t>{0x0201, 0xFFFF, 7, 0x100}));
  EXPECT_EQ(object.GetNumMeshes(), 1u);
  EXPECT_EQ(TakeMessages(), "");

  // The last pair multiplies to 2^32, which does not fit in 32 bits. All three sizes are refused
  // with a message, and the map from before stays, still 2 columns wide.
  for (auto [columns, rows] : {std::pair{0, 2}, std::pair{2, -1}, std::pair{0x10000, 0x10000}}) {
    object.CreateFromRawHeightMap(RawFile("h.raw", "").c_str(), 4, 1, 4, 0, 1, columns, rows);
    EXPECT_NE(TakeMessages(), "");
    EXPECT_EQ(object.heightMapColumns, 2);
  }
  object.CreateFromRawHeightMap("raw:/nonexistent/h.raw", 4, 1, 4, 0, 1, 2, 2);
  EXPECT_NE(TakeMessages().find("Failed to open .raw HeightMap data raw:/nonexistent/h.raw, file does not exist"),
            std::string::npos);
  EXPECT_EQ(object.GetNumMeshes(), 1u);
}

TEST_F(Objects, AMissingHeightImageGivesFlatTerrain) {
  cObject3D object;
  // The size sets the grid when there is no image, and the width of 4.7 is cut down to 4 columns.
  object.CreateFromHeightMap("raw:/nonexistent/terrain.png", 4.7f, 2, 3, 0, 1);
  TakeMessages();
  EXPECT_EQ(object.heightMapColumns, 4);
  EXPECT_EQ(object.heightMapRows, 2);
  EXPECT_EQ(Samples(object), std::vector<uint16_t>(8, 0));
  EXPECT_EQ(object.GetNumMeshes(), 1u);
}

TEST_F(Objects, ShapesAndTheQuad) {
  cObject3D object;
  object.CreateCapsule(1, 3, 1);
  EXPECT_EQ(object.GetNumMeshes(), 1u);
  EXPECT_NEAR(object.GetSizeMaxY(), 1.5f, 1e-3);
  EXPECT_NE(object.collisionTree, nullptr);
  // The plus turns each lambda into a function pointer, giving the list one element type. All
  // shapes are built on the same object, so a mesh count of 1 shows that each build replaces the
  // one before.
  for (auto build : {+[](cObject3D& o) { o.CreateCone(2, 1, 8); }, +[](cObject3D& o) { o.CreateCylinder(2, 1, 8); },
                     +[](cObject3D& o) { o.CreatePlane(2, 1); }, +[](cObject3D& o) { o.CreateSphere(1, 6, 6); }}) {
    build(object);
    EXPECT_EQ(object.GetNumMeshes(), 1u);
    EXPECT_NE(object.collisionTree, nullptr);
  }

  const zyr::CollisionTree* kept = object.collisionTree;
  object.CreateQuad();
  EXPECT_EQ(object.GetNumMeshes(), 1u);
  EXPECT_EQ(object.flags & (cObject3D::kLighting | cObject3D::kCollision | cObject3D::kFog |
                            cObject3D::kReceivesShadows),
            0u);
  EXPECT_EQ(object.flags & (cObject3D::kQuad | cObject3D::kNoScreenCulling), 0x600u);
  // Removing 0xC0600 from 0x61600 leaves 0x21000, and adding 0x107000 gives 0x127000.
  EXPECT_EQ(object.renderState.flags, (0x61600u & ~0xC0600u) | 0x107000u);
  EXPECT_EQ(object.collisionTree, kept);  // not rebuilt; with collision off no cast sees it
}

}  // namespace
