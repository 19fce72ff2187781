// Sun shadows drawn by OpenGL 2 under X (xvfb-run): a box floating over a plane darkens the plane
// under it in each shadow mode, and without shadows it does not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/shadow_scene.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

int Sum(const zyrtest::Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

class ShadowsOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, zyrtest::kLitBoxSize, zyrtest::kLitBoxSize, "Shadows", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
  }
  void TearDown() override {
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  winapi::HWND window_ = nullptr;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(ShadowsOnOpenGL, ThePlaneUnderTheBoxIsDarkerInEveryMode) {
  const zyrtest::ShadowPixels none = zyrtest::DrawShadowScene(0);
  EXPECT_NEAR(Sum(none.underBox), Sum(none.openPlane), 6);
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    const zyrtest::ShadowPixels pixels = zyrtest::DrawShadowScene(mode);
    EXPECT_LT(Sum(pixels.underBox) + 150, Sum(pixels.openPlane));
    EXPECT_NEAR(Sum(pixels.openPlane), Sum(none.openPlane), 6);
  }
  EXPECT_EQ(sink_.DebugOutput(), "");
}

}  // namespace
