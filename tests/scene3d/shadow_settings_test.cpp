// Shadow settings: clamps, the cascade rule, the map size and when its images go, the range in
// zyr_ShadowParams, and the smoothing.
#include <gtest/gtest.h>

#include "scene_fixture.h"
#include "shaderconstants.h"

namespace {

using scene3dtest::Scene;

// Checks the shadow setters by what they store in shadowSettings and what they publish in the
// shader constant read here. In that constant slot 0 carries the range in use, slot 1 the bias and
// slot 3 one over the map size. Setters clamp or refuse bad input without a pass having to run;
// RenderShadowMap is called just to create maps whose deletion can then be counted.
const float* ShadowParams() { return zyr::engineConstants.shadowParams.GetValues(); }

TEST_F(Scene, ShadowModeAndSmoothingClamp) {
  EXPECT_EQ(zyr::GetShadowMappingSupported(), 1);
  const std::pair<int, int> modes[] = {{7, 3}, {-2, 0}, {2, 2}};
  for (auto [given, stored] : modes) {
    zyr::SetShadowMappingMode(given);
    EXPECT_EQ(zyr::GetShadowMappingMode(), stored) << given;
  }
  const std::pair<int, int> smoothings[] = {{9, 4}, {-1, 0}, {3, 3}};
  for (auto [given, stored] : smoothings) {
    zyr::SetShadowSmoothing(given);
    EXPECT_EQ(zyr::GetShadowSmoothing(), stored) << given;
  }
  // Without renderer support a valid request for mode 2 is stored as 0.
  renderer->supportsShadowMapping = 0;
  EXPECT_EQ(zyr::GetShadowMappingSupported(), 0);
  zyr::SetShadowMappingMode(2);
  EXPECT_EQ(zyr::GetShadowMappingMode(), 0);
}

TEST_F(Scene, CascadeValuesAreKeptOnlyInOrderInsideZeroToOne) {
  struct Case {
    float c1, c2, c3;
    bool kept;
  };
  // Equal neighbours pass, as 0.2 and 0.2 do, but the ends 0 and 1 are refused, and so is a fall
  // from 0.5 to 0.4.
  const Case cases[] = {{0.2f, 0.2f, 0.9f, true},
                        {0, 0.5f, 0.9f, false},
                        {0.5f, 0.4f, 0.9f, false},
                        {0.1f, 0.5f, 1, false},
                        {0.3f, 0.6f, 0.8f, true}};
  float previous[3] = {0.125f, 0.25f, 0.5f};
  for (const Case& c : cases) {
    zyr::SetShadowCascadeValues(c.c1, c.c2, c.c3);
    const float* now = zyr::shadowSettings.cascade;
    // Holds the last accepted triple. A refused call must change none of the three, so the second
    // case is still compared with 0.2, 0.2, 0.9.
    if (c.kept) previous[0] = c.c1, previous[1] = c.c2, previous[2] = c.c3;
    EXPECT_EQ(now[0], previous[0]) << c.c1 << " " << c.c2 << " " << c.c3;
    EXPECT_EQ(now[1], previous[1]);
    EXPECT_EQ(now[2], previous[2]);
  }
}

TEST_F(Scene, MapSizeRangeAndBias) {
  zyr::SetShadowMapSize(0, -5);
  EXPECT_EQ(zyr::shadowSettings.mapWidth, 1);
  EXPECT_EQ(zyr::shadowSettings.mapHeight, 1);
  EXPECT_EQ(ShadowParams()[2], 1);

  // A map to delete: one pass makes the image and its frame buffer.
  zyr::SetShadowMapSize(64, 32);
  zyr::SetShadowMappingMode(1);
  zyr::RenderShadowMap();
  ASSERT_NE(zyr::shadowSettings.depthImages[0], nullptr);
  renderer->ClearRecords();
  zyr::SetShadowMapSize(128, 128);
  // Repeating the size deletes nothing more, so both counts below stay at one.
  zyr::SetShadowMapSize(128, 128);
  EXPECT_EQ(renderer->Count("DeleteFrameBuffer"), 1);
  EXPECT_EQ(renderer->Count("DeleteImage"), 1);
  EXPECT_EQ(zyr::shadowSettings.depthImages[0], nullptr);
  EXPECT_EQ(zyr::shadowSettings.frameBuffers[0], nullptr);

  zyr::SetCameraRange(1, 1, 1234);
  // Any negative range is expected as -1, which stands for the camera's far range, here 1234.
  zyr::SetShadowRange(-5);
  EXPECT_EQ(zyr::shadowSettings.range, -1);
  EXPECT_EQ(ShadowParams()[0], 1234);
  zyr::SetShadowRange(50);
  EXPECT_EQ(ShadowParams()[0], 50);
  zyr::SetShadowBias(0.25f);
  EXPECT_EQ(ShadowParams()[1], 0.25f);
  EXPECT_EQ(ShadowParams()[3], 1.0f / 128);

  zyr::SetShadowLightStepSize(-3);
  EXPECT_EQ(zyr::shadowSettings.lightStep, 0);

  // The master reset's values, the maps deleted with the mode.
  zyr::SetShadowMappingMode(3);
  // A mode 3 pass fills all four map slots, which gives the check on slot 3 after the reset its
  // meaning.
  zyr::RenderShadowMap();
  zyr::ResetSceneSettings();
  EXPECT_EQ(zyr::GetShadowMappingMode(), 0);
  EXPECT_EQ(zyr::shadowSettings.mapWidth, 1024);
  EXPECT_EQ(zyr::shadowSettings.depthImages[3], nullptr);
  EXPECT_EQ(ShadowParams()[0], 1234);
  EXPECT_EQ(ShadowParams()[1], 0.001f);
}

}  // namespace
