// Typed characters and the on-screen text input: the character buffer and its cap, one character
// per frame into the input, the key repeat on the frame clock, Enter and Escape, the maximum, and
// the box's drawing: clipped to its field and scrolled to keep the cursor inside it.
#include <cstring>
#include <string>

#include "frame/frametiming.h"
#include "input/input.h"
#include "support/fixed_clock.h"
#include "text_fixture.h"
#include "input/textinput.h"

namespace {

using texttest::Texts;
using zyrtest::Take;

using texttest::kBackspace, texttest::kEnter, texttest::kEscape, texttest::kHome, texttest::kRight;

class TextInput : public Texts {
 protected:
  TextInput() {
    zyr::ResetInput();
    zyr::PlatformInitTextInput();
    zyr::ResetTimer();  // the engine clock counts from the fixed counter
    zyr::StartFrameTiming();
    Frame();  // no character left from another test
    zyr::StopTextInput();
    zyr::SetTextInputMaxChars(0);
    Take(zyr::GetCharBuffer());
    Frame();
  }
  ~TextInput() override { zyr::StopTextInput(); }

  // One frame of 1/64 s: the input update, then the frame's end.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      zyr::UpdateInput();
      clock_.Advance(1.0 / 64);
      zyr::FinishFrame();
    }
  }
  // The blink state outlives a text input; the Right key restarts it, so the next draw shows the
  // cursor whatever ran before.
  void RestartBlink() {
    zyr::KeyDown(kRight);
    Frame();
    zyr::KeyUp(kRight);
  }
  void Type(const std::string& keys) {
    for (char key : keys) zyr::CharDown(uint8_t(key));
  }

  // The x of every vertex of a draw.
  static std::vector<float> Xs(const zyrtest::RecordedDraw& draw) {
    std::vector<float> xs;
    for (size_t offset = 0; offset + 36 <= draw.vertexData.size(); offset += 36) {
      float x;
      std::memcpy(&x, draw.vertexData.data() + offset, sizeof x);
      xs.push_back(x);
    }
    return xs;
  }

  // The box's draws: the darkened screen, the frame, the field, then the text and the cursor.
  const std::vector<zyrtest::RecordedDraw>& Drawn() {
    renderer.ClearRecords();
    zyr::PlatformDrawTextInput();
    return renderer.Draws();
  }

  zyrtest::FixedClock clock_;
};

TEST_F(TextInput, TheBufferTakesEveryCharacterAndTheInputTheLastOfAFrame) {
  zyr::StartTextInput();
  Type("abc");
  EXPECT_EQ(zyr::GetPrevLastChar(), 0u);
  Frame();
  EXPECT_EQ(zyr::GetPrevLastChar(), uint32_t('c'));
  Type("c");
  Frame();
  EXPECT_EQ(Take(zyr::GetTextInput()), "cc");
  EXPECT_EQ(Take(zyr::GetCharBuffer()), "abcc");
  EXPECT_EQ(Take(zyr::GetCharBuffer()), "");
}

TEST_F(TextInput, TheBufferIgnoresControlCharactersAndStopsAt1024Bytes) {
  zyr::CharDown(31);
  zyr::CharDown(0x110000);
  EXPECT_EQ(zyr::GetCharBufferLength(), 0u);
  zyr::CharDown(0x10FFFF);
  EXPECT_EQ(zyr::GetCharBufferLength(), 4u);
  Type(std::string(1019, 'x'));
  zyr::CharDown(0x10FFFF);  // begun at 1023 bytes, it ends past 1024
  zyr::CharDown('y');
  EXPECT_EQ(zyr::GetCharBufferLength(), 1027u);
  EXPECT_EQ(zyr::GetLastChar(), uint32_t('y'));
}

TEST_F(TextInput, EnterCompletesAndEscapeCancelsWithAnEmptyText) {
  zyr::StartTextInput("name");
  EXPECT_EQ(zyr::GetTextInputState(), 0);
  zyr::StartTextInput("other");  // while one runs: nothing
  zyr::KeyDown(kEnter);
  Frame();
  EXPECT_EQ(zyr::GetTextInputCompleted(), 1);
  EXPECT_EQ(zyr::GetTextInputCancelled(), 0);
  EXPECT_EQ(Take(zyr::GetTextInput()), "name");
  zyr::KeyUp(kEnter);
  Frame();
  EXPECT_EQ(zyr::GetTextInputCompleted(), 0);

  zyr::StartTextInput("name");
  zyr::KeyDown(kEscape);
  Frame();
  EXPECT_EQ(zyr::GetTextInputCompleted(), 1);
  EXPECT_EQ(zyr::GetTextInputCancelled(), 1);
  EXPECT_EQ(Take(zyr::GetTextInput()), "");
  EXPECT_EQ(zyr::GetTextInputState(), 1);
  zyr::KeyUp(kEscape);
}

TEST_F(TextInput, CharactersBeyondTheMaximumAreDropped) {
  zyr::SetTextInputMaxChars(3);
  zyr::StartTextInput("abc");
  Type("d");
  Frame();
  EXPECT_EQ(Take(zyr::GetTextInput()), "abc");
}

TEST_F(TextInput, AHeldKeyActsOnceThenAfterHalfASecondThenEvery50Milliseconds) {
  zyr::StartTextInput(std::string(40, 'x').c_str());
  zyr::KeyDown(kBackspace);
  std::vector<int> deletedIn;
  for (int frame = 0; frame < 42; ++frame) {
    const size_t before = Take(zyr::GetTextInput()).size();
    Frame();
    if (Take(zyr::GetTextInput()).size() < before) deletedIn.push_back(frame);
  }
  zyr::KeyUp(kBackspace);
  // 32 frames of 1/64 s make the half second; 0.05 s is three frames and a bit: every fourth.
  EXPECT_EQ(deletedIn, (std::vector<int>{0, 32, 36, 40}));
}

// The field is 250 x 22 units at (375, 333.3) of the 1000 x 1000 screen: rows 645 to 667 from
// the bottom clip the text and the cursor.
TEST_F(TextInput, TheBoxIsDrawnWhileActiveWithTheTextClippedToTheField) {
  EXPECT_TRUE(Drawn().empty());
  zyr::StartTextInput("abc");
  RestartBlink();
  const std::vector<zyrtest::RecordedDraw>& draws = Drawn();
  ASSERT_EQ(draws.size(), 5u);
  for (size_t i = 3; i < 5; ++i) {
    const zyr::ZYRRenderState& state = draws[i].renderState;
    EXPECT_EQ((std::vector<int>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight}),
              (std::vector<int>{375, 645, 250, 22}))
        << i;
  }
}

// The cursor keeps 2 units (two pixels here) inside the field's right edge (625); back at the
// start, the text returns but stays a unit inside the left edge (375).
TEST_F(TextInput, ALongTextScrollsToKeepTheCursorInsideTheField) {
  zyr::StartTextInput(std::string(60, 'm').c_str());
  RestartBlink();
  const auto cursorX = [this] {
    const std::vector<zyrtest::RecordedDraw>& draws = Drawn();
    return draws.size() == 5 ? Xs(draws[4]).front() : -1.0f;
  };
  EXPECT_FLOAT_EQ(cursorX(), 623);
  zyr::KeyDown(kHome);
  Frame();
  zyr::KeyUp(kHome);
  Frame();
  EXPECT_FLOAT_EQ(cursorX(), 376);
}

}  // namespace
