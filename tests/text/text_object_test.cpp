// The text object: bitmap glyphs with the Windows-1252 mapping, control characters, capacity
// growth and its hidden spare sprites, per-character bold, TrueType sizes and faces scaled to the
// device, tabs, the render state, and deleting the images and fonts texts use.
#include "images/cimage.h"
#include "sprites/csprite.h"
#include "text/glyphcoverage.h"
#include "core/registries.h"
#include "text_fixture.h"
#include "zyr.h"

namespace {

using texttest::Texts;
using zyr::cFont;
using zyr::cImage;
using zyr::cSprite;
using zyr::cText;

using TextObject = Texts;

TEST_F(TextObject, BitmapCharactersBeyondAsciiShowTheirWindows1252Glyph) {
  struct Case {
    const char* name;
    const char* utf8;
    bool extended;
    uint32_t glyph;  // index into the basic or the extended glyph list
  } cases[] = {
      {"euro sign", "\u20AC", true, 0x80 - 128},
      {"en dash", "\u2013", true, 0x96 - 128},
      {"trade mark", "\u2122", true, 0x99 - 128},
      {"e acute", "\u00E9", true, 0xE9 - 128},
      {"CJK, not in the code page", "\u4E2D", false, '?' - 32},
      {"letter", "b", false, 'b' - 32},
      {"newline", "\n", false, 0},
  };
  cImage** basic = cText::GetDefaultFontImage()->GetFontImages();
  cImage** extended = cText::GetDefaultExtendedFontImage()->GetExtendedFontImages();
  for (const Case& c : cases) {
    cText* text = Text(c.utf8);
    const cImage* expected = c.extended ? extended[c.glyph] : basic[c.glyph];
    EXPECT_EQ(text->GetCharSprite(0)->GetImage(), expected) << c.name;
  }
}

TEST_F(TextObject, ControlCharactersTakeTheSpaceGlyphAtTheMinimumWidth) {
  cText* text = Text(nullptr);
  text->SetSize(10);
  text->SetString("a\tb");
  EXPECT_FLOAT_EQ(text->GetCharSprite(1)->GetWidth(), cSprite::kMinSize);
  EXPECT_FLOAT_EQ(text->GetCharSprite(1)->GetHeight(), 10);
  EXPECT_GT(text->GetCharSprite(0)->GetWidth(), 1);
}

TEST_F(TextObject, CapacityGrowsWithTheStringAndSpareSpritesStayHidden) {
  cText* text = Text(nullptr, 20);
  text->SetString("0123456789");
  EXPECT_EQ(text->GetCapacity(), 20u);
  text->SetVisible(true);
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(text->GetCharSprite(i)->GetVisible(), i < 10) << i;
  cSprite* first = text->GetCharSprite(0);
  text->SetString("abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(text->GetCapacity(), 25u);
  EXPECT_EQ(text->GetCharSprite(0), first);  // sprites are reused
  text->SetString("");
  for (uint32_t i = 0; i < 25; ++i) EXPECT_FALSE(text->GetCharSprite(i)->GetVisible()) << i;
  EXPECT_EQ(text->GetCapacity(), 25u);
}

TEST_F(TextObject, ANewStringClearsPerCharacterBoldAndARebuildKeepsIt) {
  cText* text = TrueTypeText("abc", 31);
  const float regular = text->GetCharSprite(1)->GetWidth();
  text->SetCharBold(3, true);  // beyond the string: nothing
  text->SetCharBold(1, true);
  EXPECT_EQ(text->GetCharStyle(1), 1);
  EXPECT_FLOAT_EQ(text->GetCharSprite(1)->GetWidth(), regular + 2);  // ceil(31 / 30) pixels
  text->SetSize(40);
  EXPECT_EQ(text->GetCharStyle(1), 1);
  text->SetString("abc");
  EXPECT_EQ(text->GetCharStyle(1), 0);

  // A bold character of a bold text is as bold as its neighbours.
  cText* bold = TrueTypeText("abc", 31);
  bold->SetBold(true);
  bold->SetCharBold(1, true);
  EXPECT_FLOAT_EQ(bold->GetCharSprite(1)->GetWidth(), regular + 2);
  bold->SetString("abc");
  bold->SetCharBold(1, true);
  bold->SetSize(31.5f);
  bold->SetSize(31);  // the rebuild takes the glyph again
  EXPECT_FLOAT_EQ(bold->GetCharSprite(1)->GetWidth(), regular + 2);

  cText* bitmap = Text("abc");
  const cImage* glyph = bitmap->GetCharSprite(1)->GetImage();
  bitmap->SetCharBold(1, true);
  EXPECT_EQ(bitmap->GetCharStyle(1), 1);
  EXPECT_EQ(bitmap->GetCharSprite(1)->GetImage(), glyph);
}

TEST_F(TextObject, TrueTypeSizesPickAFaceAndScaleItsGlyphsToTheDevice) {
  struct Case {
    float size;
    int facePixels;
    float glyphScale;
  } cases[] = {{250, 200, 1.25f}, {0, 3, 0}, {-4, 3, 0}, {20.4f, 20, 1}};
  for (const Case& c : cases) {
    cText* text = TrueTypeText("H", c.size);
    ASSERT_NE(text->GetFace(), nullptr);
    EXPECT_EQ(text->GetFace()->GetPixelSize(), c.facePixels) << c.size;
    EXPECT_FLOAT_EQ(text->GetGlyphScale(), c.glyphScale) << c.size;
  }
}

TEST_F(TextObject, TrueTypeSizesFollowTheDevicePixelSize) {
  // 1000 virtual units across 500 device pixels: two units a pixel.
  displaytest::ResetDisplay({zyr::kRendererOpenGL2, 500, 500, 1000, 1000});
  cText* text = TrueTypeText("H", 41);
  EXPECT_EQ(text->GetFace()->GetPixelSize(), 20);  // 20.5 rounds to even
  EXPECT_FLOAT_EQ(text->GetSize(), 40);
  EXPECT_FLOAT_EQ(text->GetRequestedSize(), 41);
  const zyr::cFontImage* glyph = text->GetCharSprite(0)->GetFontImage();
  EXPECT_FLOAT_EQ(text->GetCharSprite(0)->GetWidth(), float(glyph->GetWidth()) * 2);
}

TEST_F(TextObject, ATrueTypeTabIsFourSpacesTimesTheDeviceRatioOnceMore) {
  displaytest::ResetDisplay({zyr::kRendererOpenGL2, 500, 500, 1000, 1000});
  cText* text = TrueTypeText("\t", 40);
  const float space = text->GetFace()->GetGlyph(' ', 0)->GetAdvance();
  EXPECT_FLOAT_EQ(text->GetCharSprite(0)->GetWidth(), 4 * space * 2);
}

TEST_F(TextObject, TextsDrawWithAlphaBlendingAndWithoutDepth) {
  cText* text = Text("a");
  EXPECT_EQ(text->GetRenderState().flags, 0x23132u);
  text->SetTransparency(3);
  EXPECT_EQ(text->GetTransparency(), 3);
  EXPECT_EQ(text->GetRenderState().flags, 0x23132u);
  text->SetTransparency(0);
  EXPECT_FALSE(text->GetRenderState().flags & zyr::kRenderBlend);
  EXPECT_TRUE(text->GetRenderState().flags & zyr::kRenderDepthWrite);
  EXPECT_EQ(text->GetShader(), zyr::ZYRShader::g_pDefaultTexColor);
  text->SetFont(nullptr);
  EXPECT_EQ(text->GetShader(), zyr::ZYRShader::g_pDefaultFont);
  EXPECT_EQ(text->GetFont(), cFont::GetDefaultFont());
  EXPECT_TRUE(text->GetFlags() & zyr::kTextSnap);
  text->SetFontImage(nullptr);
  EXPECT_EQ(text->GetShader(), zyr::ZYRShader::g_pDefaultTexColor);
  EXPECT_FALSE(text->GetFlags() & zyr::kTextSnap);
}

TEST_F(TextObject, NewTextsTakeTheDefaultFontWhileTheSwitchIsOn) {
  cText* before = Text("a");
  cText::SetTrueTypeDefault(true);
  cText* after = Text("a", 3);
  cText::SetTrueTypeDefault(false);
  EXPECT_EQ(before->GetFont(), nullptr);
  EXPECT_EQ(after->GetFont(), cFont::GetDefaultFont());
  EXPECT_NE(after->GetCharSprite(0)->GetFontImage(), nullptr);
}

TEST_F(TextObject, DeletingTheOwnFontImageFallsBackToTheDefault) {
  cImage* own = new cImage("ascii.png");
  cText* text = Text("a");
  text->SetFontImage(own);
  EXPECT_EQ(text->GetCharSprite(0)->GetImage(), own->GetFontImages()['a' - 32]);
  delete own;
  EXPECT_EQ(text->GetFontImage(), nullptr);
  EXPECT_EQ(text->GetCharSprite(0)->GetImage(), cText::GetDefaultFontImage()->GetFontImages()['a' - 32]);
}

TEST_F(TextObject, DeletingTheDefaultFontImageRevertsToTheBuiltIn) {
  cImage* builtIn = cText::GetDefaultFontImage();
  cImage* mine = new cImage("ascii.png");
  cText* text = Text("a");
  cText::SetDefaultFontImage(mine);
  text->Draw();  // follows the new default
  EXPECT_EQ(text->GetCharSprite(0)->GetImage(), mine->GetFontImages()['a' - 32]);
  delete mine;
  EXPECT_EQ(cText::GetDefaultFontImage(), builtIn);
  text->Draw();
  EXPECT_EQ(text->GetCharSprite(0)->GetImage(), builtIn->GetFontImages()['a' - 32]);
}

TEST_F(TextObject, ADefaultFontImageIsNotAnUnassignedImage) {
  cImage* mine = new cImage("ascii.png");
  zyr::imageRegistry.AddItem(mine, 77);
  const uint32_t unassigned = zyr::GetUnassignedImages();
  cText::SetDefaultFontImage(mine);
  EXPECT_EQ(zyr::GetUnassignedImages(), unassigned - 1);
  zyr::imageRegistry.RemoveItem(77);
  delete mine;
}

// A font deleted under its texts: they go back to the default font first, so they never show a
// glyph of the deleted faces (the sanitizer pass checks the draws), and the deletion is reported.
TEST_F(TextObject, DeletingAFontInUseLeavesItsTextsOnTheDefaultFont) {
  cFont* font = new cFont(texttest::kDejaVuMono);
  cText* text = TrueTypeText("Hi", 20, font);
  delete font;
  EXPECT_EQ(TakeReports(), "Deleted font whilst it is still in use, this could cause a crash\n");
  EXPECT_EQ(text->GetFont(), cFont::GetDefaultFont());
  EXPECT_EQ(text->GetCharSprite(0)->GetFontImage()->GetCode(), uint32_t('H'));
  text->Draw();
  text->SetString("Hello");
  text->Draw();
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(TextObject, OneBitGlyphPixelsBecomeFullCoverage) {
  const uint8_t rows[2] = {0xA0, 0x40};  // 1 0 1 / 0 1 0
  zyr::GlyphBitmap bitmap;
  bitmap.buffer = rows;
  bitmap.pitch = 1;
  bitmap.width = 3;
  bitmap.rows = 2;
  bitmap.mode = zyr::kGlyphPixelsMono;
  uint8_t out[8] = {};
  ASSERT_TRUE(zyr::CopyGlyphCoverage(bitmap, out, 4));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{255, 0, 255, 0, 0, 255, 0, 0}));
  bitmap.mode = 5;  // colour and sub-pixel bitmaps are refused
  EXPECT_FALSE(zyr::CopyGlyphCoverage(bitmap, out, 4));
}

}  // namespace

