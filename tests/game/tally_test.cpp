// The wave tally: each line counts up one step a frame with its score, Space skips ahead, the
// game-over tally counts the totals in fast steps, continue waits for line 7 and the button's
// full alpha, and the Space that continued leaves no skip to the next tally.
#include <cstring>

#include "game_fixture.h"
#include "input/input.h"

namespace {

using gametest::Game;

using gametest::TextOf;

class Tally : public Game {
 protected:
  static void HoldSpace(bool down) {
    std::memset(zyr::keyState.down, 0, sizeof zyr::keyState.down);
    zyr::keyState.down[32] = down;
  }

  void TearDown() override {
    HoldSpace(false);
    Game::TearDown();
  }

  // Starts a game, opens the tally with the counters given and runs a script each frame of it.
  void RunTally(const TallyCounters& wave, std::function<bool()> step, bool gameOver = false) {
    bool opened = false;
    RunFromMenu([&, step] {
      if (!opened) {
        StartGame();
        level = 4;
        if (gameOver) {
          WaveTally.totals = wave;
          WaveTally.gameOverMode = true;
        } else {
          WaveTally.wave = wave;
        }
        openWaveTally();
        opened = true;
        EXPECT_EQ(state, 4);
        return true;
      }
      return step();
    });
  }

  // The texts line i showed, one per frame, until it completed.
  std::vector<std::string> LineSteps(const TallyCounters& wave, int line, bool gameOver = false,
                                     std::string* title = nullptr) {
    std::vector<std::string> shown;
    RunTally(
        wave,
        [&] {
          if (title) *title = TextOf(WaveTally.title);
          const std::string text = TextOf(WaveTally.lines[line]);
          if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
          return !WaveTally.done[line] && frames < 2000;
        },
        gameOver);
    return shown;
  }
};

TEST_F(Tally, KillsAddAHundredAStepAndNoLeaksOneStepOfMinusAHundred) {
  int32_t afterLine1 = 0;
  RunTally({.enemiesKilled = 12}, [&] {
    if (WaveTally.done[0] && !afterLine1) afterLine1 = Gui.score;
    if (!WaveTally.done[1]) return true;
    EXPECT_EQ(Gui.score, 1200);
    EXPECT_EQ(TextOf(WaveTally.lines[1]), "Enemies Leaked: 0");
    EXPECT_EQ(TextOf(WaveTally.title), "Wave 4 Completed!");
    return false;
  });
  EXPECT_EQ(afterLine1, 1300);
}

TEST_F(Tally, HoldingSpaceCountsFourAFrame) {
  HoldSpace(true);
  WaveTally.skip = true;
  const std::vector<std::string> shown = LineSteps({.enemiesKilled = 20}, 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Enemies Killed: 3", "Enemies Killed: 7", "Enemies Killed: 11",
                                             "Enemies Killed: 15", "Enemies Killed: 19", "Enemies Killed: 20"}));
  EXPECT_EQ(Gui.score, 600);
}

TEST_F(Tally, GameOverTallyCountsTheTotalsInFastSteps) {
  std::string title;
  const std::vector<std::string> shown = LineSteps({.bulletsFired = 25}, 2, true, &title);
  // While more than 10 remain, a step counts 10 more.
  EXPECT_EQ(shown, (std::vector<std::string>{"Bullets Fired: 10", "Bullets Fired: 21", "Bullets Fired: 22",
                                             "Bullets Fired: 23", "Bullets Fired: 24", "Bullets Fired: 25"}));
  EXPECT_EQ(title, "Game Over!");
}

TEST_F(Tally, AccuracyRoundsHalvesAwayFromZeroAndIsZeroWithNoShot) {
  const struct {
    int32_t fired, connected;
    float accuracy;
  } cases[] = {{8, 1, 13}, {8, 3, 38}, {3, 1, 33}, {3, 2, 67}, {200, 1, 1}, {200, 2, 1}, {0, 0, 0}, {0, 4, 0}};
  RunFromMenu([&] {
    StartGame();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.connected << " of " << c.fired);
      WaveTally.started = false;
      WaveTally.wave = {.bulletsFired = c.fired, .bulletsConnected = c.connected};
      updateWaveTally();
      EXPECT_FLOAT_EQ(WaveTally.accuracy, c.accuracy);
    }
    return false;
  });
}

