// Drawing into images on OpenGL 2 under X (xvfb-run), read back from the image: a gradient drawn
// by a sprite into a render image, and a file loaded at a scale (drawn on the GPU), come out the
// same way up as they went in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../../platform/windows/source/windowscore_window.h"
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

using Pixels = std::vector<uint8_t>;

// 64 x 64 pixels whose red is four times the row and green four times the column.
Pixels Gradient(uint32_t width, uint32_t height) {
  Pixels pixels;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) pixels.insert(pixels.end(), {uint8_t(y * 4), uint8_t(x * 4), 90, 255});
  return pixels;
}

Pixels PixelsOf(uint32_t id) {
  uint8_t* data = nullptr;
  const uint32_t size = zyr::GetImagePtr(id)->GetRawData(&data);
  Pixels pixels(data, data + size);
  delete[] data;
  return pixels;
}

class RenderImagesOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, 200, 200, "Render images", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    zyr::SetVirtualResolution(200, 200);
    zyr::SetClearColor(0, 0, 0);
    zyr::SetBorderColor(0, 0, 0);
    zyr::SetDefaultMagFilter(0);
    zyr::SetDefaultMinFilter(0);
  }
  void TearDown() override {
    zyr::spriteMgr.ClearAll();
    sprite_.reset();
    zyr::DeleteAllImages();
    zyr::SetDefaultMagFilter(1);
    zyr::SetDefaultMinFilter(1);
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // A registered image of the pixels through a memblock.
  static void MakeImage(uint32_t id, uint32_t width, uint32_t height, const Pixels& pixels) {
    const uint32_t memblock = zyr::CreateMemblock(12 + uint32_t(pixels.size()));
    for (uint32_t i = 0; i < 2; ++i) zyr::SetMemblockInt(memblock, i * 4, int(i ? height : width));
    zyr::SetMemblockInt(memblock, 8, 32);
    for (uint32_t i = 0; i < pixels.size(); ++i) zyr::SetMemblockByte(memblock, 12 + i, pixels[i]);
    zyr::CreateImageFromMemblock(id, memblock);
    zyr::DeleteMemblock(memblock);
  }

  winapi::HWND window_ = nullptr;
  std::unique_ptr<zyr::cSprite> sprite_;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(RenderImagesOnOpenGL, AGradientDrawnIntoARenderImageReadsBackTheSameWayUp) {
  MakeImage(1, 64, 64, Gradient(64, 64));
  zyr::CreateRenderImage(2, 64, 64, 0, 0);
  sprite_ = std::make_unique<zyr::cSprite>(zyr::GetImagePtr(1));
  sprite_->SetSize(200, 200);
  sprite_->SetPosition(0, 0);
  zyr::spriteMgr.AddSprite(sprite_.get());

  zyr::SetRenderToImage(2, 0);
  zyr::ClearScreen();
  zyr::Render();
  zyr::SetRenderToScreen();
  EXPECT_EQ(PixelsOf(2), Gradient(64, 64));

  // The screen is drawn the same way up as the image.
  zyr::ClearScreen();
  zyr::Render();
  const uint32_t grab = zyr::GetImage(0, 0, 200, 200);
  const Pixels screen = PixelsOf(grab);
  ASSERT_EQ(screen.size(), 200u * 200 * 4);
  EXPECT_LT(screen[(2 * 200 + 100) * 4], 16);         // top row: red near 0
  EXPECT_GT(screen[(197 * 200 + 100) * 4], 240);      // bottom row: red near 252
  EXPECT_LT(screen[(100 * 200 + 2) * 4 + 1], 16);     // left column: green near 0
  EXPECT_EQ(zyr::GetErrorOccurred(), 0);
}

TEST_F(RenderImagesOnOpenGL, AnImageLoadedAtAScaleIsDrawnTheSameWayUp) {
  MakeImage(1, 64, 64, Gradient(64, 64));
  zyr::SaveImage(1, "gradient.png");
  zyr::LoadImageResized(2, "gradient.png", 1, 1, 0);
  EXPECT_EQ(PixelsOf(2), Gradient(64, 64));

  const uint32_t half = zyr::LoadImageResized("gradient.png", 0.5f, 0.25f, 0);
  EXPECT_EQ(zyr::GetImageWidth(half), 32.0f);
  EXPECT_EQ(zyr::GetImageHeight(half), 16.0f);
  const Pixels pixels = PixelsOf(half);
  EXPECT_LT(pixels[0], 16);                  // top left: red and green near 0
  EXPECT_GT(pixels[(15 * 32) * 4], 230);     // bottom left: red near 252
  EXPECT_GT(pixels[31 * 4 + 1], 230);        // top right: green near 252

  zyr::LoadImageResized(3, "gradient.png", 0, 1, 0);
  EXPECT_EQ(zyr::GetImageExists(3), 0);
}

}  // namespace
