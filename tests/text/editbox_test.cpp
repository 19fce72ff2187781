// Edit boxes: a new box's looks, typing under the character and line limits, Enter and Escape
// ending a single-line edit, non-ASCII characters without a font that shows them, password
// masking per character, the cursor placed from a point, the focus taken and given by a press,
// the editing keys, the clipping of a box to its scissor, the horizontal scroll margin, and the
// commands' messages.
#include <functional>
#include <string>

#include "input/ceditbox.h"
#include "sprites/csprite.h"
#include "frame/frametiming.h"
#include "input/input.h"
#include "core/registries.h"
#include "support/fixed_clock.h"
#include "text_fixture.h"
#include "input/textinput.h"

namespace {

using texttest::Texts;
using zyr::cEditBox;
using zyrtest::Take;

using texttest::kEnter;

class EditBoxes : public Texts {
 protected:
  EditBoxes() {
    zyr::ResetInput();
    zyr::InstallTextEditing();
    zyr::ResetTimer();  // the engine clock counts from the fixed counter
    zyr::StartFrameTiming();
    Frame();
  }
  ~EditBoxes() override {
    for (cEditBox* box = zyr::editBoxRegistry.GetFirst(); box; box = zyr::editBoxRegistry.GetNext()) {
      zyr::spriteMgr.RemoveEditBox(box);
      delete box;
    }
    zyr::editBoxRegistry.ClearAll();
  }

  void Frame() {
    zyr::UpdateInput();
    clock_.Advance(1.0 / 64);
    zyr::FinishFrame();
  }
  // Each character in a frame of its own.
  void Type(const std::string& utf8) {
    for (const char* p = utf8.c_str(); *p;) {
      uint32_t bytes = 0;
      zyr::CharDown(zyr::ZYRString::DecodeUTF8Char(p, bytes));
      p += bytes;
      Frame();
    }
  }
  void Press(uint32_t key) {
    zyr::KeyDown(key);
    Frame();
    zyr::KeyUp(key);
    Frame();
  }
  cEditBox* Focused(uint32_t id) {
    zyr::CreateEditBox(id);
    zyr::SetEditBoxFocus(id, 1);
    return zyr::editBoxRegistry.GetItem(id);
  }

