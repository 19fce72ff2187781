// The lit, textured box drawn by Vulkan on lavapipe and by OpenGL 2 on llvmpipe, each started as
// the engine's renderer in turn: the read-backs of the screen and of the render image agree, and
// the faces take the colours the sun and the ambient light give them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/lit_box_scene.h"
#include "support/message_sink.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using zyrtest::PixelAt;
using zyrtest::Rgb;

using zyrtest::kDriverTolerance;

void ExpectNear(const Rgb& actual, const Rgb& expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], kDriverTolerance) << "channel " << c;
}

class LitBoxAgreement : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  // Starts the engine with the renderer of the render mode, draws the scene and ends it again.
  zyrtest::LitBoxPixels DrawWith(int renderMode) {
    zyrtest::LitBoxPixels pixels;
    winapi::HWND window =
        zyr::createWindow(nullptr, zyrtest::kLitBoxSize, zyrtest::kLitBoxSize, "Lit box", -1, -1, false);
    if (!window) return pixels;
    zyr::InitGraphics(window, renderMode, 0);
    if (zyr::GetRenderer() && zyr::GetRenderer()->GetIdentifier() == (renderMode == 1 ? zyr::kRendererVulkan
                                                                                       : zyr::kRendererOpenGL2))
      pixels = zyrtest::DrawLitBox();
    zyr::CleanUp();
    winapi::DestroyWindow(window);
    return pixels;
  }

  zyrtest::ScopedEnv allowCpu_{"ZYR_VULKAN_ALLOW_CPU", "1"};
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(LitBoxAgreement, VulkanAndOpenGL2DrawTheBoxAlike) {
  const zyrtest::LitBoxPixels vulkan = DrawWith(1);
  const zyrtest::LitBoxPixels openGL2 = DrawWith(2);
  const size_t size = size_t(zyrtest::kLitBoxSize) * zyrtest::kLitBoxSize * 4;
  ASSERT_EQ(vulkan.screen.size(), size);
  ASSERT_EQ(openGL2.screen.size(), size);
  ASSERT_EQ(vulkan.image.size(), size);
  ASSERT_EQ(openGL2.image.size(), size);
  EXPECT_EQ(vulkan.topY, openGL2.topY);
  EXPECT_EQ(vulkan.frontY, openGL2.frontY);

  for (const auto target : {&zyrtest::LitBoxPixels::screen, &zyrtest::LitBoxPixels::image}) {
    SCOPED_TRACE(target == &zyrtest::LitBoxPixels::screen ? "screen" : "image");
    const std::vector<uint8_t>& a = vulkan.*target;
    const std::vector<uint8_t>& b = openGL2.*target;
    int differing = 0;
    std::string first;
    for (size_t i = 0; i < size; i += 4) {
      bool same = true;
      for (size_t c = 0; c < 3; ++c) same = same && std::abs(int(a[i + c]) - int(b[i + c])) <= kDriverTolerance;
      if (same || ++differing > 5) continue;
      first += " (" + std::to_string((i / 4) % zyrtest::kLitBoxSize) + "," +
               std::to_string((i / 4) / zyrtest::kLitBoxSize) + ": " + std::to_string(a[i]) + "," +
               std::to_string(a[i + 1]) + "," + std::to_string(a[i + 2]) + " against " + std::to_string(b[i]) + "," +
               std::to_string(b[i + 1]) + "," + std::to_string(b[i + 2]) + ")";
    }
    // Pixels on the box's edges may fall either way.
    EXPECT_LT(differing, int(zyrtest::kLitBoxSize)) << "first differences:" << first;
    ExpectNear(PixelAt(a, vulkan.topX, vulkan.topY), zyrtest::kLitTop);
    ExpectNear(PixelAt(a, vulkan.frontX, vulkan.frontY), zyrtest::kLitFront);
    ExpectNear(PixelAt(a, 4, 4), zyrtest::kBackground);
  }
}

}  // namespace
