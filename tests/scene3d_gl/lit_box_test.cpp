// A lit, textured box drawn by OpenGL 2 under X (xvfb-run) through the start-up camera: the faces
// take the colours the sun and the ambient light give them, and drawn into an image, which this
// renderer stores upside down, the box stays upright.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/lit_box_scene.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using zyrtest::kBackground;
using zyrtest::kLitFront;
using zyrtest::kLitTop;
using zyrtest::PixelAt;
using zyrtest::Rgb;

void ExpectNear(const Rgb& actual, const Rgb& expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 3) << "channel " << c;
}

class LitBoxOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, zyrtest::kLitBoxSize, zyrtest::kLitBoxSize, "Lit box", -1, -1, false);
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

TEST_F(LitBoxOnOpenGL, FacesTakeTheirLightOnTheScreenAndUprightInAnImage) {
  ASSERT_TRUE(zyr::GetRenderer()->flipYForImages);
  const zyrtest::LitBoxPixels pixels = zyrtest::DrawLitBox();
  ASSERT_LT(pixels.topY, pixels.frontY);  // the top face above the front one
  for (const std::vector<uint8_t>* target : {&pixels.screen, &pixels.image}) {
    SCOPED_TRACE(target == &pixels.screen ? "screen" : "image");
    ExpectNear(PixelAt(*target, pixels.topX, pixels.topY), kLitTop);
    ExpectNear(PixelAt(*target, pixels.frontX, pixels.frontY), kLitFront);
    ExpectNear(PixelAt(*target, 4, 4), kBackground);
    ExpectNear(PixelAt(*target, 4, zyrtest::kLitBoxSize - 4), kBackground);
  }
  EXPECT_EQ(sink_.DebugOutput(), "");
}

}  // namespace