  zyrtest::FixedClock clock_;
};

TEST_F(EditBoxes, ANewBoxLooksAsDocumented) {
  zyr::CreateEditBox(1);
  const cEditBox* box = zyr::editBoxRegistry.GetItem(1);
  EXPECT_FLOAT_EQ(box->GetWidth(), 150);
  EXPECT_FLOAT_EQ(box->GetHeight(), 18);
  EXPECT_FLOAT_EQ(box->GetBorderSize(), 1);
  EXPECT_FLOAT_EQ(box->GetTextSize(), 14.4f);
  EXPECT_EQ(box->GetDepth(), 10);
  EXPECT_EQ(box->GetFlags(), 0x224u);
  EXPECT_FLOAT_EQ(box->GetCursorSprite()->GetRed(), 102 / 255.0f);
  EXPECT_FLOAT_EQ(box->GetBorderSprite()->GetRed(), 190 / 255.0f);
  EXPECT_FLOAT_EQ(box->GetTextObject()->GetRed(), 0);
  EXPECT_EQ(zyr::GetEditBoxHasFocus(1), 0);
  zyr::SetEditBoxSize(1, 100, 10);
  EXPECT_FLOAT_EQ(box->GetTextSize(), 8);
}

TEST_F(EditBoxes, TypingStopsAtTheCharacterLimitButRestartsTheBlink) {
  cEditBox* box = Focused(1);
  zyr::SetEditBoxMaxChars(1, 5);
  Type("abcdefg");
  EXPECT_EQ(Take(zyr::GetEditBoxText(1)), "abcde");
  EXPECT_EQ(zyr::GetEditBoxCursorPosition(1), 5);
  EXPECT_TRUE(box->GetCursorShown());
}

TEST_F(EditBoxes, AThirdLineIsRefusedAndAWrappedOverflowCut) {
  Focused(1);
  zyr::SetEditBoxMultiLine(1, 1);
  zyr::SetEditBoxMaxLines(1, 2);
  Type("a");
  Press(kEnter);
  Type("b");
  Press(kEnter);  // a third line: refused
  EXPECT_EQ(Take(zyr::GetEditBoxText(1)), "a\nb");
  // Typing on wraps the second line into a third, which is cut from the end.
  Type(std::string(60, 'w'));
  EXPECT_EQ(zyr::GetEditBoxLines(1), 2);
  const std::string text = Take(zyr::GetEditBoxText(1));
  EXPECT_LT(text.size(), 63u);
  EXPECT_EQ(text.substr(0, 4), "a\nbw");
}

TEST_F(EditBoxes, EnterAndEscapeEndASingleLineEdit) {
  for (uint32_t key : {13u, 27u}) {
    Focused(1);
    EXPECT_EQ(zyr::GetCurrentEditBox(), 1u);
    zyr::KeyDown(key);
    Frame();
    EXPECT_EQ(zyr::GetEditBoxHasFocus(1), 0) << key;
    EXPECT_EQ(zyr::GetEditBoxChanged(1), 1) << key;
    EXPECT_EQ(zyr::GetCurrentEditBox(), 0u) << key;
    zyr::KeyUp(key);
    Frame();
    EXPECT_EQ(zyr::GetEditBoxChanged(1), 0) << key;
    zyr::DeleteEditBox(1);
  }
}

TEST_F(EditBoxes, NonAsciiWithoutAFontThatShowsItIsRemovedWithOneWarning) {
  Focused(1);
  Type("a\u00E9b\u00E8");
  EXPECT_EQ(Take(zyr::GetEditBoxText(1)), "ab");
  ASSERT_EQ(sink_.Boxes().size(), 1u);
  EXPECT_EQ(sink_.Boxes()[0].text,
            "This edit box does not support extended characters, use SetEditBoxExtendedFontImage to add this");

  zyr::SetEditBoxFont(1, 0);  // a TrueType font given later does not lift the rule
  Type("\u00E9");
  EXPECT_EQ(Take(zyr::GetEditBoxText(1)), "ab");

  zyr::UseNewDefaultFonts(1);
  Focused(2);
  zyr::UseNewDefaultFonts(0);
  Type("\u00E9");
  EXPECT_EQ(Take(zyr::GetEditBoxText(2)), "\u00E9");
}

TEST_F(EditBoxes, PasswordModeShowsOneStarPerCharacter) {
  zyr::CreateEditBox(1);
  zyr::SetEditBoxText(1, "h\u00E9\u4E2Do");
  zyr::SetEditBoxPasswordMode(1, 1);
  zyr::editBoxRegistry.GetItem(1)->Draw();
  EXPECT_STREQ(zyr::editBoxRegistry.GetItem(1)->GetTextObject()->GetString().GetStr(), "****");
  zyr::SetEditBoxPasswordMode(1, 2);
  zyr::editBoxRegistry.GetItem(1)->Draw();
  EXPECT_STREQ(zyr::editBoxRegistry.GetItem(1)->GetTextObject()->GetString().GetStr(), "h\u00E9\u4E2Do");
}

TEST_F(EditBoxes, ThePointPlacesTheCursorInAMultiLineBox) {
  cEditBox* box = Focused(1);
  zyr::SetEditBoxMultiLine(1, 1);
  zyr::SetEditBoxSize(1, 300, 100);
  zyr::SetEditBoxText(1, "abc\ndefg\nhi");
  box->Update();
  const zyr::cText* text = box->GetTextObject();
  const float line = text->GetSize();
  struct Case {
    const char* name;
    float x, y;
    int cursor;
  } cases[] = {
      {"left half of e, second line", text->GetX() + text->GetCharX(5) + 1, text->GetY() + line * 1.5f, 5},
      {"right half of e", text->GetX() + text->GetCharX(5) + text->GetCharWidth(5) - 1, text->GetY() + line * 1.5f, 6},
      {"right of the first line's end", 290, text->GetY() + line / 2, 3},
      {"below the last line", 0, 99, 11},
  };
  for (const Case& c : cases) {
    box->SetCursorLocation(c.x, c.y);
    EXPECT_EQ(box->GetCursor(), c.cursor) << c.name;
  }
}

// Boxes 1 and 2 both hold the focus, 2 the current one; a press lands on box 1, on box 2 or on
// neither. A mouse press leaves only the hit box focused; a touch press takes the focus from the
// current box when another is hit, or from the first focused box when none is.
TEST_F(EditBoxes, APressMovesTheFocus) {
  struct Case {
    const char* name;
    bool touch;
    float y;
    int focus1, focus2;
    bool taken;
  } cases[] = {
      {"mouse on box 1", false, 205, 1, 0, true},
      {"mouse on box 2", false, 305, 0, 1, true},
      {"mouse on neither", false, 505, 0, 0, false},
      {"touch on box 1", true, 205, 1, 0, true},
      {"touch on box 2", true, 305, 1, 1, true},
      {"touch on neither", true, 505, 0, 1, false},
  };
  for (const Case& c : cases) {
    for (uint32_t id : {1u, 2u}) {
      zyr::CreateEditBox(id);
      zyr::SetEditBoxPosition(id, 100, 100.0f * float(id + 1));
      zyr::SetEditBoxText(id, "abcdef");
      zyr::SetEditBoxFocus(id, 1);
    }
    zyr::editBoxRegistry.GetItem(1)->Update();
    zyr::editBoxRegistry.GetItem(2)->Update();
    EXPECT_EQ(zyr::EditBoxPress(101, c.y, c.touch), c.taken) << c.name;
    EXPECT_EQ(zyr::GetEditBoxHasFocus(1), c.focus1) << c.name;
    EXPECT_EQ(zyr::GetEditBoxHasFocus(2), c.focus2) << c.name;
    zyr::DeleteEditBox(1);
    zyr::DeleteEditBox(2);
  }
}

TEST_F(EditBoxes, APressPlacesTheCursorAtThePoint) {
  cEditBox* box = Focused(1);
  zyr::SetEditBoxPosition(1, 100, 200);
  zyr::SetEditBoxText(1, "abcdef");
  box->Update();
  const zyr::cText* text = box->GetTextObject();
  const float x = text->GetX() + text->GetCharX(3) + 1;
  EXPECT_TRUE(zyr::EditBoxPress(x, 205, false));
  EXPECT_EQ(zyr::GetEditBoxCursorPosition(1), 3);
  zyr::SetEditBoxActive(1, 0);  // an inactive box is not hit
  EXPECT_FALSE(zyr::EditBoxPress(x, 205, false));
  EXPECT_EQ(zyr::GetEditBoxHasFocus(1), 0);
}

TEST_F(EditBoxes, EditingKeysMoveTheCursorAndDelete) {
  using texttest::kBackspace, texttest::kEnd, texttest::kHome, texttest::kLeft, texttest::kRight, texttest::kDelete;
  struct Step {
    uint32_t key;
    const char* text;
    int cursor;
  } steps[] = {
      {kLeft, "abcd", 3},      {kBackspace, "abd", 2}, {kDelete, "ab", 2}, {kRight, "ab", 2},
      {kHome, "ab", 0},        {kLeft, "ab", 0},       {kBackspace, "ab", 0}, {kDelete, "b", 0},
      {kEnd, "b", 1},          {kDelete, "b", 1},
  };
  Focused(1);
  Type("abcd");
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Take(zyr::GetEditBoxText(1)), step.text) << step.key;
    EXPECT_EQ(zyr::GetEditBoxCursorPosition(1), step.cursor) << step.key;
  }
}

