// A seeded game from boot to the best score, driven by keys and pointer presses as a player
// gives them: the menus, a cleared wave and its tally, every life lost, the game-over tally and
// "highscore.dat"; then a second, lower game that leaves the file alone.
#include "game_fixture.h"
#include "random.h"

namespace {

using gametest::Game;

class FullRun : public Game {
 protected:
  static void Hold(std::initializer_list<uint32_t> keys, bool down) {
    for (uint32_t key : keys) zyr::keyState.down[key] = down;
  }

  static std::vector<int> HighScoreFile(int& bytes) {
    bytes = 0;
    if (zyr::GetFileExists("highscore.dat")) {
      const uint32_t file = zyr::OpenToRead("highscore.dat");
      bytes = zyr::GetOpenFileSize(file);
      zyr::CloseFile(file);
    }
    return ReadIntegers("highscore.dat");
  }
};

TEST_F(FullRun, FromBootToTheHighScoreAndASecondLowerGame) {
  int32_t finalScore = -1, firstWaveScore = 0, killed = 0;
  int livesLost = 0;
  Then([] {
    if (state == 0 && !ready) return false;
    game::seedRandom(50);
    return true;
  });
  Then([] { return state == 1; });
  PressOn([] { return Gui.optionsButton; }, 2);
  PressOn([] { return Options.cancelButton; }, 1);
  PressOn([] { return Gui.startButton; }, 3);
  Then([] { return level == 1 && Gui.score == 0; });

  // Fire for half a second.
  auto firing = std::make_shared<int>(0);
  Then([=] {
    Hold({32}, ++*firing < 40);
    return *firing == 40;
  });
  Then([] {
    EXPECT_GT(WaveTally.wave.bulletsFired, 0);
    return true;
  });

  // Pause: resume; restart, cancel, restart, confirm; quit, cancel, resume.
  Pause();
  PressOn([] { return Gui.resumeButton; }, 3);
  Pause();
  PressOn([] { return Gui.restartButton; }, 8);
  PressOn([] { return Gui.cancelButton; }, 6);
  PressOn([] { return Gui.restartButton; }, 8);
  PressOn([] { return Gui.confirmButton; }, 3);
  Then([] {
    EXPECT_EQ(WaveTally.wave.bulletsFired, 0) << "a new game";
    EXPECT_EQ(Player.lifeIcons.size(), 3u);
    return true;
  });
  Pause();
  PressOn([] { return Gui.quitButton; }, 7);
  PressOn([] { return Gui.cancelButton; }, 6);
  PressOn([] { return Gui.resumeButton; }, 3);

  // Wave 1 cleared with B (the wave's time on) and C (every enemy and asteroid destroyed).
  Then([&] {
    Hold({66, 67}, state == 3);
    if (state != 4) return false;
    killed = WaveTally.wave.enemiesKilled;
    firstWaveScore = Gui.score;
    return true;
  });
  // The tally: Space skips the counting and continues.
  Then([] {
    Hold({32}, state == 4);
    return state == 3;
  });
  Then([] {
    EXPECT_EQ(level, 2);
    EXPECT_EQ(sleeps, 4);
    return true;
  });

  // Three lives lost, then the last health: the game-over tally.
  Then([&] {
    if (state == 3 && Player.health > 0) {
      if (!Player.lifeIcons.empty()) ++livesLost;
      Player.health = 0;
    }
    return state == 4;
  });
  Then([&] {
    Hold({32}, state == 4);
    if (state != 9) return false;
    finalScore = Gui.score;
    return true;
  });
  Then([&] {
    if (state != 1) return false;
    EXPECT_EQ(Gui.score, 0);
    return true;
  });
  Then([&] {
    int bytes = 0;
    EXPECT_EQ(HighScoreFile(bytes), std::vector<int>{finalScore});
    EXPECT_EQ(bytes, 4);
    return true;
  });

  // A second game, quit at once with a score of 0.
  PressOn([] { return Gui.startButton; }, 3);
  Pause();
  PressOn([] { return Gui.quitButton; }, 7);
  PressOn([] { return Gui.confirmButton; }, 9);
  Then([] { return state == 1; });

  EXPECT_TRUE(RunSteps(20000)) << "the run stopped in state " << state << " after " << frames << " frames";
  EXPECT_GT(killed, 0);
  EXPECT_GT(firstWaveScore, 0);
  EXPECT_EQ(livesLost, 3);
  EXPECT_GT(finalScore, firstWaveScore) << "the tallies' bonuses";
  int bytes = 0;
  EXPECT_EQ(HighScoreFile(bytes), std::vector<int>{finalScore}) << "a lower score leaves the file alone";
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(visited, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
