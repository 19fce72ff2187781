// Conversions between window pixels, drawable pixels, render-target pixels, virtual units and
// the 2D world, on 1080 x 1920 virtual units letterboxed into 1920 x 1080 (608 pixels wide
// between borders of 656).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/display.h"
#include "display_fixture.h"
#include "zyr.h"

namespace {

using namespace zyr;
using displaytest::DisplayTest;
using displaytest::DisplaySetup;

class Coordinates : public DisplayTest {};

struct PointCase {
  float virtualX, virtualY;
  int windowX, windowY;
};

// A virtual x is scaled by 608 / 1080 and moved right by the 656 pixel border; y is scaled by 1080
// / 1920 with no border to add.
TEST_F(Coordinates, WindowPixelsAndVirtualUnitsRoundTrip) {
  const PointCase cases[] = {
      {0, 0, 656, 0},          // top-left corner of the viewport
      {1080, 1920, 1264, 1080},  // bottom-right corner
      {540, 960, 960, 540},    // centre
      {100, 333, 712, 187},    // 712.30, 187.31
      {-1165.2632f, 0, 0, 0},  // the left edge of the window, in the border
  };
  const float pixelX = 1080.0f / 608, pixelY = 1920.0f / 1080;  // virtual units per pixel
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.virtualX << ", " << c.virtualY);
    EXPECT_EQ(ScreenToDeviceX(c.virtualX), c.windowX);
    EXPECT_EQ(ScreenToDeviceY(c.virtualY), c.windowY);
    // Window positions are whole pixels, so the way back may miss by up to half a pixel: 712 gives
    // about 99.47 rather than 100.
    EXPECT_NEAR(DeviceToScreenX(c.windowX), c.virtualX, pixelX / 2);
    EXPECT_NEAR(DeviceToScreenY(c.windowY), c.virtualY, pixelY / 2);
  }
  EXPECT_FLOAT_EQ(DeviceToScreenRatioX(), pixelX);
  EXPECT_FLOAT_EQ(DeviceToScreenRatioY(), pixelY);
}

TEST_F(Coordinates, WindowSmallerThanTheDrawableSurface) {
  // Each window pixel now covers two drawable pixels, while the borders stay measured in drawable
  // ones: 328 x 2 = 656 is the viewport's left edge, and the right edge 1264 / 2 = 632.
  SetDisplayWindowSize(960, 540);
  EXPECT_FLOAT_EQ(DeviceToScreenX(328), 0);
  EXPECT_FLOAT_EQ(DeviceToScreenY(270), 960);
  EXPECT_EQ(ScreenToDeviceX(1080), 632);
  EXPECT_EQ(ScreenToDeviceY(1920), 540);
  // A window position far out still converts without overflow.
  const float far = (2.0f * float(std::numeric_limits<int>::max()) - 656) / 608 * 1080;
  // Doubling the largest int no longer fits an int. The tolerance is relative because floats near
  // 7.6e9 lie 512 apart.
  EXPECT_NEAR(DeviceToScreenX(std::numeric_limits<int>::max()), far, far * 1e-6f);
}

TEST_F(Coordinates, ScreenBoundsTakeInTheBorders) {
  // The border of 656 pixels is about 1165.26 virtual units, so x runs from -1165.26 to 2245.26.
  // There is no border above or below, so the y bounds are exact.
  EXPECT_NEAR(GetScreenBoundsLeft(), -656 * 1080.0f / 608, 1e-3);
  EXPECT_NEAR(GetScreenBoundsRight(), 1080 + 656 * 1080.0f / 608, 1e-3);
  EXPECT_EQ(GetScreenBoundsTop(), 0);
  EXPECT_EQ(GetScreenBoundsBottom(), 1920);
}

struct RendererYCase {
  const char* name;
  int identifier;
  float drawableYOfTop;  // drawable row of the virtual top edge
};

// The renderer differs per case, so the test body installs it and resets the display itself
// instead of building on DisplayTest.
class RendererY : public testing::TestWithParam<RendererYCase> {};

