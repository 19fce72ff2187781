// 3D objects drawn by Vulkan (lavapipe, ZYR_VULKAN_ALLOW_CPU=1) and by OpenGL 2: the red box in
// front of the camera reads back red at the centre, and the two screens agree.
#include <cstdlib>

#include "../scene3d_gl/red_box_scene.h"

namespace {

TEST(ObjectsOnVulkan, ARedBoxReadsBackRedAndAgreesWithOpenGL) {
#ifndef ZYR_MESH_DRAWING
  GTEST_SKIP() << "needs the current camera (cCamera, camera 1) and cMesh::Draw";
#endif
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  setenv("ZYR_VULKAN_ALLOW_CPU", "1", 1);
  const std::vector<uint8_t> vulkan = scene3dtest::DrawRedBox(1);
  ASSERT_FALSE(vulkan.empty());
  const uint8_t* centre = scene3dtest::Pixel(vulkan, 100, 100);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  const std::vector<uint8_t> opengl = scene3dtest::DrawRedBox(2);
  ASSERT_EQ(opengl.size(), vulkan.size());
  int differing = 0;
  for (size_t i = 0; i < vulkan.size(); i += 4)
    for (int c = 0; c < 3; ++c) differing += std::abs(int(vulkan[i + c]) - int(opengl[i + c])) > 2;
  EXPECT_LE(differing, 2 * scene3dtest::kScreen);  // rasterisation may differ along the edges
}

}  // namespace
