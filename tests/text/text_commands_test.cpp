// The text and font commands: IDs issued and taken, text 0, their failure messages, the
// getters' neutral results, font loading by ID (a font that was not read gets no ID), and the
// switch to the default TrueType font.
#include <functional>

#include "sprites/csprite.h"
#include "text/printtext.h"
#include "core/registries.h"
#include "text_fixture.h"

namespace {

using texttest::Texts;
using zyrtest::Take;

// These tests go through the ID commands, so their texts and fonts live in the engine's global
// registries and not in the base fixture's vectors; they must be removed here or their IDs would
// carry over into the next test.
class TextCommands : public Texts {
 protected:
  // Texts go before the fonts they may use, as deleting a font in use is reported. The loop only
  // deletes the font objects, so ClearAll must follow to drop the registry's stale pointers.
  ~TextCommands() override {
    zyr::DeleteAllText();
    for (zyr::cFont* font = zyr::fontRegistry.GetFirst(); font; font = zyr::fontRegistry.GetNext()) delete font;
    zyr::fontRegistry.ClearAll();
    zyr::UseNewDefaultFonts(0);
  }
};

TEST_F(TextCommands, IdsAreIssuedAboveTheHighestAndTakenOnce) {
  const uint32_t first = zyr::CreateText("a");
  // With no text registered, issued IDs start at 100001.
  EXPECT_EQ(first, 100001u);
  zyr::CreateText(0, "zero");
  EXPECT_EQ(zyr::GetTextExists(0), 1);
  zyr::CreateText(200000, "high");
  // The next ID follows the highest one taken, even if a caller chose it: 200000 gives 200001. The
  // lower IDs 0 and 5 do not affect this.
  EXPECT_EQ(zyr::CreateText("next"), 200001u);
  zyr::CreateText(5, "first");
  zyr::CreateText(5, "second");
  EXPECT_EQ(TakeReports(), "Failed to add text 5 - ID already exists\n");
  // The refused second call leaves the text already at that ID untouched.
  EXPECT_EQ(Take(zyr::GetTextString(5)), "first");
  zyr::DeleteText(5);
  zyr::DeleteText(5);  // unknown IDs are ignored
  EXPECT_EQ(zyr::GetTextExists(5), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(TextCommands, AnEmptyTextHasNoCharactersUntilAStringIsSet) {
  zyr::CreateText(7, "");
  EXPECT_EQ(zyr::GetTextLength(7), 0u);
  zyr::SetTextString(7, "abc");
  EXPECT_EQ(zyr::GetTextLength(7), 3u);
  // The capacity grows with the string: a text created empty has room for three characters after
  // "abc".
  EXPECT_EQ(zyr::textRegistry.GetItem(7)->GetCapacity(), 3u);
}

TEST_F(TextCommands, SettersAndGettersRoundTrip) {
  zyr::CreateText(1, "abc");
  zyr::SetTextColorRed(1, 128);
  EXPECT_EQ(zyr::GetTextColorRed(1), 128u);
  // Visibility is reduced to 0 or 1: a negative value hides the text, and 2 reads back as 1.
  zyr::SetTextVisible(1, -1);
  EXPECT_EQ(zyr::GetTextVisible(1), 0);
  zyr::SetTextVisible(1, 2);
  EXPECT_EQ(zyr::GetTextVisible(1), 1);
  zyr::SetTextAlignment(1, 7);
  // An alignment above the range ends up as 2, the highest value.
  EXPECT_EQ(zyr::GetTextAlignment(1), 2);
  zyr::SetTextAlignment(1, 0);
  zyr::SetTextCharColorBlue(1, 2, 51);
  EXPECT_EQ(zyr::GetTextCharColorBlue(1, 2), 51u);
  zyr::SetTextCharAngle(1, 1, 30);
  EXPECT_FLOAT_EQ(zyr::GetTextCharAngle(1, 1), 30);
  zyr::SetTextPosition(1, 10, 20);
  EXPECT_FLOAT_EQ(zyr::GetTextX(1), 10);
  // Character positions are relative to the text: moving it to x = 10 leaves the first character
  // at 0.
  EXPECT_FLOAT_EQ(zyr::GetTextCharX(1, 0), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(TextCommands, UnknownTextsAreReportedAndGiveNeutralResults) {
  // Each row makes one failing call and names the single report it must cause. Text 1 and font 1
  // exist, while text 9, image 3 and fonts 3 and 7 do not, so a row fails only for the ID it is
  // about.
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"setter", [] { zyr::SetTextSize(9, 3); }, "Text 9 does not exist"},
      {"getter", [] { EXPECT_EQ(zyr::GetTextDepth(9), 0); }, "Text 9 does not exist"},
      {"string", [] { EXPECT_EQ(Take(zyr::GetTextString(9)), ""); }, "Text 9 does not exist"},
      {"hit test", [] { EXPECT_EQ(zyr::GetTextHitTest(9, 1, 1), 0); }, "Text 9 does not exist"},
      {"draw", [] { zyr::DrawText(4294967295u); }, "Text 4294967295 does not exist"},
      {"font image", [] { zyr::SetTextFontImage(9, 3); },
       "Failed to set text font image - Text 9 does not exist"},
      {"extended font image", [] { zyr::SetTextExtendedFontImage(9, 3); },
       "Failed to set text extended font image - Text 9 does not exist"},
      {"font", [] { zyr::SetTextFont(9, 3); }, "Failed to set text font - Text 9 does not exist"},
      {"unknown image", [] { zyr::SetTextFontImage(1, 3); }, "Failed to set text font image - Image 3 does not exist"},
      {"unknown extended image", [] { zyr::SetTextExtendedFontImage(1, 3); },
       "Failed to set text extended font image - Image 3 does not exist"},
      {"unknown font", [] { zyr::SetTextFont(1, 3); }, "Failed to set text font - Font 3 does not exist"},
      {"default image", [] { zyr::SetTextDefaultFontImage(3); },
       "Failed to set text default font image - Image 3 does not exist"},
      {"default extended image", [] { zyr::SetTextDefaultExtendedFontImage(3); },
       "Failed to set text default extended font image - Image 3 does not exist"},
      {"font ID taken", [] { zyr::LoadFont(1, texttest::kDejaVuSans); }, "Failed to load font 1 - ID already exists"},
      {"print font", [] { zyr::SetPrintFont(7); }, "Failed to set Print font, font 7 does not exist"},
  };
  // The print text must exist for the print font row, and font 1 must be loaded for the row that
  // finds its ID taken.
  zyr::CreatePrintText();
  zyr::CreateText(1, "a");
  zyr::LoadFont(1, texttest::kDejaVuSans);
  for (const Case& c : cases) {
    c.call();
    // TakeReports also empties the captured reports, so each row is compared with its own message
    // alone.
    EXPECT_EQ(TakeReports(), std::string(c.message) + "\n") << c.name;
  }
  // The failed attempt to set font 3 left text 1 without a TrueType font.
  EXPECT_EQ(zyr::textRegistry.GetItem(1)->GetFont(), nullptr);
}

TEST_F(TextCommands, AFontThatWasNotReadGetsNoId) {
  // 0 is the failure result of a load that issues its own ID.
  EXPECT_EQ(zyr::LoadFont("missing.ttf"), 0u);
  EXPECT_EQ(TakeReports(),
            "Failed to load font missing.ttf, could not find it in the media folder nor in the system fonts\n");
  EXPECT_EQ(zyr::GetFontExists(100001), 0);
  const uint32_t id = zyr::LoadFont(texttest::kDejaVuSans);
  // The failed load used up no ID, so the first successful one still gets 100001.
  EXPECT_EQ(id, 100001u);
  EXPECT_EQ(zyr::GetFontExists(id), 1);
  EXPECT_EQ(zyr::GetSystemFontExists("DejaVu Sans Mono"), 1);
  zyr::CreateText(1, "a");
  zyr::SetTextFont(1, id);
  EXPECT_EQ(zyr::textRegistry.GetItem(1)->GetFont(), zyr::fontRegistry.GetItem(id));
  zyr::DeleteFont(id);
  EXPECT_EQ(TakeReports(), "Deleted font whilst it is still in use, this could cause a crash\n");
  // Deleting a font in use warns but still goes ahead, and the text falls back to the built-in
  // default font instead of keeping a dangling pointer.
  EXPECT_EQ(zyr::textRegistry.GetItem(1)->GetFont(), zyr::cFont::GetDefaultFont());
}

TEST_F(TextCommands, TheDefaultTrueTypeFontIsForTextsCreatedAfterTheSwitch) {
  zyr::CreateText(1, "a");
  // Font 0 picks the default TrueType font for a single text, whether or not the switch is on.
  zyr::SetTextFont(1, 0);
  EXPECT_EQ(zyr::textRegistry.GetItem(1)->GetFont(), zyr::cFont::GetDefaultFont());
  zyr::CreateText(2, "a");
  // Any nonzero argument tried here counts as on, and the call returns the resulting state as 0 or
  // 1: 5 gives 1.
  EXPECT_EQ(zyr::UseNewDefaultFonts(5), 1);
  zyr::CreateText(3, "a");
  // Text 2 was created before the switch and keeps its null font; only text 3, created after it,
  // gets the default.
  EXPECT_EQ(zyr::textRegistry.GetItem(2)->GetFont(), nullptr);
  EXPECT_EQ(zyr::textRegistry.GetItem(3)->GetFont(), zyr::cFont::GetDefaultFont());
  EXPECT_EQ(zyr::UseNewDefaultFonts(0), 0);
}

}  // namespace

// The frame's 2D update steps every text's character sprites: here an animated character.
TEST_F(TextCommands, TheTwoDUpdateAnimatesCharacterSprites) {
  zyr::CreateText(3, "ab");
  // Character indices count from 0, so this is the sprite of "b". The text owns it, and the
  // pointer must not be used after DeleteText.
  zyr::cSprite* sprite = zyr::textRegistry.GetItem(3)->GetCharSprite(1);
  const uint32_t red = zyr::CreateImageColor(255, 0, 0, 255), green = zyr::CreateImageColor(0, 255, 0, 255);
  sprite->AddAnimationFrame(zyr::imageRegistry.GetItem(red));
  sprite->AddAnimationFrame(zyr::imageRegistry.GetItem(green));
  // Play counts frames from 1 and GetCurrentFrame from 0: the range 1 to 2 starts at current frame
  // 0.
  sprite->Play(10, true, 1, 2);
  ASSERT_EQ(sprite->GetCurrentFrame(), 0);
  // At 10 frames a second a frame lasts 0.1 s, so 0.15 s passes one frame boundary and stops
  // halfway through the second frame.
  zyr::Update2D(0.15f);
  EXPECT_EQ(sprite->GetCurrentFrame(), 1);
  // The text goes first because its character sprite still refers to both images as animation
  // frames.
  zyr::DeleteText(3);
  zyr::DeleteImage(red);
  zyr::DeleteImage(green);
}
