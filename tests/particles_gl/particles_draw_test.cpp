// Particle emitters on OpenGL 2 under X (xvfb-run), read back from the screen: a red particle over
// a black clear, and an emitter fixed to the screen ignoring the view offset.
#include <gtest/gtest.h>
#include <winapi/test.h>

#include <array>
#include <cstdlib>

#include "../../platform/windows/source/windowscore_window.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace {

using Colour = std::array<int, 3>;
constexpr Colour kRed{255, 0, 0}, kBlack{0, 0, 0};

// Each test gets its own window and renderer. The virtual resolution equals the window size, so a
// unit is one pixel and emitter coordinates can be used directly for reading pixels.
class ParticlesOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping leaves SetUp at once, but GoogleTest still runs TearDown, which therefore has to
    // cope with a null window_.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    // Must be set before the window is created, since SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, 200, 200, "Particles", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    zyr::SetVirtualResolution(200, 200);
    zyr::SetClearColor(0, 0, 0);
    zyr::SetBorderColor(0, 0, 0);
  }
  void TearDown() override {
    zyr::DeleteAllParticles();
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // One still red particle of edge 20 at (x, y).
  static uint32_t RedParticle(float x, float y) {
    // Frequency 4 over 0.25 seconds gives one particle, and the max of 1 keeps later updates from
    // adding more. Its edge of 20 reaches 10 pixels to each side.
    const uint32_t id = zyr::CreateParticles(x, y);
    zyr::SetParticlesAngle(id, 0);
    zyr::SetParticlesDirection(id, 0, 0);
    zyr::SetParticlesSize(id, 20);
    zyr::SetParticlesFrequency(id, 4);
    zyr::SetParticlesMax(id, 1);
    zyr::AddParticlesColorKeyFrame(id, 0, 255, 0, 0, 255);
    zyr::UpdateParticles(id, 0.25f);
    return id;
  }

  static void Draw() {
    zyr::ClearScreen();
    zyr::Render();
  }

  static Colour Pixel(int x, int y) {
    uint8_t* pixels = nullptr;
    // Reads the whole screen into an array that the caller must free with delete[]. Rows are 200
    // pixels of four bytes, and the fourth byte is ignored.
    zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200);
    const uint8_t* p = pixels + (y * 200 + x) * 4;
    const Colour rgb{p[0], p[1], p[2]};
    delete[] pixels;
    return rgb;
  }

  winapi::HWND window_ = nullptr;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

// The quad covers 90 to 110 both ways: (93, 107) lies inside near a corner, while 85 and 115 are 5
// pixels outside.
TEST_F(ParticlesOnOpenGL, ARedParticleShowsWhereItIsAndNowhereElse) {
  RedParticle(100, 100);
  Draw();
  EXPECT_EQ(Pixel(100, 100), kRed);
  EXPECT_EQ(Pixel(93, 107), kRed);
  EXPECT_EQ(Pixel(85, 100), kBlack);
  EXPECT_EQ(Pixel(100, 115), kBlack);
  EXPECT_EQ(Pixel(10, 10), kBlack);
  EXPECT_EQ(zyr::GetParticleDrawnQuadCount(), 1);
}

TEST_F(ParticlesOnOpenGL, AnEmitterFixedToTheScreenIgnoresTheViewOffset) {
  const uint32_t world = RedParticle(100, 50);
  const uint32_t fixed = RedParticle(100, 150);
  zyr::FixParticlesToScreen(fixed, 1);
  // The offset is subtracted from world positions: 100 - 60 = 40.
  zyr::SetViewOffset(60, 0);
  Draw();
  EXPECT_EQ(Pixel(40, 50), kRed);  // moved with the view
  EXPECT_EQ(Pixel(100, 50), kBlack);
  EXPECT_EQ(Pixel(100, 150), kRed);  // stays
  EXPECT_EQ(Pixel(40, 150), kBlack);
  EXPECT_EQ(zyr::GetParticlesExists(world), 1);
}

}  // namespace
