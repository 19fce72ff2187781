// The letterbox: the viewport inside whole-pixel borders, the renderer's viewport and scissor
// that follow it, the 2D projection, and the sizes that drive it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frame/display.h"
#include "display_fixture.h"
#include "rendererselect.h"
#include "shaderconstants.h"
#include "zyr.h"

namespace {

using namespace zyr;
using displaytest::DisplayTest;

struct LetterboxCase {
  uint32_t deviceWidth, deviceHeight;
  int virtualWidth, virtualHeight;
  float viewportWidth, viewportHeight, borderX, borderY;
};

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, FitsTheVirtualAreaInsideWholePixelBorders) {
  const LetterboxCase& c = GetParam();
  zyrtest::InstalledRecordingRenderer renderer(kRendererOpenGL2, c.deviceWidth, c.deviceHeight);
  displaytest::ResetDisplay({kRendererOpenGL2, c.deviceWidth, c.deviceHeight, c.virtualWidth, c.virtualHeight});
  const DisplayState& d = GetDisplayState();

  EXPECT_EQ(d.viewportWidth, c.viewportWidth);
  EXPECT_EQ(d.viewportHeight, c.viewportHeight);
  EXPECT_EQ(d.borderX, c.borderX);
  EXPECT_EQ(d.borderY, c.borderY);
  // Both borders of an axis are the same whole number of pixels.
  EXPECT_EQ(float(c.deviceWidth), d.viewportWidth + 2 * d.borderX);
  EXPECT_EQ(float(c.deviceHeight), d.viewportHeight + 2 * d.borderY);
  // The viewport is the whole surface; the scissor cuts the borders away.
  EXPECT_EQ(renderer->Last("SetViewport"),
            "SetViewport(0, 0, " + std::to_string(c.deviceWidth) + ", " + std::to_string(c.deviceHeight) + ")");
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(" + std::to_string(int(c.borderX)) + ", " +
                                              std::to_string(int(c.borderY)) + ", " +
                                              std::to_string(int(c.viewportWidth)) + ", " +
                                              std::to_string(int(c.viewportHeight)) + ")");
  // The screen bounds in virtual units take in the borders: they span the whole surface.
  EXPECT_FLOAT_EQ((GetScreenBoundsRight() - GetScreenBoundsLeft()) / float(c.virtualWidth) * d.viewportWidth,
                  float(c.deviceWidth));
  EXPECT_FLOAT_EQ((GetScreenBoundsBottom() - GetScreenBoundsTop()) / float(c.virtualHeight) * d.viewportHeight,
                  float(c.deviceHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, Letterbox,
    testing::Values(
        // 1080 x 0.5625 = 607.5: 607 is odd and 1920 even, so up to 608.
        LetterboxCase{1920, 1080, 1080, 1920, 608, 1080, 656, 0},
        // 607 and 1921 are both odd: down to 607.
        LetterboxCase{1921, 1080, 1080, 1920, 607, 1080, 657, 0},
        LetterboxCase{1080, 1920, 1080, 1920, 1080, 1920, 0, 0},
        // Wider than the surface: borders above and below, matched to the device height.
        LetterboxCase{1080, 1920, 1920, 1080, 1080, 608, 0, 656},
        LetterboxCase{1080, 1921, 1920, 1080, 1080, 607, 0, 657},
        LetterboxCase{1920, 1080, 100, 100, 1080, 1080, 420, 0},
        // A whole viewport width of the other parity still leaves whole borders.
        LetterboxCase{1921, 1080, 100, 100, 1081, 1080, 420, 0},
        LetterboxCase{640, 480, 100, 100, 480, 480, 80, 0}),
    [](const auto& info) {
      const LetterboxCase& c = info.param;
      return "Device" + std::to_string(c.deviceWidth) + "x" + std::to_string(c.deviceHeight) + "Virtual" +
             std::to_string(c.virtualWidth) + "x" + std::to_string(c.virtualHeight);
    });

class DisplaySizes : public DisplayTest {};

TEST_F(DisplaySizes, VirtualResolutionBelowOneBecomesOne) {
  SetVirtualResolution(0, -5);
  EXPECT_EQ(GetVirtualWidth(), 1);
  EXPECT_EQ(GetVirtualHeight(), 1);
  EXPECT_EQ(GetDisplayAspect(), 1.0f);
}

TEST_F(DisplaySizes, DisplayAspectFollowsTheDeviceThroughResizes) {
  SetDisplayAspect(-1);
  EXPECT_FLOAT_EQ(GetDisplayAspect(), 1920.0f / 1080);
  EXPECT_EQ(display.borderX, 0);
  UpdateDeviceSize(800, 600);
  EXPECT_FLOAT_EQ(GetDisplayAspect(), 800.0f / 600);
  EXPECT_EQ(display.borderX, 0);
  EXPECT_EQ(display.borderY, 0);
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(0, 0, 800, 600)");

  // 0 is the virtual aspect again, and it stays through resizes.
  SetDisplayAspect(0);
  EXPECT_FLOAT_EQ(GetDisplayAspect(), 1080.0f / 1920);
  UpdateDeviceSize(1920, 1080);
  EXPECT_FLOAT_EQ(GetDisplayAspect(), 1080.0f / 1920);
  EXPECT_EQ(display.borderX, 656);
}

TEST_F(DisplaySizes, ImageTargetGivesTheSizesAndLeavesTheResolutionConstant) {
  engineConstants.resolution.SetVector2(1920, 1080);
  SetDisplayRenderTarget(512, 512);
  RecalculateDisplay();
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 512, 512)");
  EXPECT_EQ(display.viewportWidth, 288);  // 512 x 0.5625, rounded to the parity of 512
  EXPECT_EQ(display.borderX, 112);

  UpdateDeviceSize(800, 600);
  EXPECT_EQ(engineConstants.resolution.GetValues()[0], 1920);
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 512, 512)");

  SetDisplayRenderTargetScreen();
  UpdateDeviceSize(1024, 768);
  EXPECT_EQ(engineConstants.resolution.GetValues()[0], 1024);
  EXPECT_EQ(engineConstants.resolution.GetValues()[1], 768);
}

