// Text layout: character positions of fixed-width glyphs under each alignment, wrapping at a
// maximum width (in units or in characters), line counts and totals, rotation, moving a snapping
// text in whole device pixels, the hit test, and the batched draw's flush size.
#include <vector>

#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text_fixture.h"

namespace {

using texttest::Texts;
using zyr::cImage;
using zyr::cText;

// Runs every layout check on glyphs of one fixed size, so that the expected positions are plain
// sums of 8 across and 10 down. Fixed builds a text from the shared font image, and Lefts and Tops
// read back where its character sprites ended up, in string order. The tests then change one
// property at a time and compare positions, totals, hits or the draws recorded by the renderer.
class Layout : public Texts {
 protected:
  // A font image of 16 x 6 cells of 8 x 10 pixels: glyphs 8 units wide at size 10.
  Layout() {
    std::vector<uint8_t> pixels(128 * 60 * 4, 255);
    grid_.LoadFromData(128, 60, pixels.data(), 0);
  }

  // The string goes in last, after everything that shapes the layout. Passing nullptr lets a test
  // set further properties, such as line spacing or a smaller size, before it gives the string
  // itself. The top is 50 in every test that doesn't move the text.
  cText* Fixed(const char* string, int alignment = 0, float maxWidth = 0, float x = 0) {
    cText* text = Text(nullptr);
    text->SetFontImage(&grid_);
    text->SetSize(10);
    text->SetAlignment(alignment);
    text->SetMaxWidth(maxWidth);
    text->SetPosition(x, 50);
    text->SetString(string);
    return text;
  }

  // Stops at the string's length, not the capacity, because a text can hold spare sprites beyond
  // its string.
  static std::vector<float> Lefts(const cText* text) {
    std::vector<float> lefts;
    for (uint32_t i = 0; i < text->GetLength(); ++i) lefts.push_back(text->GetCharSprite(i)->GetX());
    return lefts;
  }
  static std::vector<float> Tops(const cText* text) {
    std::vector<float> tops;
    for (uint32_t i = 0; i < text->GetLength(); ++i) tops.push_back(text->GetCharSprite(i)->GetY());
    return tops;
  }

