// Keys: the frame timing of presses and releases, the range checks and the reset.
#include "input_fixture.h"

namespace {

using Keys = inputtest::InputTest;

// Each frame: key events in order ('d' down, 'u' up), what the raw commands read in the frame,
// then the input update that ends it.
using inputtest::Frame;
using inputtest::Sequence;

TEST_F(Keys, PressesAndReleasesReadInTheFrameTheyArriveIn) {
  // A key that goes down and up within one frame still reads as down for that frame, and its
  // release is put off to the next, so a quick tap is not lost. A key already held when the frame
  // began reads as released at once.
  const Sequence sequences[] = {
      {"down and up between two updates", {{"du", 1, 1, 0}, {"", 0, 0, 1}, {"", 0, 0, 0}}},
      {"held over frames", {{"d", 1, 1, 0}, {"", 0, 1, 0}, {"", 0, 1, 0}, {"u", 0, 0, 1}, {"", 0, 0, 0}}},
      {"up clears a held key at once", {{"d", 1, 1, 0}, {"", 0, 1, 0}, {"u", 0, 0, 1}}},
      {"repeats of a held key", {{"d", 1, 1, 0}, {"dd", 0, 1, 0}, {"du", 0, 0, 1}}},
  };
  constexpr uint32_t key = 65;
  for (const Sequence& sequence : sequences) {
    // The sequences share one key, so leftovers of one would change the first frame of the next.
    Clean();
    for (size_t f = 0; f < sequence.frames.size(); ++f) {
      const Frame& frame = sequence.frames[f];
      for (const char* e = frame.events; *e; ++e) *e == 'd' ? zyr::KeyDown(key) : zyr::KeyUp(key);
      SCOPED_TRACE(testing::Message() << sequence.name << ", frame " << f + 1);
      EXPECT_EQ(zyr::GetRawKeyPressed(key), frame.pressed);
      EXPECT_EQ(zyr::GetRawKeyState(key), frame.state);
      EXPECT_EQ(zyr::GetRawKeyReleased(key), frame.released);
      // Comes after the reads, because the update is what ends the pressed and released readings.
      Frames();
    }
  }
}

TEST_F(Keys, CodesFrom512AreWarnedAboutAndReadAsUp) {
  zyr::KeyDown(70);
  // 512 is the first code refused, and it must not replace 70 as the last key.
  zyr::KeyDown(512);
  zyr::KeyUp(4000000000u);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"KeyDown index out of range: 512", "KeyUp index out of range: 4000000000"}));
  EXPECT_EQ(zyr::GetRawLastKey(), 70);
  Frames();
  for (uint32_t key : {512u, 600u, 0xFFFFFFFFu}) {
    EXPECT_EQ(zyr::GetRawKeyState(key), 0) << key;
    EXPECT_EQ(zyr::GetRawKeyPressed(key), 0) << key;
  }
  zyr::KeyUp(70);
  EXPECT_EQ(zyr::GetRawKeyReleased(600), 0);
}

TEST_F(Keys, ResetAllStatesClearsTheKeysButNotTheLastKeyNorTheMouse) {
  int printResets = 0;
  static int* counter = &printResets;
  // The lambda captures nothing and reaches the local count through the static pointer. The
  // fixture empties the hooks before its final reset, so the hook is not called after the count is
  // gone.
  zyr::GetInputHooks().resetPrintText = [] { ++*counter; };
  zyr::KeyDown(300);
  zyr::KeyDown(40);
  zyr::KeyUp(40);
  zyr::MouseMove(0, 12, 34);
  zyr::ResetAllStates();
  EXPECT_EQ(printResets, 1);
  EXPECT_EQ(zyr::GetRawKeyState(300), 0);
  // Key 40 had a release waiting for this update, and the reset must have dropped it along with
  // the press.
  Frames();
  EXPECT_EQ(zyr::GetRawKeyPressed(40), 0);
  EXPECT_EQ(zyr::GetRawLastKey(), 40);
  EXPECT_EQ(zyr::GetRawMouseX(), 12);
}

}  // namespace