// On a 1000 x 1000 surface whose rows count from the bottom: the frame clipped to the scissor,
// the text and cursor to the part of the box inside it, and nothing of the text outside it.
TEST_F(EditBoxes, TheScissorClipsTheBox) {
  const auto scissorOf = [](const zyr::ZYRRenderState& state) {
    return std::vector<int>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight};
  };
  cEditBox* box = Focused(1);
  zyr::SetEditBoxPosition(1, 100, 200);  // 150 x 18
  zyr::SetEditBoxText(1, "abc");
  zyr::SetEditBoxScissor(1, 0, 0, 180, 210);
  box->Draw();
  EXPECT_EQ(scissorOf(box->GetBorderSprite()->GetRenderState()), (std::vector<int>{0, 790, 180, 210}));
  EXPECT_EQ(scissorOf(box->GetTextObject()->GetRenderState()), (std::vector<int>{100, 790, 80, 10}));
  EXPECT_EQ(scissorOf(box->GetCursorSprite()->GetRenderState()), (std::vector<int>{100, 790, 80, 10}));

  zyr::SetEditBoxScissor(1, 0, 0, 0, 0);
  box->Draw();
  EXPECT_EQ(scissorOf(box->GetTextObject()->GetRenderState()), (std::vector<int>{100, 782, 150, 18}));

  zyr::SetEditBoxScissor(1, 300, 0, 400, 100);  // the box lies outside: only its frame is drawn
  renderer.ClearRecords();
  box->Draw();
  EXPECT_EQ(renderer.Draws().size(), 2u);
}