TEST_F(Tally, NoShotFiredStillCompletesTheAccuracyLine) {
  const std::vector<std::string> shown = LineSteps({}, 4);
  EXPECT_EQ(shown, std::vector<std::string>{"Bullet Accuracy: 0%"});
}

TEST_F(Tally, ContinueWaitsForLineSevenAndTheButtonsFullAlpha) {
  int line7Done = 0, fullAlpha = 0, continued = 0;
  HoldSpace(true);
  RunTally({.enemiesKilled = 2, .powerupsCollected = 9}, [&] {
    if (WaveTally.done[6] && !line7Done) line7Done = frames;
    if (state == 4 && !fullAlpha && zyr::GetSpriteColorAlpha(WaveTally.continueButton) == 255) fullAlpha = frames;
    if (state != 3) return frames < 2000;
    continued = frames;
    EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.music[4]), 1) << "level 5's track";
    EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.tallyMusic), 0);
    return false;
  });
  EXPECT_GT(line7Done, 0);
  EXPECT_NEAR((fullAlpha - line7Done) / 80.0f, 2, 0.05f) << "the button's 2 s fade-in";
  EXPECT_EQ(continued, fullAlpha + 1) << "held Space continues at the first frame of full alpha";
  EXPECT_EQ(sleeps, 4);
  EXPECT_EQ(level, 5);
  EXPECT_FLOAT_EQ(Spawn.waveTimer, 0);
  EXPECT_EQ(WaveTally.totals.enemiesKilled, 2);
  EXPECT_EQ(WaveTally.totals.powerupsCollected, 9);
  EXPECT_EQ(WaveTally.wave.enemiesKilled, 0);
  EXPECT_FALSE(WaveTally.started);
}

// Space held through a tally and its continue, then let go: the next wave's tally pays every
// step of its lines.
TEST_F(Tally, TheNextTallyAfterAContinuePaysEveryStepOfItsLines) {
  const TallyCounters second{.enemiesKilled = 30, .enemiesLeaked = 2, .bulletsFired = 40,
                             .bulletsConnected = 12, .asteroidsDestroyed = 3, .powerupsCollected = 1};
  // A line with target W shows 0 to W: W + 1 steps of its score.
  const int32_t lines = 100 * (30 + 1) - 100 * (2 + 1) + 10 * (40 + 1) + 25 * (12 + 1) + 50 * (3 + 1) + 100 * (1 + 1);
  int32_t before = 0;
  bool secondWave = false;
  std::string firstStep;
  HoldSpace(true);
  RunTally({.enemiesKilled = 5}, [&] {
    if (!secondWave) {
      if (state == 4) return frames < 2000;
      HoldSpace(false);
      EXPECT_EQ(level, 5);
      // Wave 5 cleared at once, with this wave's counters.
      QuietField();
      Spawn.queue.clear();
      WaveTally.wave = second;
      before = Gui.score;
      secondWave = true;
      return true;
    }
    if (firstStep.empty() && WaveTally.started) firstStep = TextOf(WaveTally.lines[0]);
    return !WaveTally.done[kTallyLines - 1] && frames < 4000;
  });
  EXPECT_EQ(firstStep, "Enemies Killed: 0");
  EXPECT_EQ(Gui.score - before, lines);
}

TEST_F(Tally, ContinueAfterTheGameOverTallyEndsTheGame) {
  HoldSpace(true);
  RunTally({.enemiesKilled = 7}, [&] {
    if (state == 4) return frames < 2000;
    EXPECT_EQ(state, 9);
    EXPECT_EQ(TextOf(Gui.gameOverText), "GAME OVER!");
    return false;
  }, true);
  EXPECT_EQ(state, 9);
}

}  // namespace
