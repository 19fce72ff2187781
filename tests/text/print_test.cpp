// The debug print text: the formats of Print and PrintC, shown at the next render pass only and
// then forgotten; its size following the virtual width until a caller sets one; its font.
#include "text/printtext.h"
#include "core/registries.h"
#include "text_fixture.h"
#include "core/zyrstring.h"

namespace {

using texttest::Texts;
using zyr::cText;

// Every test starts with the print text created, its state reset and no pending output, since
// prints collect until a render pass takes them.
class Print : public Texts {
 protected:
  Print() {
    zyr::CreatePrintText();
    zyr::ResetAllStates();
    zyr::DrawPrintText();  // nothing left from another test
  }

  // What the next render pass shows.
  static std::string Shown() {
    // The draw must come first: it moves the collected prints into the text's string, which until
    // then holds what the previous pass showed.
    zyr::DrawPrintText();
    return zyr::GetPrintText()->GetString().GetStr();
  }
};

TEST_F(Print, FormatsAppearAtTheNextRenderPassOnly) {
  zyr::Print(3);
  zyr::PrintC(2.5f);
  EXPECT_EQ(zyr::GetPrintText()->GetString().GetLength(), 0u);
  // Print ends its value with a newline and PrintC does not; a float gets six decimals.
  EXPECT_EQ(Shown(), "3\n2.500000");
  EXPECT_EQ(Shown(), "");

  zyr::Print("");
  zyr::PrintC("");
  zyr::PrintC(4294967295u);
  zyr::Print(-7);
  zyr::Print(zyr::ZYRString("caf\xE9"));  // not UTF-8: read as Windows-1252
  zyr::PrintC(static_cast<const char*>(nullptr));
  // In call order: the empty Print adds a lone newline and the empty PrintC nothing, 4294967295
  // and -7 share a line because PrintC adds no newline, and the null pointer adds nothing.
  EXPECT_EQ(Shown(), "\n4294967295-7\ncaf\u00E9\n");
}

TEST_F(Print, ThePrintTextIsFixedToTheTopLeftInTheEngineFontImages) {
  const cText* print = zyr::GetPrintText();
  EXPECT_EQ(print->GetDepth(), 0);
  EXPECT_TRUE(print->GetFixed());
  EXPECT_FLOAT_EQ(print->GetX(), 0);
  EXPECT_EQ(print->GetFontImage(), zyr::GetEngineFontImage());
  EXPECT_EQ(print->GetExtendedFontImage(), zyr::GetEngineExtendedFontImage());
  EXPECT_NE(print->GetFontImage(), cText::GetDefaultFontImage());
}

TEST_F(Print, SizeFollowsTheVirtualWidthUntilSet) {
  zyr::SetVirtualResolution(1080, 1920);
  // The size is a thirtieth of the virtual width: 1080 / 30 = 36.
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 36);
  zyr::SetPrintSize(20);
  zyr::SetVirtualResolution(600, 800);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 20);
  zyr::ResetAllStates();
  // The reset leaves the size at 20 but ends the caller's hold on it, so the next resolution
  // change sets it again: 1200 / 30 = 40.
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 20);
  zyr::SetVirtualResolution(1200, 800);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSize(), 40);
}

TEST_F(Print, FontColourAndSpacing) {
  // Font 0 needs no loaded font: it selects the built-in default.
  zyr::SetPrintFont(0);
  EXPECT_EQ(zyr::GetPrintText()->GetFont(), zyr::cFont::GetDefaultFont());
  zyr::SetPrintColor(255, 0, 0);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetGreen(), 0);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetAlpha(), 1);
  zyr::SetPrintSpacing(3);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetSpacing(), 3);
  zyr::ResetAllStates();
  EXPECT_EQ(zyr::GetPrintText()->GetFont(), nullptr);
  EXPECT_FLOAT_EQ(zyr::GetPrintText()->GetGreen(), 1);
  EXPECT_EQ(TakeReports(), "");
}

// The switch acts on the existing print text at once, in both directions.
TEST_F(Print, TheDefaultFontSwitchMovesThePrintText) {
  zyr::UseNewDefaultFonts(1);
  EXPECT_EQ(zyr::GetPrintText()->GetFont(), zyr::cFont::GetDefaultFont());
  zyr::UseNewDefaultFonts(0);
  EXPECT_EQ(zyr::GetPrintText()->GetFont(), nullptr);
  EXPECT_EQ(zyr::GetPrintText()->GetFontImage(), zyr::GetEngineFontImage());
}

}  // namespace