TEST_P(RendererY, RowsRunFromTheBottomUnlessTheRendererInvertsY) {
  const RendererYCase& c = GetParam();
  // The renderer has to be in place before the reset, since without one the display sizes are not
  // recalculated.
  zyrtest::InstalledRecordingRenderer renderer(c.identifier, 1920, 1080);
  displaytest::ResetDisplay({c.identifier});
  EXPECT_EQ(ScreenToRenderY(0), c.drawableYOfTop);
  EXPECT_EQ(ScreenToRenderY(1920), 1080 - c.drawableYOfTop);
  // 480 is a quarter of the way down: row 270 counted from the top, 810 counted from the bottom.
  EXPECT_EQ(ScreenToRenderY(480), c.drawableYOfTop == 0 ? 270 : 810);
  EXPECT_FLOAT_EQ(ViewportToScreenY(c.drawableYOfTop), 0);
  EXPECT_FLOAT_EQ(ViewportToScreenY(1080 - c.drawableYOfTop), 1920);
  // x has no such turn.
  EXPECT_EQ(ScreenToRenderX(0), 656);
  EXPECT_EQ(ScreenToRenderX(1080), 1264);
  EXPECT_FLOAT_EQ(ViewportToScreenX(656), 0);
  EXPECT_FLOAT_EQ(ViewportToScreenX(1264), 1080);

  // An image target spans the borders in virtual units, top row first with either renderer.
  SetDisplayRenderTarget(1024, 512);
  RecalculateDisplay();
  // The borders are worked out anew for the image: 512 x 0.5625 = 288 pixels of viewport leave
  // (1024 - 288) / 2 = 368 on each side, and 368 + 288 = 656.
  EXPECT_EQ(ScreenToRenderX(0), 368);
  EXPECT_EQ(ScreenToRenderX(1080), 656);
  EXPECT_EQ(ScreenToRenderY(0), 0);
  EXPECT_EQ(ScreenToRenderY(1920), 512);
  // The display state outlives the test, so the image target is taken off again.
  SetDisplayRenderTargetScreen();
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererY,
                         testing::Values(RendererYCase{"OpenGL", kRendererOpenGL2, 1080},
                                         RendererYCase{"Vulkan", kRendererVulkan, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class PixelCoordinates : public DisplayTest {
 protected:
  // Two pixels per virtual unit and no borders, so odd multiples of a quarter unit land exactly
  // between two pixels.
  PixelCoordinates() : DisplayTest(DisplaySetup{kRendererOpenGL2, 200, 200, 100, 100}) {}
};

TEST_F(PixelCoordinates, HalfwayPixelsRoundToEven) {
  // 0.25 gives 0.5 and goes to 0, 1.25 gives 2.5 and goes to 2; rounding halves away from zero
  // would give 1 and 3.
  const struct {
    float virtualX;
    int pixel;
  } cases[] = {{0.25f, 0}, {0.75f, 2}, {1.25f, 2}, {1.75f, 4}, {-0.25f, 0}, {-0.75f, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenToDeviceX(c.virtualX), c.pixel) << c.virtualX;
    EXPECT_EQ(ScreenToRenderX(c.virtualX), c.pixel) << c.virtualX;
  }
}

struct WorldCase {
  int mode;
  float offsetX, offsetY, zoom;
  float worldX, worldY, screenX, screenY;
};

// Mode 0 gives (world - offset) x zoom: (30 - 10) x 2 = 40. Mode 1 scales about the screen centre:
// (30 - 10 - 540) x 2 + 540 = -500.
TEST_F(Coordinates, WorldAndScreenFollowOffsetZoomAndMode) {
  const WorldCase cases[] = {
      {0, 0, 0, 1, 30, 50, 30, 50},
      {0, 10, 20, 2, 30, 50, 40, 60},
      {0, 0, 0, 0.5f, 100, 100, 50, 50},
      // About the screen centre (540, 960).
      {1, 0, 0, 2, 540, 960, 540, 960},
      {1, 10, 20, 2, 30, 50, -500, -900},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " zoom " << c.zoom << " offset " << c.offsetX);
    // Mode, offset and zoom persist between cases, so each case sets all three.
    SetViewZoomMode(c.mode);
    SetViewOffset(c.offsetX, c.offsetY);
    SetViewZoom(c.zoom);
    EXPECT_FLOAT_EQ(WorldToScreenX(c.worldX), c.screenX);
    EXPECT_FLOAT_EQ(WorldToScreenY(c.worldY), c.screenY);
    EXPECT_FLOAT_EQ(ScreenToWorldX(c.screenX), c.worldX);
    EXPECT_FLOAT_EQ(ScreenToWorldY(c.screenY), c.worldY);
  }
}

TEST_F(Coordinates, ZoomHasAFloor) {
  // NaN compares false with everything, so a plain "less than the floor" check would let it
  // through.
  const float zooms[] = {0, -3, std::numeric_limits<float>::quiet_NaN()};
  for (float zoom : zooms) {
    SetViewZoom(zoom);
    EXPECT_EQ(GetViewZoom(), 0.001f) << zoom;
  }
  // The zoom is still at the floor from the loop, with offset 0 and mode 0: 1 / 0.001 = 1000.
  EXPECT_FLOAT_EQ(ScreenToWorldX(1), 1000);
  SetViewZoomMode(7);
  // A mode other than 0 is stored as 1, here from 7; display refers to the live state, so it shows
  // each change.
  EXPECT_EQ(display.zoomMode, 1);
  SetViewZoomMode(0);
  EXPECT_EQ(display.zoomMode, 0);
}

}  // namespace