TEST_F(EditBoxes, ALongLineScrollsToKeepTheCursorATextSizeInsideTheRightEdge) {
  cEditBox* box = Focused(1);
  zyr::SetEditBoxText(1, std::string(80, 'm').c_str());
  box->Update();
  box->Draw();
  const zyr::cText* text = box->GetTextObject();
  const float cursorX = text->GetX() + text->GetCharX(79) + text->GetCharWidth(79);
  EXPECT_NEAR(cursorX + box->GetTextSize(), box->GetX() + box->GetWidth(), 1e-3);
  zyr::SetEditBoxCursorPosition(1, 0);
  box->Draw();
  EXPECT_FLOAT_EQ(text->GetX(), box->GetX() + box->GetTextSize() / 10);  // never right of rest
}

TEST_F(EditBoxes, CommandMessages) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"taken ID", [] { zyr::CreateEditBox(5); }, "Failed to add edit box 5 - ID already exists"},
      {"unknown box", [] { zyr::SetEditBoxText(4294967295u, "x"); }, "Edit box -1 does not exist"},
      {"unknown text", [] { EXPECT_EQ(Take(zyr::GetEditBoxText(9)), ""); }, "Edit box 9 does not exist"},
      {"font image", [] { zyr::SetEditBoxFontImage(5, 77); }, "Failed to set edit box font - Image 77 does not exist"},
      {"extended font image", [] { zyr::SetEditBoxExtendedFontImage(5, 77); },
       "Failed to set edit box extended font - Image 77 does not exist"},
      {"font", [] { zyr::SetEditBoxFont(5, 77); }, "Failed to set edit box font - Font 77 does not exist"},
      {"background image: none, silently", [] { zyr::SetEditBoxBackgroundImage(5, 77); }, ""},
      {"unknown delete: silent", [] { zyr::DeleteEditBox(9); }, ""},
  };
  zyr::CreateEditBox(5);
  EXPECT_EQ(zyr::CreateEditBox(), 100001u);
  TakeReports();
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(TakeReports(), *c.message ? std::string(c.message) + "\n" : "") << c.name;
  }
}

}  // namespace
