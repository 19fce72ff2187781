// The options screen under the pointer: arrows step a row's choice and stop at its ends, the
// display arrows toggle, confirm stores and applies the choices, cancel leaves them in effect.
#include "game_fixture.h"

namespace {

using gametest::Game;

// The press on an arrow; the clicks before it are stopped, so a new click counts 1.
auto Arrow(int row, bool right) {
  return [row, right] {
    zyr::StopSound(Audio.buttonClick);
    return Game::At(right ? Options.rows[row].rightArrow : Options.rows[row].leftArrow);
  };
}

uint32_t Clicks() { return zyr::GetSoundInstances(Audio.buttonClick); }

TEST_F(Game, ArrowsStepTheChoiceAndStopAtTheEndsWithoutAClick) {
  auto expect = [](int row, int index, bool clicked) {
    return [row, index, clicked] {
      EXPECT_EQ(Options.rows[row].index, index) << "row " << row;
      EXPECT_EQ(Clicks(), clicked ? 1u : 0u) << "row " << row;
      char* shown = zyr::GetTextString(Options.rows[row].text);
      EXPECT_STREQ(shown, Options.rows[row].choices[index].text.c_str());
      zyr::DeleteString(shown);
    };
  };
  RunPresses({
      {[] { return At(Gui.optionsButton); }, [] {}},
      {Arrow(kAudio, true), expect(kAudio, 3, false)},
      // The click passes the gate of the choice just made: "music only" keeps it silent.
      {Arrow(kAudio, false), expect(kAudio, 2, false)},
      {Arrow(kAudio, true), expect(kAudio, 3, true)},
      {Arrow(kDifficulty, false), expect(kDifficulty, 0, true)},
      {Arrow(kDifficulty, false), expect(kDifficulty, 0, false)},
      {Arrow(kAsteroids, true), expect(kAsteroids, 2, true)},
      {Arrow(kAsteroids, true), expect(kAsteroids, 2, false)},
      {Arrow(kDisplay, true), expect(kDisplay, 0, true)},
      {Arrow(kDisplay, true), expect(kDisplay, 1, true)},
      {Arrow(kDisplay, false), expect(kDisplay, 0, true)},
  });
}

TEST_F(Game, ConfirmStoresTheChoicesAndAppliesMusicAndWindow) {
  RunPresses({
      {[] { return At(Gui.optionsButton); }, [] { EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.titleMusic), 1); }},
      {Arrow(kAudio, false), [] {}},
      {Arrow(kAudio, false), [] {}},
      {Arrow(kDisplay, false), [] {}},
      {[] { return At(Options.confirmButton); },
       [] {
         EXPECT_EQ(state, 1);
         EXPECT_EQ(ReadIntegers("dat"), (std::vector<int>{1, 1, 1, 1, 0}));
         EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.titleMusic), 0);
         EXPECT_LT(zyr::GetDeviceWidth(), zyr::GetMaxDeviceWidth());
         EXPECT_EQ(zyr::GetSpriteVisible(Options.menu), 0);
       }},
      {[] { return At(Gui.optionsButton); }, [] {}},
      {Arrow(kAudio, true), [] {}},
      {[] { return At(Options.confirmButton); },
       [] { EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.titleMusic), 1); }},
  });
}

// The unsaved choice gates the sounds at once; the music and the file stay as they were.
TEST_F(Game, CancelKeepsTheUnsavedChoicesInEffect) {
  RunPresses({
      {[] { return At(Gui.optionsButton); }, [] {}},
      {Arrow(kAudio, false), [] {}},
      {Arrow(kAudio, false), [] {}},
      {Arrow(kAudio, false), [] {}},
      {[] { return At(Options.cancelButton); },
       [] {
         EXPECT_EQ(state, 1);
         EXPECT_EQ(Options.rows[kAudio].index, 0);
         EXPECT_EQ(ReadIntegers("dat"), (std::vector<int>{1, 1, 1, 3, 1}));
         EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.titleMusic), 1);
         const uint32_t before = Clicks();
         playSoundIfEnabled(Audio.buttonClick, 70);
         EXPECT_EQ(Clicks(), before);
       }},
  });
}

}  // namespace
