// Texts on OpenGL 2 under X (xvfb-run), read back from the screen: a bitmap-font "H" and a
// TrueType "H" light pixels inside the cell their character takes, and none outside it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../platform/windows/source/windowscore_window.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "text/ctext.h"
#include "core/registries.h"
#include "renderer.h"
#include "support/message_sink.h"
#include "support/temp_folder.h"
#include "zyr.h"

#include <winapi/test.h>

namespace {

class TextsOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    window_ = zyr::createWindow(nullptr, 200, 200, "Texts", -1, -1, false);
    ASSERT_NE(window_, nullptr);
    zyr::InitGraphics(window_, 2, 0);
    ASSERT_NE(zyr::GetRenderer(), nullptr);
    zyr::SetVirtualResolution(200, 200);
    zyr::SetClearColor(0, 0, 0);
    zyr::SetBorderColor(0, 0, 0);
  }
  void TearDown() override {
    zyr::CleanUp();
    if (window_) winapi::DestroyWindow(window_);
  }

  // Lit pixels (any channel above 64) of the screen inside and outside the rectangle.
  static void CountLit(int x1, int y1, int x2, int y2, int& inside, int& outside) {
    uint8_t* pixels = nullptr;
    zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200);
    inside = outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const uint8_t* p = pixels + (y * 200 + x) * 4;
        if (p[0] <= 64 && p[1] <= 64 && p[2] <= 64) continue;
        (x >= x1 && x < x2 && y >= y1 && y < y2 ? inside : outside)++;
      }
    }
    delete[] pixels;
  }

  winapi::HWND window_ = nullptr;
  zyrtest::TempReadWriteFolders folders_;
  zyrtest::MessageSink sink_;
};

TEST_F(TextsOnOpenGL, BitmapAndTrueTypeCharactersCoverTheirCell) {
  for (bool trueType : {false, true}) {
    zyr::CreateText(1, "H");
    if (trueType) zyr::SetTextFont(1, 0);
    zyr::SetTextSize(1, 40);
    zyr::SetTextPosition(1, 60, 80);
    const zyr::cSprite* character = zyr::textRegistry.GetItem(1)->GetCharSprite(0);
    const int x1 = int(character->GetX()), y1 = int(character->GetY());
    const int x2 = int(character->GetX() + character->GetWidth()) + 1;
    const int y2 = int(character->GetY() + character->GetHeight()) + 1;
    zyr::ClearScreen();
    zyr::Render();
    int inside = 0, outside = 0;
    CountLit(x1, y1, x2, y2, inside, outside);
    EXPECT_GT(inside, 100) << (trueType ? "TrueType" : "bitmap");
    EXPECT_EQ(outside, 0) << (trueType ? "TrueType" : "bitmap");
    zyr::DeleteText(1);
  }
}

}  // namespace