namespace {

// A text's world scissor (100, 200) - (300, 250) as render-target pixels, with the view moved
// by (50, 0) and a 1000 x 1000 screen: rows from the bottom on the screen of a renderer whose y
// is not inverted, from the top otherwise, and from the top in a 500 x 500 image target (stored
// upside down or not); a text fixed to the screen ignores the view.
TEST_F(TextObject, TheWorldScissorBecomesRenderTargetPixels) {
  struct Case {
    const char* name;
    int invertY, flipYForImages;
    bool toImage, fixed;
    std::vector<int> pixels;
  } cases[] = {
      {"screen, y up", 0, 1, false, false, {50, 750, 200, 50}},
      {"screen, y down", 1, 0, false, false, {50, 200, 200, 50}},
      {"fixed text", 0, 1, false, true, {100, 750, 200, 50}},
      {"image stored upside down", 0, 1, true, false, {25, 100, 100, 25}},
      {"image, y down", 1, 0, true, false, {25, 100, 100, 25}},
  };
  const uint32_t target = zyr::CreateRenderImage(500, 500, 0, 0);
  zyr::SetViewOffset(50, 0);
  for (const Case& c : cases) {
    renderer.invertY = c.invertY;
    renderer.flipYForImages = c.flipYForImages;
    if (c.toImage) zyr::SetRenderToImage(target, 0);
    cText* text = Text("abc");
    text->FixToScreen(c.fixed);
    text->SetScissor(300, 250, 100, 200);
    text->Draw();
    const zyr::ZYRRenderState& state = text->GetRenderState();
    EXPECT_EQ((std::vector<int>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight}), c.pixels)
        << c.name;
    zyr::SetRenderToScreen();
  }
  renderer.invertY = 0;
  renderer.flipYForImages = 1;
  zyr::DeleteImage(target);
}

}  // namespace
