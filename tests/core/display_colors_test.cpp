// Packed colours, the clear and border colours, and the screen clear that uses them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "display_fixture.h"
#include "zyr.h"

namespace {

using namespace zyr;
using displaytest::DisplayTest;
using displaytest::DisplaySetup;

// Red sits in the lowest byte and alpha in the highest; MakeColor fills in alpha 255, while
// MakeColorAlpha keeps the one it is given.
TEST(PackedColors, ChannelsSitInTheirBytes) {
  const struct {
    uint32_t packed, red, green, blue, alpha;
  } cases[] = {
      {MakeColor(255, 0, 0), 255, 0, 0, 255},
      {MakeColor(1, 2, 3), 1, 2, 3, 255},
      {MakeColor(0, 0, 256), 0, 0, 0, 255},  // blue is taken modulo 256
      {MakeColorAlpha(1, 2, 3, 4), 1, 2, 3, 4},
      {MakeColorAlpha(0, 0, 0, 200), 0, 0, 0, 200},  // alpha above 127 reads back unsigned
      {MakeColorAlpha(0, 0, 0, 0), 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.packed);
    EXPECT_EQ(c.packed, c.red | c.green << 8 | c.blue << 16 | c.alpha << 24);
    EXPECT_EQ(GetColorRed(c.packed), c.red);
    EXPECT_EQ(GetColorGreen(c.packed), c.green);
    EXPECT_EQ(GetColorBlue(c.packed), c.blue);
    EXPECT_EQ(GetColorAlpha(c.packed), c.alpha);
  }
  // Written as hex the channels read backwards: 0x12 is the last byte and the implied alpha 0xFF
  // the first.
  EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0xFF563412u);
}

class ScreenClear : public DisplayTest {
 protected:
  // The default setup leaves borders 656 pixels wide at the left and right, so pixel (0, 0) is a
  // border pixel.
  explicit ScreenClear(const DisplaySetup& setup = {}) : DisplayTest(setup) {}

  // The screen pixel at (x, y) after a clear, as red, green, blue, alpha bytes.
  std::array<uint8_t, 4> Pixel(int x, int y) {
    uint8_t* pixels = nullptr;
    renderer->GetDataFromScreen(&pixels, x, y, 1, 1);
    // The array filled in by GetDataFromScreen belongs to the caller; this frees it once the four
    // bytes are copied out.
    const std::unique_ptr<uint8_t[]> owned(pixels);
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
  }
};

using Rgba = std::array<uint8_t, 4>;

TEST_F(ScreenClear, BordersTakeTheBorderColor) {
  SetBorderColor(1, 2, 3);
  SetClearColor(10, 20, 30);
  ClearScreen();
  EXPECT_EQ(Pixel(0, 0), (Rgba{1, 2, 3, 0}));
  // The fixture clears the records after its reset, so only this test's clear is counted.
  EXPECT_EQ(renderer->Count("ClearRenderTarget"), 1);
}

// The fixture has already called SetBorderColor(0, 0, 0), so a black border must still count as
// following the clear colour. Once the border is 1, 2, 3, a later SetClearColor must leave it
// alone.
TEST_F(ScreenClear, TheBorderFollowsTheClearColorUntilSetApart) {
  SetClearColor(10, 20, 30);
  ClearScreen();
  EXPECT_EQ(Pixel(0, 0), (Rgba{10, 20, 30, 0}));
  SetBorderColor(1, 2, 3);
  SetClearColor(40, 50, 60);
  ClearScreen();
  EXPECT_EQ(Pixel(0, 0), (Rgba{1, 2, 3, 0}));
}

class BorderlessClear : public ScreenClear {
 protected:
  // Surface and virtual resolution are both 200 x 100, so no border remains and even the corner
  // pixels show the clear colour.
  BorderlessClear() : ScreenClear(DisplaySetup{kRendererOpenGL2, 200, 100, 200, 100}) {}
};

TEST_F(BorderlessClear, WithoutBordersTheClearColorFillsTheScreen) {
  SetBorderColor(1, 2, 3);
  SetClearColor(10, 20, 30);
  ClearScreen();
  EXPECT_EQ(Pixel(0, 0), (Rgba{10, 20, 30, 0}));
  EXPECT_EQ(Pixel(199, 99), (Rgba{10, 20, 30, 0}));
}

}  // namespace