  // A member because Fixed hands its address to the texts, which still need the image after Fixed
  // returns.
  cImage grid_;
};

// Five glyphs make a line of 40, so from x = 100 centring starts it at 100 - 20 = 80 and right
// alignment at 100 - 40 = 60.
TEST_F(Layout, FixedWidthGlyphsUnderEachAlignment) {
  struct Case {
    const char* name;
    int alignment;
    std::vector<float> lefts;
  } cases[] = {
      {"left", 0, {100, 108, 116, 124, 132}},
      {"centre", 1, {80, 88, 96, 104, 112}},
      {"right", 2, {60, 68, 76, 84, 92}},
  };
  for (const Case& c : cases) {
    cText* text = Fixed("abcde", c.alignment, 0, 100);
    EXPECT_EQ(Lefts(text), c.lefts) << c.name;
    EXPECT_EQ(Tops(text), std::vector<float>(5, 50)) << c.name;
    EXPECT_FLOAT_EQ(text->GetTotalWidth(), 40) << c.name;
    EXPECT_FLOAT_EQ(text->GetTotalHeight(), 10) << c.name;
    EXPECT_EQ(text->GetLines(), 1u) << c.name;
  }
}

TEST_F(Layout, WrapsAfterTheLastSpaceWhichCountsInWidthButNotInCentring) {
  // Four glyphs fit in 32, but the break falls after the space, leaving "ab " (24 wide) above
  // "cd".
  cText* left = Fixed("ab cd", 0, 32);
  EXPECT_EQ(Lefts(left), (std::vector<float>{0, 8, 16, 0, 8}));
  EXPECT_EQ(Tops(left), (std::vector<float>{50, 50, 50, 60, 60}));
  EXPECT_FLOAT_EQ(left->GetTotalWidth(), 24);
  EXPECT_EQ(left->GetLines(), 2u);

  // Centring leaves out the trailing space: "ab" is 16 wide and starts at 100 - 8 = 92, with the
  // space following at 108.
  cText* centred = Fixed("ab cd", 1, 32, 100);
  EXPECT_EQ(Lefts(centred), (std::vector<float>{92, 100, 108, 92, 100}));
  EXPECT_FLOAT_EQ(centred->GetTotalWidth(), 24);
}

// The heights fit rows * (10 + spacing) - spacing, where a row holds at least one character:
// "a\nb" gives 2 * 13 - 3 = 23, and the empty string 0 - 5 = -5. The line count can exceed those
// rows: "a\n" counts two lines but is only 10 high.
TEST_F(Layout, LinesAndTotals) {
  struct Case {
    const char* name;
    const char* string;
    float maxWidth, lineSpacing;
    uint32_t lines;
    float totalHeight, totalWidth;
  } cases[] = {
      {"a word wider than the maximum is cut", "abcdefgh", 20, 0, 4, 40, 16},
      {"a negative maximum counts characters", "abcdefghij", -3, 2, 3, 22, 40},
      {"a trailing newline counts a line", "a\n", 0, 0, 2, 10, 8},
      {"two lines with line spacing", "a\nb", 0, 3, 2, 23, 8},
      {"the empty string", "", 0, 5, 1, -5, 0},
  };
  for (const Case& c : cases) {
    cText* text = Fixed(nullptr, 0, c.maxWidth);
    text->SetLineSpacing(c.lineSpacing);
    text->SetString(c.string);
    EXPECT_EQ(text->GetLines(), c.lines) << c.name;
    EXPECT_FLOAT_EQ(text->GetTotalHeight(), c.totalHeight) << c.name;
    EXPECT_NEAR(text->GetTotalWidth(), c.totalWidth, 1e-4) << c.name;  // a newline is 0.00001 wide
  }
  // With a maximum of -3 the ten characters fall into two rows of five, which is where the table's
  // width of 40 and height of 10 + 2 + 10 = 22 come from.
  cText* counted = Fixed("abcdefghij", 0, -3);
  EXPECT_EQ(Tops(counted), (std::vector<float>{50, 50, 50, 50, 50, 60, 60, 60, 60, 60}));
}

// Spacing goes between characters and not after the last: 3 * 8 + 2 * 2 = 28.
TEST_F(Layout, SpacingWidensTheLineBetweenCharacters) {
  cText* text = Fixed("abc");
  text->SetSpacing(2);
  EXPECT_EQ(Lefts(text), (std::vector<float>{0, 10, 20}));
  EXPECT_FLOAT_EQ(text->GetTotalWidth(), 28);
}

TEST_F(Layout, ARotatedBlockTurnsAboutThePosition) {
  cText* text = Fixed("ab", 0, 0, 100);
  text->SetAngle(90);
  // The second character's centre, 12 units right of the origin, is now 12 units below it.
  const zyr::cSprite* second = text->GetCharSprite(1);
  // The centre starts at (12, 5) from the position, and a quarter turn takes that to (-5, 12).
  EXPECT_NEAR(second->GetXByOffset(), 100 - 5, 1e-3);
  EXPECT_NEAR(second->GetYByOffset(), 50 + 12, 1e-3);
  EXPECT_FLOAT_EQ(second->GetAngle(), 90);
  text->SetCharAngle(1, 10);
  text->SetSpacing(0);  // every layout gives the characters the text's angle again
  EXPECT_FLOAT_EQ(text->GetCharAngle(1), 90);
}

TEST_F(Layout, ASnappingTextMovesInWholeDevicePixelsFromItsOrigin) {
  // Two units a device pixel.
  displaytest::ResetDisplay({zyr::kRendererOpenGL2, 500, 500, 1000, 1000});
  cText* text = TrueTypeText("H", 20);
  text->SetPosition(0, 0);
  const float left = text->GetCharSprite(0)->GetX();
  // 2/3 of a unit is a third of a pixel and rounds to no move; 4/3 is two thirds of a pixel and
  // rounds to one, which is 2 units. GetX still returns the position as requested.
  text->SetPosition(2.0f / 3, 0);
  EXPECT_FLOAT_EQ(text->GetCharSprite(0)->GetX(), left);
  EXPECT_FLOAT_EQ(text->GetOriginX(), 0);
  text->SetPosition(4.0f / 3, 0);
  EXPECT_FLOAT_EQ(text->GetCharSprite(0)->GetX(), left + 2);
  EXPECT_FLOAT_EQ(text->GetOriginX(), 2);
  EXPECT_FLOAT_EQ(text->GetX(), 4.0f / 3);
}

TEST_F(Layout, HitsAreStrictlyInsideTheUnrotatedBlock) {
  cText* text = Fixed("abcde", 1, 0, 100);  // x 80..120, y 50..60
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{100, 55, true}, {80, 55, false}, {120, 55, false}, {100, 50, false}, {81, 59, true}};
  for (const Case& c : cases) EXPECT_EQ(text->GetHitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
  // Turned, the block would cover x 90..100 and y 30..70, putting (100, 55) on its edge and (85,
  // 55) outside. Both hits below therefore show that the angle is ignored.
  text->SetAngle(90);
  EXPECT_TRUE(text->GetHitTest(100, 55));
  text->SetScissorPixels(1, 1, 1, 1);
  text->SetScissor(0, 0, 90, 100);  // still limits the hit test under a pixel scissor
  EXPECT_FALSE(text->GetHitTest(100, 55));
  EXPECT_TRUE(text->GetHitTest(85, 55));
}

TEST_F(Layout, ALongTextDrawsInFlushesOf14901Quads) {
  cText* text = Fixed(nullptr, 0, 990);
  // Glyphs are now 0.4 wide, so a line of 990 takes about 2475 of them and the 20000 fill only
  // nine short lines.
  text->SetSize(0.5f);
  text->SetString(std::string(20000, 'x').c_str());
  renderer.ClearRecords();
  text->Draw();
  std::vector<uint32_t> counts;
  for (const zyrtest::RecordedDraw& draw : renderer.Draws()) counts.push_back(draw.count);
  // Each quad counts as 6, and the second flush takes the remaining 20000 - 14901 = 5099.
  EXPECT_EQ(counts, (std::vector<uint32_t>{14901 * 6, 5099 * 6}));
  EXPECT_EQ(renderer.Count("BindPipeline"), 1);
  EXPECT_EQ(renderer.Count("BindShaderConstants"), 1);  // the extended pass has nothing to draw
}

TEST_F(Layout, OffScreenAndHiddenTextsDrawNothing) {
  cText* text = Fixed("abc");
  text->SetPosition(5000, 5000);
  text->Draw();
  // Back on the screen first, so that only the visibility can stop the second draw.
  text->SetPosition(0, 0);
  text->SetVisible(false);
  text->Draw();
  EXPECT_TRUE(renderer.Draws().empty());
}

}  // namespace
