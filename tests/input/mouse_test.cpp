// Mouse records: their creation, the frame timing of button presses and releases, the indices
// beyond the last mouse, the cursor position command and the master reset.
#include "input_fixture.h"
#include "support/fresh_process.h"

namespace {

using Mice = inputtest::InputTest;

// The move that creates a record only places it; later moves also move the pointer.
// Records are never freed, so this runs where no mouse but mouse 0 has one yet.
TEST_F(Mice, TheFirstEventOfAMouseCreatesItsRecord) {
  ZYR_IN_FRESH_PROCESS({
    EXPECT_EQ(zyr::FindMouse(2), nullptr);
    zyr::MouseMove(2, 50, 60);
    ASSERT_NE(zyr::FindMouse(2), nullptr);
    EXPECT_EQ(zyr::FindMouse(2)->x, 50);
    EXPECT_EQ(zyr::GetPointerX(), 0);
    zyr::MouseMove(2, 70, 80);
    EXPECT_EQ(zyr::GetPointerX(), 70);
    EXPECT_EQ(zyr::GetPointerY(), 80);
    zyr::MouseWheel(3, 3);
    EXPECT_EQ(zyr::FindMouse(3)->wheel, 3);
    EXPECT_EQ(zyr::GetRawMouseWheel(), 0);
  });
}

struct Button {
  const char* name;
  void (*event)(uint32_t, int);
  int (*pressed)();
  int (*state)();
  int (*released)();
};

const Button kButtons[] = {
    {"left", zyr::MouseLeftButton, zyr::GetRawMouseLeftPressed, zyr::GetRawMouseLeftState,
     zyr::GetRawMouseLeftReleased},
    {"right", zyr::MouseRightButton, zyr::GetRawMouseRightPressed, zyr::GetRawMouseRightState,
     zyr::GetRawMouseRightReleased},
    {"middle", zyr::MouseMiddleButton, zyr::GetRawMouseMiddlePressed, zyr::GetRawMouseMiddleState,
     zyr::GetRawMouseMiddleReleased},
    {"fourth", zyr::MouseFourthButton, zyr::GetRawMouseFourthPressed, zyr::GetRawMouseFourthState,
     zyr::GetRawMouseFourthReleased},
    {"fifth", zyr::MouseFifthButton, zyr::GetRawMouseFifthPressed, zyr::GetRawMouseFifthState,
     zyr::GetRawMouseFifthReleased},
};

// Each frame: button events in order ('d' down, 'u' up), what the raw commands read in the
// frame, then the input update that ends it. A click inside one frame reads as a key press does.
using inputtest::Frame;
using inputtest::Sequence;

TEST_F(Mice, ClicksInsideOneFrameReadAsPressedForThatFrame) {
  const Sequence sequences[] = {
      {"click inside one frame", {{"du", 1, 1, 0}, {"", 0, 0, 1}, {"", 0, 0, 0}}},
      {"held over frames", {{"d", 1, 1, 0}, {"", 0, 1, 0}, {"u", 0, 0, 1}, {"", 0, 0, 0}}},
      {"click then held in one frame", {{"dud", 1, 1, 0}, {"", 0, 1, 0}, {"u", 0, 0, 1}}},
  };
  for (const Button& button : kButtons) {
    for (const Sequence& sequence : sequences) {
      Clean();
      for (size_t f = 0; f < sequence.frames.size(); ++f) {
        const Frame& frame = sequence.frames[f];
        for (const char* e = frame.events; *e; ++e) button.event(0, *e == 'd');
        SCOPED_TRACE(testing::Message() << button.name << ", " << sequence.name << ", frame " << f + 1);
        EXPECT_EQ(button.pressed(), frame.pressed);
        EXPECT_EQ(button.state(), frame.state);
        EXPECT_EQ(button.released(), frame.released);
        Frames();
      }
    }
  }
}

TEST_F(Mice, IndicesAbove3AreIgnored) {
  zyr::MouseMove(4, 10, 10);
  zyr::MouseLeftButton(4, 1);
  zyr::MouseRightButton(7, 1);
  zyr::MouseWheel(4, 3);
  EXPECT_EQ(zyr::FindMouse(4), nullptr);
  EXPECT_EQ(zyr::GetPointerX(), 0);
  Frames();
  EXPECT_EQ(zyr::GetPointerState(), 0);
}

TEST_F(Mice, TheCursorStaysWithoutAFocusedMainWindow) {
  zyr::MouseMove(0, 10, 20);
  zyr::SetRawMousePosition(100, 100);
  EXPECT_EQ(zyr::GetRawMouseX(), 10);
  EXPECT_EQ(zyr::GetPointerY(), 20);
}

// Keys and mice start over; the pointer keeps its place.
TEST_F(Mice, TheMasterResetZeroesTheRecordsAndKeepsThePointerPlace) {
  zyr::MouseMove(0, 10, 20);
  zyr::MouseMove(0, 30, 40);
  zyr::MouseLeftButton(0, 1);
  zyr::MouseWheel(0, 6);
  zyr::KeyDown(66);
  Frames();
  zyr::ResetInput();
  EXPECT_EQ(zyr::FindMouse(0)->flags, 0u);
  EXPECT_EQ(zyr::GetRawMouseX(), 0);
  EXPECT_EQ(zyr::GetRawMouseWheel(), 0);
  EXPECT_EQ(zyr::GetPointerState(), 0);
  EXPECT_EQ(zyr::GetPointerX(), 30);
  EXPECT_EQ(zyr::GetRawKeyState(66), 0);
  EXPECT_EQ(zyr::GetRawLastKey(), 0);
}

}  // namespace
