// A recording renderer with a surface of a given size and the display brought back to a known
// state: that surface, the virtual resolution given, the screen as target, no user scissor, the
// default view, orientations and colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "frame/display.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace displaytest {

struct DisplaySetup {
  int identifier = zyr::kRendererOpenGL2;
  uint32_t deviceWidth = 1920;
  uint32_t deviceHeight = 1080;
  int virtualWidth = 1080;
  int virtualHeight = 1920;
};

// The display state outlives every test, so each one starts from the same place.
inline void ResetDisplay(const DisplaySetup& setup) {
  zyr::SetDisplayRenderTargetScreen();
  zyr::DropUserScissor();
  zyr::SetDisplayWindowSize(setup.deviceWidth, setup.deviceHeight);
  zyr::SetDisplayDeviceSize(setup.deviceWidth, setup.deviceHeight);
  zyr::SetVirtualResolution(setup.virtualWidth, setup.virtualHeight);
  zyr::SetViewOffset(0, 0);
  zyr::SetViewZoom(1);
  zyr::SetViewZoomMode(0);
  zyr::SetOrientationAllowed(1, 1, 1, 1);
  zyr::SetOrientation(1);
  zyr::SetBorderColor(0, 0, 0);
  zyr::SetClearColor(0, 0, 0);
}

class DisplayTest : public testing::Test {
 protected:
  explicit DisplayTest(const DisplaySetup& setup = {})
      : renderer(setup.identifier, setup.deviceWidth, setup.deviceHeight) {
    ResetDisplay(setup);
    renderer->ClearRecords();
  }

  const zyr::DisplayState& display = zyr::GetDisplayState();
  zyrtest::InstalledRecordingRenderer renderer;
};

}  // namespace displaytest