// Clip-space position of a virtual point under the 2D projection (row vector times matrix).
std::pair<float, float> ClipPosition(float x, float y) {
  const float* m = engineConstants.ortho.GetValues();
  return {x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]};
}

struct ProjectionCase {
  const char* name;
  int identifier;
  bool image;
  float clipYOfTop;  // where the top edge of the visible area lands
};

class Projection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, MapsTheVisibleAreaOntoClipSpace) {
  const ProjectionCase& c = GetParam();
  zyrtest::InstalledRecordingRenderer renderer(c.identifier, 1920, 1080);
  displaytest::ResetDisplay({c.identifier});
  if (c.image) {
    SetDisplayRenderTarget(1024, 512);
    RecalculateDisplay();
  }
  const uint32_t changes = engineConstants.ortho.GetChangeCounter();
  RecalculateDisplay();
  EXPECT_EQ(engineConstants.ortho.GetChangeCounter(), changes + 1);

  const auto [left, top] = ClipPosition(GetScreenBoundsLeft(), GetScreenBoundsTop());
  const auto [right, bottom] = ClipPosition(GetScreenBoundsRight(), GetScreenBoundsBottom());
  EXPECT_NEAR(left, -1, 1e-5);
  EXPECT_NEAR(right, 1, 1e-5);
  EXPECT_NEAR(top, c.clipYOfTop, 1e-5);
  EXPECT_NEAR(bottom, -c.clipYOfTop, 1e-5);

  // Flipping twice gives the same projection back; each flip counts a change.
  FlipOrthoProjection();
  EXPECT_NEAR(ClipPosition(0, GetScreenBoundsTop()).second, -c.clipYOfTop, 1e-5);
  FlipOrthoProjection();
  EXPECT_NEAR(ClipPosition(0, GetScreenBoundsTop()).second, c.clipYOfTop, 1e-5);
  EXPECT_EQ(engineConstants.ortho.GetChangeCounter(), changes + 3);
  SetDisplayRenderTargetScreen();
}

INSTANTIATE_TEST_SUITE_P(Targets, Projection,
                         testing::Values(ProjectionCase{"OpenGLScreen", kRendererOpenGL2, false, 1},
                                         ProjectionCase{"VulkanScreen", kRendererVulkan, false, -1},
                                         // OpenGL stores images upside down.
                                         ProjectionCase{"OpenGLImage", kRendererOpenGL2, true, -1},
                                         ProjectionCase{"VulkanImage", kRendererVulkan, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayWithoutRenderer, NothingIsRecalculated) {
  ASSERT_EQ(GetRenderer(), nullptr);
  SetVirtualResolution(200, 100);
  const DisplayState before = GetDisplayState();
  SetDisplayAspect(3);
  EXPECT_EQ(GetDisplayAspect(), 2.0f);
  SetVirtualResolution(50, 100);
  EXPECT_EQ(GetDisplayAspect(), 0.5f);
  EXPECT_EQ(GetDisplayState().viewportWidth, before.viewportWidth);
  EXPECT_EQ(GetDisplayState().borderX, before.borderX);
}

}  // namespace
