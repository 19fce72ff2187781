// One outcome a played frame: a frame that ends the wave, loses the ship and sees Escape pauses,
// or else opens the tally, and the lost life follows in the next wave; the pause menu shows only
// while paused; on the last life the game-over tally counts the game's totals once.
#include "game_fixture.h"

namespace {

using gametest::Game;
using gametest::TextOf;

struct SameFrame {
  bool escape;
  bool lastLife;
  std::vector<int32_t> states;  // the states that follow, each as it is entered
};

class OneOutcome : public Game, public testing::WithParamInterface<SameFrame> {};

// Played from the menu: 30 kills in the waves before, 5 in wave 1, which ends in the frame the
// ship's health reaches 0. Paused, the player resumes; at a tally Space skips and continues.
TEST_P(OneOutcome, AFrameEndingTheWaveAndTheShipHasOneOutcome) {
  const SameFrame& c = GetParam();
  std::vector<int32_t> states;
  bool pressed = false;
  int pauseMenuOutOfPlace = 0;  // frames with the pause menu shown out of state 6, or hidden in it
  RunFromMenu([&] {
    zyr::keyState.down[27] = zyr::keyState.down[32] = 0;
    if (states.empty()) {
      StartGame();
      QuietField();
      Spawn.queue.clear();
      if (c.lastLife) {
        for (uint32_t icon : Player.lifeIcons) zyr::DeleteSprite(icon);
        Player.lifeIcons.clear();
      }
      WaveTally.totals = {.enemiesKilled = 30};
      WaveTally.wave = {.enemiesKilled = 5};
      Player.health = 0;
      zyr::keyState.down[27] = c.escape;
      states.push_back(state);
      return true;
    }
    if (state != states.back()) {
      states.push_back(state);
      if (state == 4) {
        EXPECT_EQ(TextOf(WaveTally.title), WaveTally.gameOverMode ? "Game Over!" : "Wave 1 Completed!");
      }
    }
    if ((zyr::GetTextVisible(Gui.pausedText) == 1) != (state == 6)) ++pauseMenuOutOfPlace;
    if (pressed || state == 6) {
      const auto [x, y] = At(Gui.resumeButton);
      pressed = !pressed;
      Press(x, y, pressed);
    }
    zyr::keyState.down[32] = state == 4;
    if (states.size() < c.states.size() + 1) return frames < 3000;
    EXPECT_EQ(WaveTally.totals.enemiesKilled, 35) << "wave 1 added once";
    if (c.lastLife) {
      EXPECT_EQ(WaveTally.wave.enemiesKilled, 35) << "the game-over tally counts the totals";
    } else {
      EXPECT_EQ(TextOf(Player.livesText), "2 LIVES REMAINING");
    }
    return false;
  });
  states.erase(states.begin());
  EXPECT_EQ(states, c.states);
  EXPECT_EQ(pauseMenuOutOfPlace, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SameFrame, OneOutcome,
    testing::Values(SameFrame{false, false, {4, 3, 5}}, SameFrame{false, true, {4, 3, 4}},
                    SameFrame{true, false, {6, 3, 4, 3, 5}}, SameFrame{true, true, {6, 3, 4, 3, 4}}),
    [](const testing::TestParamInfo<SameFrame>& info) {
      return std::string(info.param.escape ? "Escape" : "NoKey") + (info.param.lastLife ? "LastLife" : "LivesLeft");
    });

}  // namespace
