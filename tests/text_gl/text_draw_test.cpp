// Texts on OpenGL 2 under X (xvfb-run), read back from the screen: a bitmap-font "H" and a
// TrueType "H" light pixels inside the cell their character takes, and none outside it; a line
// of the default bitmap font shows each glyph whole, with nothing of its neighbours in the font
// image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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

  // The screen's lit pixels: any channel above 64.
  struct Screen {
    Screen() { zyr::GetRenderer()->GetDataFromScreen(&pixels, 0, 0, 200, 200); }
    ~Screen() { delete[] pixels; }
    bool Lit(int x, int y) const {
      const uint8_t* p = pixels + (y * 200 + x) * 4;
      return p[0] > 64 || p[1] > 64 || p[2] > 64;
    }
    uint8_t* pixels = nullptr;
  };

  // Lit pixels of the screen inside and outside the rectangle.
  static void CountLit(int x1, int y1, int x2, int y2, int& inside, int& outside) {
    const Screen screen;
    inside = outside = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (screen.Lit(x, y)) (x >= x1 && x < x2 && y >= y1 && y < y2 ? inside : outside)++;
      }
    }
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

// Glyphs with descenders, bars that reach the cell's edges, and letters whose cells border those
// glyphs' cells in the font image, in two lines. At three screen pixels to an image pixel, a glyph
// cut at its cell's edge, or a neighbour's pixels sampled across it, light the outermost pixels of
// the character's box; each character must show, and nothing may show outside the boxes.
TEST_F(TextsOnOpenGL, DefaultBitmapFontDrawsEachGlyphWholeAndAlone) {
  const char* lines[] = {"gjpqy", "_|wz("};
  for (uint32_t id : {1u, 2u}) {
    zyr::CreateText(id, lines[id - 1]);
    zyr::SetTextSize(id, 48);
    zyr::SetTextPosition(id, 20, 100.0f * id - 80);
  }
  zyr::ClearScreen();
  zyr::Render();
  const Screen screen;
  std::vector<bool> inBox(200 * 200, false);
  for (uint32_t id : {1u, 2u}) {
    const zyr::cText* text = zyr::textRegistry.GetItem(id);
    for (uint32_t i = 0; lines[id - 1][i]; ++i) {
      const char c = lines[id - 1][i];
      const zyr::cSprite* character = text->GetCharSprite(i);
      const int x1 = int(character->GetX()), y1 = int(character->GetY());
      const int x2 = x1 + int(character->GetWidth()), y2 = y1 + int(character->GetHeight());
      ASSERT_TRUE(x1 >= 0 && y1 >= 0 && x2 <= 200 && y2 <= 200) << c;
      int lit = 0, edge = 0;
      for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
          inBox[y * 200 + x] = true;
          if (!screen.Lit(x, y)) continue;
          ++lit;
          if (x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1) ++edge;
        }
      }
      EXPECT_GT(lit, 20) << "'" << c << "' shows nothing";
      EXPECT_EQ(edge, 0) << "'" << c << "' lights the edge of its box";
    }
  }
  int outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) outside += screen.Lit(x, y) && !inBox[y * 200 + x];
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
