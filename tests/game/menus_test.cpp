// The main menu's buttons, hit-tested at the pointer: each shown button answers although the
// menu box lies at the same depth; anything else closes the controls panel and shows the menu.
// Every menu's buttons show centred on the layout's points.
#include "game_fixture.h"

namespace {

using gametest::Game;

bool MenuShown() {
  for (uint32_t sprite : {Gui.menuBox, Gui.startButton, Gui.controlsButton, Gui.optionsButton, Gui.quitButton})
    if (!zyr::GetSpriteVisible(sprite) || zyr::GetSpriteDepth(sprite) != 1) return false;
  return true;
}

TEST_F(Game, MenuPressesReachTheirButtons) {
  beforeBegin = [] { WriteIntegers("highscore.dat", {1234}); };
  RunPresses({
      {[] { return At(Gui.controlsButton); },
       [] {
         EXPECT_EQ(zyr::GetSpriteVisible(Gui.controlsPanel), 1);
         EXPECT_EQ(zyr::GetSpriteDepth(Gui.controlsPanel), 0);
         EXPECT_FALSE(MenuShown());
       }},
      // The panel itself is not a button.
      {[] { return At(Gui.controlsPanel); },
       [] {
         EXPECT_EQ(zyr::GetSpriteVisible(Gui.controlsPanel), 0);
         EXPECT_EQ(zyr::GetSpriteDepth(Gui.controlsPanel), 50);
         EXPECT_TRUE(MenuShown());
       }},
      {[] {
         hideMainMenu();
         return At(Gui.startButton);
       },
       [] {
         EXPECT_EQ(state, 1);
         EXPECT_TRUE(MenuShown());
       }},
      {[] { return std::pair{40.0f, 1500.0f}; }, [] { EXPECT_TRUE(MenuShown()); }},
      // The title and the high score would show through the translucent options box.
      {[] { return At(Gui.optionsButton); },
       [] {
         EXPECT_EQ(state, 2);
         EXPECT_EQ(zyr::GetSpriteVisible(Options.menu), 1);
         EXPECT_FALSE(MenuShown());
         EXPECT_EQ(zyr::GetTextVisible(Gui.title), 0);
         EXPECT_EQ(zyr::GetTextVisible(Gui.highScore), 0);
       }},
      {[] { return At(Options.cancelButton); },
       [] {
         EXPECT_EQ(state, 1);
         EXPECT_TRUE(MenuShown());
         EXPECT_EQ(zyr::GetTextVisible(Gui.title), 1);
         EXPECT_EQ(zyr::GetTextVisible(Gui.highScore), 1);
       }},
      {[] { return At(Gui.startButton); },
       [] {
         EXPECT_EQ(state, 3);
         EXPECT_EQ(level, 1);
         EXPECT_EQ(zyr::GetTextVisible(Gui.title), 0);
         EXPECT_EQ(zyr::GetSpriteVisible(Gui.menuBox), 0);
       }},
  });
}

// A first-time player has no best score, so no high-score text: from the main menu on, the
// Start and the first seconds of play write nothing to the error output.
TEST_F(Game, AFirstStartWritesNothingToTheErrorOutput) {
  std::string reported = "nothing read";
  Then([this] {
    EXPECT_FALSE(zyr::GetFileExists("highscore.dat"));
    sink.Take();  // the start-up's, which names the renderer
    return state == 1;
  });
  PressOn([] { return Gui.startButton; }, 3);
  Then([this, &reported, started = 0]() mutable {
    if (!started) started = frames;
    if (frames < started + 160) return false;
    reported = sink.Take();
    return true;
  });
  EXPECT_TRUE(RunSteps(2000)) << "the run stopped in state " << state;
  EXPECT_EQ(reported, "");
}

TEST_F(Game, QuitEndsTheProcessThroughThePlatformWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        winapi::test::SetExitHook([](winapi::UINT code) { std::_Exit(code == 0 ? 42 : 1); });
        RunPresses({{[] { return At(Gui.quitButton); }, [] {}}});
        std::_Exit(2);
      },
      testing::ExitedWithCode(42), "");
}

struct Row {
  const char* name;
  uint32_t GuiRecord::*button;
  float y;
};

// Each shown button's centre, as drawn, on the screen's middle line at its row.
void ExpectCentred(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    const uint32_t button = Gui.*row.button;
    EXPECT_EQ(zyr::GetSpriteVisible(button), 1) << row.name;
    EXPECT_NEAR(zyr::GetSpriteXByOffset(button), 540, 0.5f) << row.name;
    EXPECT_NEAR(zyr::GetSpriteYByOffset(button), row.y, 0.5f) << row.name;
  }
}

TEST_F(Game, MenuButtonsShowCentredOnTheirRows) {
  bool checked = false;
  Then([] { return state == 1; });
  Then([] {
    ExpectCentred({{"start", &GuiRecord::startButton, 675},
                   {"controls", &GuiRecord::controlsButton, 825},
                   {"options", &GuiRecord::optionsButton, 975},
                   {"quit", &GuiRecord::quitButton, 1125}});
    return true;
  });
  PressOn([] { return Gui.startButton; }, 3);
  Pause();
  Then([] {
    ExpectCentred({{"resume", &GuiRecord::resumeButton, 800},
                   {"restart", &GuiRecord::restartButton, 950},
                   {"quit", &GuiRecord::quitButton, 1100}});
    return true;
  });
  PressOn([] { return Gui.quitButton; }, 7);
  Then([&] {
    ExpectCentred({{"confirm", &GuiRecord::confirmButton, 950}, {"cancel", &GuiRecord::cancelButton, 1100}});
    return checked = true;
  });
  EXPECT_TRUE(RunSteps(4000)) << "the run stopped in state " << state;
  EXPECT_TRUE(checked);
}

// Behind the menu the wave restarts each time its timer passes 60 s, from 15 s: every 45 s.
TEST_F(Game, AttractWaveTimerGoesFromFifteenPastSixtyBackToFifteen) {
  std::vector<int> restartFrames;
  float previous = 0, highest = 0;
  RunFromMenu([&] {
    if (Spawn.waveTimer < previous) {
      restartFrames.push_back(frames);
      EXPECT_NEAR(Spawn.waveTimer, 15, 1e-4);
      EXPECT_EQ(state, 1);
      EXPECT_EQ(level, 10);
    } else {
      highest = std::max(highest, Spawn.waveTimer);
    }
    previous = Spawn.waveTimer;
    return restartFrames.size() < 2;
  });
  ASSERT_EQ(restartFrames.size(), 2u);
  EXPECT_NEAR(restartFrames[1] - restartFrames[0], 45 * 80, 10);  // the clock creeps on while read
  EXPECT_GT(highest, 59.9);
  EXPECT_LE(highest, 60);
}

}  // namespace
