// The caller's scissor in virtual units: its pixels on either renderer and target, its life
// through display changes, and rectangles that reach past the target's edges.
#include <gtest/gtest.h>

#include <string>

#include "frame/display.h"
#include "display_fixture.h"
#include "zyr.h"

namespace {

using namespace zyr;
using displaytest::DisplayTest;

struct ScissorCase {
  const char* name;
  int identifier;
  bool image;
  const char* call;
};

class ScissorPixels : public testing::TestWithParam<ScissorCase> {};

TEST_P(ScissorPixels, CornersBecomeTargetPixelsInEitherOrder) {
  const ScissorCase& c = GetParam();
  zyrtest::InstalledRecordingRenderer renderer(c.identifier, 1920, 1080);
  displaytest::ResetDisplay({c.identifier});
  if (c.image) {
    SetDisplayRenderTarget(1024, 512);
    RecalculateDisplay();
  }
  SetScissor(100, 200, 300, 400);
  EXPECT_EQ(renderer->Last("SetScissor"), c.call);
  SetScissor(300, 400, 100, 200);
  EXPECT_EQ(renderer->Last("SetScissor"), c.call);
  SetDisplayRenderTargetScreen();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ScissorPixels,
    testing::Values(
        // Rows from the bottom: the larger y gives the first row.
        ScissorCase{"OpenGLScreen", kRendererOpenGL2, false, "SetScissor(712, 855, 113, 113)"},
        ScissorCase{"VulkanScreen", kRendererVulkan, false, "SetScissor(712, 112, 113, 113)"},
        // OpenGL stores images upside down, so on an image both renderers agree.
        ScissorCase{"OpenGLImage", kRendererOpenGL2, true, "SetScissor(395, 53, 53, 54)"},
        ScissorCase{"VulkanImage", kRendererVulkan, true, "SetScissor(395, 53, 53, 54)"}),
    [](const auto& info) { return std::string(info.param.name); });

class Scissor : public DisplayTest {};

TEST_F(Scissor, SurvivesAResize) {
  SetScissor(100, 200, 300, 400);
  UpdateDeviceSize(3840, 2160);
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(1425, 1710, 225, 225)");
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 3840, 2160)");
}

TEST_F(Scissor, FourZerosTurnItOffForGood) {
  SetScissor(0, 0, 0, 0);
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(0, 0, 0, 0)");
  UpdateDeviceSize(800, 600);
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(0, 0, 0, 0)");
  EXPECT_EQ(renderer->Last("SetViewport"), "SetViewport(0, 0, 800, 600)");

  // The master reset hands the borders back to the display.
  DropUserScissor();
  RecalculateDisplay();
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(231, 0, 338, 600)");
}

TEST_F(Scissor, ReachingPastTheLeftEdgeStartsAtTheEdge) {
  // -2000 lies 470 pixels left of the surface: the rectangle starts at 0 and keeps its right edge
  // instead of wrapping to x 65066.
  SetScissor(-2000, 0, 100, 1920);
  EXPECT_EQ(renderer->Last("SetScissor"), "SetScissor(0, 0, 712, 1080)");
}

TEST(ScissorWithoutRenderer, IsNotKept) {
  ASSERT_EQ(GetRenderer(), nullptr);
  DropUserScissor();
  SetScissor(1, 2, 3, 4);
  EXPECT_FALSE(GetDisplayState().userScissorSet);
}

}  // namespace
