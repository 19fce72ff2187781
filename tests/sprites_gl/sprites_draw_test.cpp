// Sprites on OpenGL 2 under X (xvfb-run), read back from the screen: overlapping sprites show the
// front one's colour, a scissored sprite is clipped, an image is sampled, the screen clear
// fills the area inside the borders in the clear colour, and after the master reset a frame is
// black.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using zyr::cSprite;
using Colour = std::array<int, 3>;

class SpritesOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, 200, 200, "Sprites", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    ASSERT_EQ(zyr::GetDeviceWidth(), 200);
    ASSERT_EQ(zyr::GetDeviceHeight(), 200);
    zyr::SetVirtualResolution(200, 200);
    zyr::SetClearColor(0, 0, 0);
    zyr::SetBorderColor(0, 0, 0);
  }
  void TearDown() override {
    zyr::spriteMgr.ClearAll();
    sprites_.clear();
    images_.clear();
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // A coloured sprite without an image in the draw list.
  cSprite* Box(float x, float y, float size, int depth, Colour colour) {
    sprites_.push_back(std::make_unique<cSprite>());
    cSprite* sprite = sprites_.back().get();
    sprite->SetSize(size, size);
    sprite->SetPosition(x, y);
    sprite->SetDepth(depth);
    sprite->SetColor(uint32_t(colour[0]), uint32_t(colour[1]), uint32_t(colour[2]), 255);
    zyr::spriteMgr.AddSprite(sprite);
    return sprite;
  }

  static void Draw() {
    zyr::ClearScreen();
    zyr::Render();
  }

  // A pixel of the whole screen read back, (0, 0) at the top left.
  static Colour Pixel(int x, int y) {
    uint8_t* pixels = nullptr;
    zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200);
    const uint8_t* p = pixels + (y * 200 + x) * 4;
    const Colour rgb{p[0], p[1], p[2]};
    delete[] pixels;
    return rgb;
  }

  winapi::HWND window_ = nullptr;
  std::vector<std::unique_ptr<cSprite>> sprites_;
  std::vector<std::unique_ptr<zyr::cImage>> images_;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(SpritesOnOpenGL, OverlappingSpritesShowTheFrontColour) {
  Box(20, 20, 100, 30, {255, 0, 0});   // back
  Box(60, 60, 100, 10, {0, 0, 255});   // front
  Box(40, 40, 100, 20, {0, 255, 0});   // middle
  Draw();
  struct Case {
    int x, y;
    Colour colour;
  } cases[] = {{30, 30, {255, 0, 0}}, {50, 50, {0, 255, 0}}, {100, 100, {0, 0, 255}},
               {150, 150, {0, 0, 255}}, {130, 50, {0, 255, 0}}, {5, 5, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(SpritesOnOpenGL, AScissoredSpriteIsClipped) {
  cSprite* sprite = Box(0, 0, 200, 10, {255, 255, 0});
  sprite->SetScissor(50, 60, 150, 120);
  Draw();
  struct Case {
    int x, y;
    Colour colour;
  } cases[] = {{100, 90, {255, 255, 0}}, {55, 65, {255, 255, 0}}, {45, 90, {0, 0, 0}},
               {155, 90, {0, 0, 0}},     {100, 55, {0, 0, 0}},     {100, 125, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(SpritesOnOpenGL, AnImageIsSampled) {
  images_.push_back(std::make_unique<zyr::cImage>());
  std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
  images_.back()->LoadFromData(2, 1, pixels.data(), 0);
  images_.back()->SetMagFilter(0);
  sprites_.push_back(std::make_unique<cSprite>(images_.back().get()));
  cSprite* sprite = sprites_.back().get();
  sprite->SetSize(100, 50);
  sprite->SetPosition(50, 50);
  zyr::spriteMgr.AddSprite(sprite);
  Draw();
  EXPECT_EQ(Pixel(70, 70), (Colour{255, 0, 0}));
  EXPECT_EQ(Pixel(130, 70), (Colour{0, 255, 0}));
  sprite->SetFlip(1, 0);
  Draw();
  EXPECT_EQ(Pixel(70, 70), (Colour{0, 255, 0}));
}

TEST_F(SpritesOnOpenGL, TheClearFillsInsideTheBordersInTheClearColour) {
  zyr::SetVirtualResolution(100, 200);  // half as wide as the window: borders of 50 pixels
  zyr::SetBorderColor(0, 0, 255);
  zyr::SetClearColor(255, 0, 0);
  zyr::ClearScreen();
  EXPECT_EQ(Pixel(20, 100), (Colour{0, 0, 255}));
  EXPECT_EQ(Pixel(100, 100), (Colour{255, 0, 0}));
  EXPECT_EQ(Pixel(180, 100), (Colour{0, 0, 255}));
}

// Every frame element of a scene goes: the next frame is the black clear colour alone.
TEST_F(SpritesOnOpenGL, AfterAMasterResetTheNextFrameIsEmptyAndBlack) {
  zyr::SetClearColor(200, 40, 40);
  const uint32_t sprite = zyr::CreateSprite(zyr::CreateImageColor(40, 200, 40, 255));
  zyr::SetSpriteSize(sprite, 200, 200);
  zyr::CreateText("text");
  zyr::CreateObjectBox(5, 5, 5);
  zyr::CreatePointLight(1, 0, 5, 0, 50, 255, 255, 255);
  zyr::SetFogMode(1);
  zyr::SetSkyBoxVisible(1);
  zyr::Print("print");
  zyr::SetSyncRate(0, 0);
  zyr::Sync();
  Draw();  // the frame again, read back before a swap
  EXPECT_EQ(Pixel(100, 100), (Colour{40, 200, 40}));

  zyr::MasterReset();
  zyr::Sync();
  Draw();
  for (const auto& [x, y] : {std::pair{100, 100}, std::pair{0, 0}, std::pair{199, 199}, std::pair{2, 2}})
    EXPECT_EQ(Pixel(x, y), (Colour{0, 0, 0})) << x << ", " << y;
}

}  // namespace
