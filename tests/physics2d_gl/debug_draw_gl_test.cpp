// The 2D physics debug drawing on OpenGL 2 under X (xvfb-run), read back from the screen: a
// static and an awake dynamic box are filled in half their colour at half alpha and outlined in
// the full colour.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using Colour = std::array<int, 3>;

class DebugDrawOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, 200, 200, "Physics debug", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    zyr::SetVirtualResolution(200, 200);
    zyr::SetClearColor(0, 0, 0);
  }
  void TearDown() override {
    zyr::DeleteAllSprites();
    zyr::SetPhysicsDebugOff();
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // An invisible 40 x 40 sprite body centred at (x, 100), so that only the debug drawing shows.
  static void Body(float x, int mode) {
    const uint32_t id = zyr::CreateSprite(0);
    zyr::SetSpriteSize(id, 40, 40);
    zyr::SetSpritePositionByOffset(id, x, 100);
    zyr::SetSpriteVisible(id, 0);
    zyr::SetSpritePhysicsOn(id, mode);
  }

  static Colour Pixel(const uint8_t* pixels, int x, int y) {
    const uint8_t* p = pixels + (y * 200 + x) * 4;
    return {p[0], p[1], p[2]};
  }
  static bool Near(const Colour& a, const Colour& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  }
  // Whether a pixel of the column band x - 1 .. x + 1 at row y shows the colour.
  static bool OutlineNear(const uint8_t* pixels, int x, int y, const Colour& colour) {
    for (int dx = -1; dx <= 1; ++dx)
      if (Near(Pixel(pixels, x + dx, y), colour)) return true;
    return false;
  }

  winapi::HWND window_ = nullptr;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(DebugDrawOnOpenGL, StaticAndAwakeBoxesShowTheirFillAndOutlineColours) {
  Body(50, 1);   // static: 0.5, 0.9, 0.5
  Body(150, 2);  // awake dynamic: 0.9, 0.7, 0.7
  zyr::SetPhysicsDebugOn();
  zyr::ClearScreen();
  zyr::Render();
  uint8_t* pixels = nullptr;
  zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200);
  ASSERT_NE(pixels, nullptr);
  // Fill: half the colour at alpha 0.5 over black, a quarter of the colour.
  EXPECT_TRUE(Near(Pixel(pixels, 50, 100), {32, 57, 32}));
  EXPECT_TRUE(Near(Pixel(pixels, 150, 100), {57, 45, 45}));
  // Outline: the full colour on the left edge (x = 30 and 130).
  EXPECT_TRUE(OutlineNear(pixels, 30, 90, {128, 230, 128}));
  EXPECT_TRUE(OutlineNear(pixels, 130, 90, {230, 179, 179}));
  EXPECT_TRUE(Near(Pixel(pixels, 100, 100), {0, 0, 0}));
  delete[] pixels;
}

}  // namespace
