// 3D objects drawn by OpenGL 2 under X (xvfb-run) and read back from the screen.
#include "red_box_scene.h"

namespace {

TEST(ObjectsOnOpenGL, ARedBoxInFrontOfTheCameraShowsAtTheCentre) {
#ifndef ZYR_MESH_DRAWING
  GTEST_SKIP() << "needs the current camera (cCamera, camera 1) and cMesh::Draw";
#endif
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  const std::vector<uint8_t> screen = scene3dtest::DrawRedBox(2);
  ASSERT_FALSE(screen.empty());
  const uint8_t* centre = scene3dtest::Pixel(screen, 100, 100);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  const uint8_t* corner = scene3dtest::Pixel(screen, 2, 2);
  EXPECT_EQ(corner[0], 0);
}

}  // namespace
