// Sun shadows drawn by Vulkan on lavapipe and by OpenGL 2 on llvmpipe, each started as the
// engine's renderer in turn: in every shadow mode the plane under the box is darker than the open
// plane, and the two renderers' screens agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/scoped_env.h"
#include "support/shadow_scene.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using zyrtest::kDriverTolerance;

int Sum(const zyrtest::Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

class ShadowAgreement : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  // Starts the engine with the renderer of the render mode, draws the scene in modes 1 to 3 and
  // ends it again.
  std::map<int, zyrtest::ShadowPixels> DrawWith(int renderMode) {
    std::map<int, zyrtest::ShadowPixels> pixels;
    winapi::HWND window =
        zyr::createWindow(nullptr, zyrtest::kLitBoxSize, zyrtest::kLitBoxSize, "Shadows", -1, -1, false);
    if (!window) return pixels;
    zyr::InitGraphics(window, renderMode, 0);
    if (zyr::GetRenderer() && zyr::GetRenderer()->GetIdentifier() == (renderMode == 1 ? zyr::kRendererVulkan
                                                                                       : zyr::kRendererOpenGL2))
      for (int mode : {1, 2, 3}) {
        pixels[mode] = zyrtest::DrawShadowScene(mode);
        zyr::Swap();  // each mode in a frame of its own
      }
    zyr::CleanUp();
    winapi::DestroyWindow(window);
    return pixels;
  }

  zyrtest::ScopedEnv allowCpu_{"ZYR_VULKAN_ALLOW_CPU", "1"};
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(ShadowAgreement, VulkanAndOpenGL2CastTheSameShadows) {
  std::map<int, zyrtest::ShadowPixels> vulkan = DrawWith(1);
  std::map<int, zyrtest::ShadowPixels> openGL2 = DrawWith(2);
  const size_t size = size_t(zyrtest::kLitBoxSize) * zyrtest::kLitBoxSize * 4;
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    const zyrtest::ShadowPixels& a = vulkan[mode];
    const zyrtest::ShadowPixels& b = openGL2[mode];
    ASSERT_EQ(a.screen.size(), size);
    ASSERT_EQ(b.screen.size(), size);
    EXPECT_LT(Sum(a.underBox) + 150, Sum(a.openPlane));
    EXPECT_LT(Sum(b.underBox) + 150, Sum(b.openPlane));
    int differing = 0;
    for (size_t i = 0; i < size; i += 4) {
      bool same = true;
      for (size_t c = 0; c < 3; ++c) same = same && std::abs(int(a.screen[i + c]) - int(b.screen[i + c])) <= kDriverTolerance;
      differing += !same;
    }
    // Pixels on the edges of the box and of its shadow may fall either way.
    EXPECT_LT(differing, 2 * int(zyrtest::kLitBoxSize));
  }
}

}  // namespace
