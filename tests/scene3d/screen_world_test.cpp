// Screen and world conversions: no camera, the screen centre, the view's edges, round trips of
// projected points, orthographic depth, and the two y flips cancelling on both renderers.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/display.h"
#include "scene_fixture.h"

namespace {

using scene3dtest::Scene;

struct Screen {
  float x, y;
};

Screen ToScreen(float x, float y, float z) { return {zyr::GetScreenXFrom3D(x, y, z), zyr::GetScreenYFrom3D(x, y, z)}; }

zyr::ZYRVector FromScreen(Screen s) {
  return {zyr::Get3DVectorXFromScreen(s.x, s.y), zyr::Get3DVectorYFromScreen(s.x, s.y),
          zyr::Get3DVectorZFromScreen(s.x, s.y)};
}

float W() { return float(zyr::GetDisplayState().virtualWidth); }
float H() { return float(zyr::GetDisplayState().virtualHeight); }

TEST_F(Scene, ConversionsWithoutACameraGiveZero) {
  zyr::DeleteAllCameras();
  EXPECT_EQ(zyr::GetScreenXFrom3D(1, 2, 3), 0);
  EXPECT_EQ(zyr::GetScreenYFrom3D(1, 2, 3), 0);
  EXPECT_EQ(zyr::Get3DVectorXFromScreen(1, 2), 0);
  EXPECT_EQ(zyr::Get3DVectorYFromScreen(1, 2), 0);
  EXPECT_EQ(zyr::Get3DVectorZFromScreen(1, 2), 0);
}

TEST_F(Scene, CentreAndEdgesOfAnUnturnedCamera) {
  zyr::SetCameraPosition(1, 3, 4, 5);
  zyr::SetCameraRotation(1, 0, 0, 0);
  const zyr::ZYRVector centre = FromScreen({W() / 2, H() / 2});
  EXPECT_NEAR(centre.x, 0, 1e-6);
  EXPECT_NEAR(centre.y, 0, 1e-6);
  EXPECT_NEAR(centre.z, 1, 1e-6);
  EXPECT_NEAR(zyr::GetScreenXFrom3D(3, 4, 6), W() / 2, 1e-4);  // the forward point
  EXPECT_NEAR(zyr::GetScreenYFrom3D(3, 4, 6), H() / 2, 1e-4);
  // The left edge of the view (field of view 70 across) at depth 10.
  const float halfWidth = std::tan(35.0f * 3.14159265f / 180) * 10;
  EXPECT_NEAR(zyr::GetScreenXFrom3D(3 - halfWidth, 4, 15), -zyr::GetDisplayState().borderVirtualX, 1e-3);
  // Above the centre is higher on the screen, which runs down.
  EXPECT_LT(zyr::GetScreenYFrom3D(3, 5, 15), H() / 2);
}

TEST_F(Scene, ProjectedPointsComeBackAsTheirDirections) {
  zyr::SetCameraPosition(1, 2, 10, -20);
  zyr::SetCameraLookAt(1, 0, 0, 0, 15);
  const zyr::ZYRVector points[] = {{0, 0, 0}, {5, -3, 4}, {-7, 2, 10}, {1, 8, -5}, {-2, -2, 30}};
  for (const zyr::ZYRVector& p : points) {
    zyr::ZYRVector expected(p.x - 2, p.y - 10, p.z + 20);
    expected.Normalize();
    const zyr::ZYRVector v = FromScreen(ToScreen(p.x, p.y, p.z));
    EXPECT_NEAR(v.x, expected.x, 1e-4);
    EXPECT_NEAR(v.y, expected.y, 1e-4);
    EXPECT_NEAR(v.z, expected.z, 1e-4);
  }
}

TEST_F(Scene, OrthographicResultsIgnoreDepth) {
  zyr::SetCameraPosition(1, 0, 0, 0);
  zyr::SetCameraRotation(1, 0, 0, 0);
  zyr::SetCameraFOV(1, 0);
  const Screen nearPoint = ToScreen(5, 3, 10), farPoint = ToScreen(5, 3, 500);
  EXPECT_FLOAT_EQ(nearPoint.x, farPoint.x);
  EXPECT_FLOAT_EQ(nearPoint.y, farPoint.y);
  // The offset in the view plane under the point's screen position, not normalised.
  const zyr::ZYRVector v = FromScreen(nearPoint);
  EXPECT_NEAR(v.x, 5, 1e-3);
  EXPECT_NEAR(v.y, 3, 1e-3);
  EXPECT_EQ(v.z, 0);
}

// Rendering into an image flips the camera's projection on OpenGL 2; Vulkan flips every
// projection. Either way the conversions give the same screen places and directions.
TEST(ScreenWorld, TheYFlipsCancelOnBothRenderers) {
  std::vector<float> results[2];
  for (int kind : {zyr::kRendererOpenGL2, zyr::kRendererVulkan}) {
    zyrtest::InstalledRecordingRenderer renderer(kind);
    zyr::CreateStartupCamera();
    for (int imageTarget : {0, 1}) {
      zyr::cCamera::UpdateAllInvertY(imageTarget && renderer->flipYForImages);
      std::vector<float>& r = results[imageTarget];
      const Screen s = ToScreen(4, 6, 3);
      const zyr::ZYRVector v = FromScreen({W() / 4, H() / 3});
      for (float value : {s.x, s.y, v.x, v.y, v.z}) r.push_back(value);
    }
    zyr::DeleteAllCameras();
  }
  ASSERT_EQ(results[0].size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(results[0][i], results[1][i], 1e-4) << i;
    EXPECT_NEAR(results[0][i], results[0][i % 5], 1e-4) << i;  // OpenGL 2 against Vulkan
  }
}

}  // namespace
