// The HUD of a played wave: the health bar's colour, rising score pop-ups, the weapon highlight;
// and the star field, which scrolls at its speed whatever the frame rate.
#include "game_fixture.h"

namespace {

using gametest::Game;

TEST_F(Game, HealthBarTurnsFromGreenToRedBelowSeventyFive) {
  const struct {
    float health;
    int red, green, blue;
  } cases[] = {{100, 0, 255, 0}, {75, 0, 255, 0}, {74.5f, 235, 199, 50}, {30, 235, 110, 50}, {0, 235, 50, 50}};
  RunFromMenu([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.health);
      Player.health = c.health;
      updateHud();
      EXPECT_EQ(zyr::GetSpriteColorRed(Gui.healthBar), c.red);
      EXPECT_EQ(zyr::GetSpriteColorGreen(Gui.healthBar), c.green);
      EXPECT_EQ(zyr::GetSpriteColorBlue(Gui.healthBar), c.blue);
      EXPECT_EQ(zyr::GetSpriteColorAlpha(Gui.healthBar), 180);
      EXPECT_NEAR(zyr::GetSpriteScaleX(Gui.healthBar), c.health / 100, 1e-4);  // the engine keeps a least scale
    }
    return false;
  });
}

// Played from the menu: the pop-up rises 60 units a second and goes with its 3 s fade.
TEST_F(Game, ScorePopupRisesAndGoesWhenFaded) {
  int start = 0;
  uint32_t popup = 0;
  RunFromMenu([&] {
    if (!start) {
      for (int i = 0; i < 200; ++i) {  // the smoothed frame rate starts at 0
        clock.Advance(1.0 / 80);
        zyr::Sync();
      }
      state = 3;
      addScorePopup(50, 300, 500);
      popup = Gui.popups.back();
      start = frames;
      EXPECT_EQ(Gui.score, 50);
    }
    const int age = frames - start;
    if (age == 80) EXPECT_NEAR(zyr::GetTextY(popup), 440, 2);
    if (age == 3 * 80 + 2) {
      EXPECT_EQ(zyr::GetTextExists(popup), 0);
      EXPECT_TRUE(Gui.popups.empty());
      return false;
    }
    return true;
  });
}

TEST_F(Game, HighlightFollowsTheSlotAndHoldsForTheFireball) {
  RunFromMenu([&] {
    for (int slot : {0, 3, 4}) {
      Player.currentWeapon = slot;
      updateHud();
      EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(Gui.highlight), 400.0f + 100 * slot);
      EXPECT_FLOAT_EQ(zyr::GetSpriteYByOffset(Gui.highlight), 1840);
    }
    Player.weapons[5].ammo = 7;
    Player.currentWeapon = 5;
    updateHud();
    updateAmmoTexts();
    EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(Gui.highlight), 800);
    for (uint32_t text : Gui.ammoText) {
      char* shown = zyr::GetTextString(text);
      EXPECT_STREQ(shown, "7");
      zyr::DeleteString(shown);
    }
    return false;
  });
}

class StarSpeed : public Game, public testing::WithParamInterface<int> {};

TEST_P(StarSpeed, FallsThreeHundredthsASecond) {
  const int fps = GetParam();
  float begin = 0;
  int start = 0;
  RunFromMenu([&] {
    if (!start) {
      zyr::SetSyncRate(static_cast<float>(fps), 0);
      frameStep = 1.0 / fps;
      start = frames;
    }
    const int age = frames - start;
    if (age == 200) begin = Starfield.v;  // the smoothed frame rate has settled
    if (age == 200 + 5 * fps) {
      EXPECT_NEAR(Starfield.v - begin, -0.15f, 0.003f);
      return false;
    }
    return true;
  });
}

INSTANTIATE_TEST_SUITE_P(FrameRates, StarSpeed, testing::Values(60, 120));

}  // namespace
