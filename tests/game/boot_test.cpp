// The game's start: the window's caption, what Begin sets up, the splash that gives way to the
// main menu after the logo's 3 s and its 1.5 s fade, and the title music behind the audio gate.
#include <SDL2/SDL.h>

#include "game_fixture.h"

namespace {

using gametest::Game;

// The window bears the game's name from the moment it opens.
TEST_F(Game, TheWindowIsCaptionedWithTheGamesName) {
  std::string caption;
  beforeBegin = [&] { caption = SDL_GetWindowTitle(winapi::test::SdlWindow(zyr::Shell().window)); };
  Run([] { return false; });
  EXPECT_EQ(caption, "Nebulox");
}

TEST_F(Game, SplashGivesWayToTheMainMenuAfterTheLogoHasFaded) {
  int menuFrame = 0;
  Run([&] {
    if (state == 1 && !menuFrame) menuFrame = frames;
    return frames < 400;
  });
  // 4.5 s of 1/80 s frames, and the pass after the fade ends.
  EXPECT_GE(menuFrame, 360);
  EXPECT_LE(menuFrame, 363);
  EXPECT_EQ(zyr::GetSpriteExists(Gui.splashLogo), 0);
  for (uint32_t button : {Gui.menuBox, Gui.startButton, Gui.controlsButton, Gui.optionsButton, Gui.quitButton}) {
    EXPECT_EQ(zyr::GetSpriteVisible(button), 1);
    EXPECT_EQ(zyr::GetSpriteDepth(button), 1);
  }
  EXPECT_NEAR(Spawn.waveTimer, 15 + (400 - menuFrame) / 80.0f, 0.01);
}

// The shell may call Loop while Begin still runs (its window changes): such passes run a
// frame and nothing of the game.
TEST_F(Game, PassesBeforeTheReadyFlagChangeNoState) {
  int statesSeen = 0, logos = 0;
  beforeBegin = [&] {
    for (int pass = 0; pass < 400; ++pass) {
      clock.Advance(1.0 / 80);
      game.Loop();
      statesSeen |= 1 << state;
      logos += Gui.splashLogo != 0;
    }
  };
  Run([] { return false; });
  EXPECT_EQ(statesSeen, 1);
  EXPECT_EQ(logos, 0);
  EXPECT_TRUE(ready);
  EXPECT_EQ(state, 0);
}

// A game over shows its text for the 3 s fade, keeps the better score and returns to the menu
// with the attract wave.
TEST_F(Game, GameOverReturnsToTheMenuWithTheNewBestScore) {
  int overFrame = 0;
  RunFromMenu([&] {
    if (!overFrame) {
      resetGame(1);
      Gui.score = 420;
      gameOver();
      overFrame = frames;
      EXPECT_EQ(state, 9);
      EXPECT_EQ(ReadIntegers("highscore.dat"), std::vector<int>{420});
      return true;
    }
    if (state == 9) return true;
    EXPECT_NEAR(frames - overFrame, 3 * 80, 2);
    EXPECT_EQ(level, 10);
    EXPECT_EQ(Gui.score, 0);
    EXPECT_NEAR(Spawn.waveTimer, 15, 0.05);
    EXPECT_TRUE(zyr::GetTextVisible(Gui.title));
    char* best = zyr::GetTextString(Gui.highScore);
    EXPECT_STREQ(best, "High Score: 420");
    zyr::DeleteString(best);
    EXPECT_EQ(zyr::GetSpriteVisible(Gui.startButton), 1);
    return false;
  });
}

class TitleMusic : public Game, public testing::WithParamInterface<int> {};

TEST_P(TitleMusic, StartsOnlyWhenTheAudioOptionAllowsMusic) {
  const int audio = GetParam();
  beforeBegin = [audio] { WriteIntegers("dat", {1, 1, 1, audio, 0}); };
  int playing = -1;
  Run([&] {
    if (state == 1) playing = zyr::GetMusicPlayingOGG(Audio.titleMusic);
    return state != 1;
  });
  EXPECT_EQ(playing, audio >= 2);
}

INSTANTIATE_TEST_SUITE_P(AudioOption, TitleMusic, testing::Values(0, 1, 2, 3));

}  // namespace
