// The player: a new game's weapons and lives, firing with the automatic switch, the dual guns
// and the fireballs, the weapon icons whenever the fireballs end, the boosted rate, the
// per-frame update, and the lives running out into the game-over tally.
#include <algorithm>

#include "game_fixture.h"

namespace {

using gametest::Game;

using gametest::TextOf;

// Each HUD weapon icon shows its own slot's weapon.
void ExpectOwnWeaponIcons() {
  // The order is the slot order. The fireball weapon, slot 5, has no icon here; its fireballs
  // borrow these five. Image IDs are compared because an icon and its pick-up are separate sprites
  // that share a picture.
  const uint32_t own[5] = {Assets.singleWhitePowerup, Assets.dualGreenPowerup, Assets.dualYellowPowerup,
                           Assets.seekerMissilesPowerup, Assets.dualSeekersPowerup};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(zyr::GetSpriteImageID(Gui.weaponIcon[k]), zyr::GetSpriteImageID(own[k])) << "slot " << k;
}

TEST_F(Game, NewGameGivesFiveHundredBasicShotsAndThreeLives) {
  RunFromMenu([&] {
    // Spoils the ammunition and the chosen weapon first, so the checks below can pass through
    // StartGame's reset and not through values left from before.
    for (Weapon& w : Player.weapons) w.ammo = 9;
    Player.currentWeapon = 5;
    StartGame();
    // The checks below index up to weapon 5 and icon 2, so a wrong size ends the run here instead
    // of reading past the end.
    if (Player.weapons.size() != 6u || Player.lifeIcons.size() != 3u) {
      ADD_FAILURE() << "six weapons and three lives";
      return false;
    }
    EXPECT_EQ(Player.weapons[0].ammo, 500);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(Player.weapons[k].ammo, 0) << "weapon " << k;
    EXPECT_EQ(Player.currentWeapon, 0);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(Player.lifeIcons[i]), 70.0f + 100 * i);
      EXPECT_EQ(zyr::GetSpriteVisible(Player.lifeIcons[i]), 1);
    }
    EXPECT_EQ(TextOf(Gui.ammoText[0]), "500");
    EXPECT_FLOAT_EQ(Player.ship.position.x, 540);
    EXPECT_FLOAT_EQ(Player.ship.position.y, 1700);
    EXPECT_TRUE(Player.weapons[3].homing);
    EXPECT_TRUE(Player.weapons[4].dual);
    return false;
  });
}

TEST_F(Game, AnEmptyWeaponFallsBackToTheNearestLoadedOneBelowIt) {
  // Weapons 0 and 2 hold 10 shots before one weapon is emptied. With weapon 3 empty the search
  // down finds 2. With weapon 1 empty it finds 0, since the loaded weapon 2 lies above. With
  // weapon 0 empty nothing lies below, so no shot leaves.
  const struct {
    int option;  // never, upgrade only, always
    int32_t empty, expected;
    bool fires;
  } cases[] = {{0, 3, 3, false}, {1, 3, 2, true}, {2, 3, 2, true}, {1, 1, 0, true},
               {2, 1, 0, true},  {1, 0, 0, false}, {2, 0, 0, false}};
  RunFromMenu([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "option " << c.option << ", empty " << c.empty);
      Options.rows[kWeaponSwitch].index = c.option;
      for (Weapon& w : Player.weapons) {
        // All cases run within one frame, so a cooldown left by an earlier case's shot would hold
        // back the next one.
        w.ammo = 0;
        w.cooldown = 0;
      }
      Player.weapons[0].ammo = 10;
      Player.weapons[2].ammo = 10;
      // Comes after the loading, because for weapon 0 it has to undo the 10 shots just given.
      Player.weapons[c.empty].ammo = 0;
      Player.currentWeapon = c.empty;
      // Bullets of earlier cases stay in the list, so a shot shows as growth and not as a fixed
      // count.
      const size_t before = playerBullets.size();
      Player.fire();
      EXPECT_EQ(Player.currentWeapon, c.expected);
      EXPECT_EQ(playerBullets.size() > before, c.fires);
    }
    return false;
  });
}

TEST_F(Game, DualWeaponWithOneShotFiresFromTheLeftGunOnly) {
  RunFromMenu([&] {
    Player.currentWeapon = 1;
    Player.weapons[1].ammo = 1;
    Player.fire();
    EXPECT_EQ(playerBullets.size(), 1u);
    EXPECT_FLOAT_EQ(playerBullets[0].position.x, 540 - 17);
    EXPECT_FLOAT_EQ(playerBullets[0].position.y, Player.ship.position.y + Player.leftGun.y);
    EXPECT_EQ(Player.weapons[1].ammo, 0);
    EXPECT_EQ(TextOf(Gui.ammoText[1]), "0");
    // Enough for both guns: two more bullets make three in the list, the last from the right gun
    // at 557, and 4 - 2 leaves 2 shots.
    Player.weapons[1].ammo = 4;
    Player.weapons[1].cooldown = 0;
    Player.fire();
    EXPECT_EQ(playerBullets.size(), 3u);
    EXPECT_FLOAT_EQ(playerBullets[2].position.x, 540 + 17);
    EXPECT_EQ(Player.weapons[1].ammo, 2);
    EXPECT_FLOAT_EQ(Player.weapons[1].cooldown, 0.4f);
    return false;
  });
}

TEST_F(Game, SpentFireballsGiveBackThePreviousWeaponAndFireIt) {
  RunFromMenu([&] {
    Player.weapons[2].ammo = 10;
    Player.previousWeapon = 2;
    Player.currentWeapon = 5;
    Player.weapons[5].ammo = 1;
    // Puts the HUD in the state it has during fireballs, so the icon check at the end proves that
    // firing restored the pictures.
    for (uint32_t icon : Gui.weaponIcon) zyr::SetSpriteImage(icon, zyr::GetSpriteImageID(Assets.fireballPowerup));
    Player.fire();
    EXPECT_EQ(playerBullets.back().type, 14);
    EXPECT_EQ(Player.currentWeapon, 5);
    Player.weapons[5].cooldown = 0;
    // The first shot spent the last fireball but left weapon 5 selected. This one finds it empty,
    // goes back to weapon 2 and fires both its guns: 1 + 2 bullets in the list, 10 - 2 shots left.
    Player.fire();
    EXPECT_EQ(Player.currentWeapon, 2);
    EXPECT_EQ(playerBullets.size(), 3u);
    EXPECT_EQ(playerBullets.back().type, 8);
    EXPECT_EQ(Player.weapons[2].ammo, 8);
    ExpectOwnWeaponIcons();
    return false;
  });
}

// Played from the start button: fireballs picked up, then left by an ammunition pick-up with
// the auto-switch "always", by a restart and by a game over.
TEST_F(Game, WeaponIconsComeBackWheneverTheFireballsEnd) {
  // These helpers queue steps and run nothing themselves. A step that returns false is tried again
  // on a later frame, which is how the script waits for a state or a weapon.
  auto pickUpFireballs = [this] {
    Then([] {
      QuietField();
      DropOnShip(12);
      return true;
    });
    Then([] { return Player.currentWeapon == 5; });
  };
  auto expectOwnIcons = [this](const char* how) {
    // The label is captured by value, because the step runs after this helper has returned.
    Then([how] {
      SCOPED_TRACE(how);
      ExpectOwnWeaponIcons();
      for (int k = 0; k < 5; ++k) EXPECT_EQ(TextOf(Gui.ammoText[k]), std::to_string(Player.weapons[k].ammo));
      EXPECT_EQ(Player.weapons[5].ammo, 0) << "no fireball left out of reach";
      return true;
    });
  };
  Then([] { return state == 1; });
  PressOn([] { return Gui.startButton; }, 3);
  pickUpFireballs();
  Then([] {
    Options.rows[kWeaponSwitch].index = 2;
    DropOnShip(73);  // dual green ammunition
    return true;
  });
  Then([] { return Player.currentWeapon == 1; });
  expectOwnIcons("switched to the ammunition picked up");
  pickUpFireballs();
  Pause();
  PressOn([] { return Gui.restartButton; }, 8);
  PressOn([] { return Gui.confirmButton; }, 3);
  expectOwnIcons("restarted");
  pickUpFireballs();
  Pause();
  PressOn([] { return Gui.quitButton; }, 7);
  PressOn([] { return Gui.confirmButton; }, 9);
  Then([] { return state == 1; });
  expectOwnIcons("after the game over");
  // The queued steps run here, in the order they were added.
  EXPECT_TRUE(RunSteps(3000));
}

TEST_F(Game, UpdateKeepsTheShipOnScreenAndRunsShieldsAndBoost) {
  RunFromMenu([&] {
    // The smoothed frame rate starts at 0, and the timings below count updates at 80 a second, so
    // it has to settle first.
    SettleFrameRate(80);
    StartGame();
    // The ship's centre is held between 50 and 1030, and its speed drops to 0 when it is pushed
    // back. At 700 both position and speed stay as they were.
    for (const auto& [x, kept] : {std::pair{1100.0f, 1030.0f}, {10.0f, 50.0f}, {700.0f, 700.0f}}) {
      Player.ship.position.x = x;
      Player.ship.speed = 2;
      Player.update();
      EXPECT_FLOAT_EQ(Player.ship.position.x, kept);
      EXPECT_FLOAT_EQ(Player.ship.speed, x == kept ? 2 : 0);
    }
    Player.ship.speed = 0;

    Player.armour = 50;
    zyr::SetSpriteVisible(Player.shieldSprite, 1);
    // At 80 frames a second 200 updates turn the shield 300 degrees. The check takes the remainder
    // by 360, so it does not matter whether the engine wraps the angle.
    const float shieldAngle = zyr::GetSpriteAngle(Player.shieldSprite);
    zyr::SetSpriteVisible(Player.reflectorSprite, 1);
    // Lasts 240 updates: still shown after the first 200, gone after the 50 that follow.
    Player.reflectorTime = 3;
    Player.boost = true;
    Player.boostTime = 0.5f;
    zyr::SetSpriteColor(Gui.highlight, 0, 255, 0, 255);
    // Both start outside the expected swing of 0.37 to 0.45, so the first update replaces them.
    float least = 1, most = 0;
    int boostFrames = 0;
    for (int frame = 0; frame < 200; ++frame) {
      Player.update();
      least = std::min(least, zyr::GetSpriteScaleX(Player.reflectorSprite));
      most = std::max(most, zyr::GetSpriteScaleX(Player.reflectorSprite));
      // Adds one for each update that leaves the boost on: 0.5 s at 80 a second gives about 40.
      boostFrames += Player.boost;
    }
    // 120 degrees a second at the measured rate, which the loop's updates leave as it is.
    EXPECT_NEAR(std::remainder(zyr::GetSpriteAngle(Player.shieldSprite) - shieldAngle - 200 * 120 / zyr::ScreenFPS(), 360.0f),
                0, 0.5f);
    EXPECT_NEAR(least, 0.37f, 0.0015f);
    EXPECT_NEAR(most, 0.45f, 0.0015f);
    EXPECT_NEAR(boostFrames, 40, 1) << "0.5 s of boost";
    EXPECT_EQ(zyr::GetSpriteColorRed(Gui.highlight), 255);
    // An x of -1000 is off the screen; the text is moved away when its effect ends.
    EXPECT_FLOAT_EQ(zyr::GetTextX(Gui.boostedText), -1000);
    EXPECT_EQ(zyr::GetSpriteVisible(Player.reflectorSprite), 1);
    for (int frame = 0; frame < 50; ++frame) Player.update();
    EXPECT_EQ(zyr::GetSpriteVisible(Player.reflectorSprite), 0) << "3 s of reflector";
    EXPECT_FLOAT_EQ(zyr::GetTextX(Gui.reflectorSeconds), -1000);
    // Armour below zero is brought back to 0, and the shield sprite goes with it.
    Player.armour = -5;
    Player.update();
    EXPECT_FLOAT_EQ(Player.armour, 0);
    EXPECT_EQ(zyr::GetSpriteVisible(Player.shieldSprite), 0);
    return false;
  });
}

class FireRate : public Game, public testing::WithParamInterface<bool> {};

TEST_P(FireRate, BasicWeaponFiresEveryHalfSecondOrQuarterBoosted) {
  const bool boosted = GetParam();
  std::vector<int> shots;
  int start = 0;
  RunFromMenu([&] {
    // A start of 0 means not begun yet; the shots are counted from this frame.
    if (!start) {
      start = frames;
      Player.boost = boosted;
      // Far longer than the 2 s of the test, so the boost cannot run out between shots.
      Player.boostTime = 100;
    }
    const size_t before = playerBullets.size();
    // The trigger is pulled on every frame, so the weapon's cooldown alone sets the spacing of the
    // shots.
    Player.fire();
    Player.update();
    if (playerBullets.size() > before) shots.push_back(frames - start);
    return frames - start < 159;  // 2 s
  });
  // Over 160 frames, shots 40 apart fall near 0, 40, 80 and 120; boosted, 20 apart, there are
  // eight, the last near 140.
  ASSERT_EQ(shots.size(), boosted ? 8u : 4u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], boosted ? 20 : 40, 1);
}

INSTANTIATE_TEST_SUITE_P(Boost, FireRate, testing::Bool());

TEST_F(Game, LostLivesCountDownAndTheLastOpensTheGameOverTally) {
  // Indexed by lives lost less one. The fourth loss has no entry, as it leads to the tally instead
  // of an icon's flight.
  const char* messages[] = {"2 LIVES REMAINING", "1 LIFE REMAINING", "0 LIVES REMAINING"};
  int lost = 0, lostAt = 0;
  uint32_t icon = 0;
  bool started = false;
  RunFromMenu([&] {
    if (!started) {
      StartGame();
      started = true;
      return true;
    }
    // Play returns to state 3 after each flight. This block then checks the loss just finished and
    // causes the next one by emptying the health.
    if (state == 3 && lost < 4) {
      if (lost > 0) {
        EXPECT_NEAR((frames - lostAt) / 80.0f, 4, 0.05f) << "the icon flies 4 s";
        EXPECT_FLOAT_EQ(Player.health, 100);
        EXPECT_EQ(zyr::GetSpriteExists(icon), 0);
        EXPECT_EQ(Player.lifeIcons.size(), 3u - lost);
      }
      // Kept before the life is lost, so the sprite can still be followed and later found deleted.
      // At the fourth loss the list is empty and back() would be invalid.
      if (lost < 3) icon = Player.lifeIcons.back();
      Player.health = 0;
      lostAt = frames;
      ++lost;
      return true;
    }
    if (state == 5 && frames == lostAt + 1) {
      EXPECT_EQ(TextOf(Player.livesText), messages[lost - 1]);
      EXPECT_EQ(zyr::GetTextColorRed(Player.livesText), 255);
    }
    // The flight takes about 320 frames, so at 300 the icon is close to the ship but still exists.
    if (state == 5 && frames == lostAt + 300) {
      EXPECT_NEAR(zyr::GetSpriteXByOffset(icon), Player.ship.position.x, 2) << "near the ship at the end";
    }
    if (state == 4) {
      EXPECT_EQ(lost, 4);
      EXPECT_TRUE(WaveTally.gameOverMode);
      EXPECT_TRUE(WaveTally.started);
      EXPECT_EQ(TextOf(WaveTally.title), "Game Over!");
      EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.tallyMusic), 1);
      return false;
    }
    // Ends the run if the tally does not open; three flights need only about 960 frames.
    return frames < 3000;
  });
  // Fails when the run ended at the frame limit, where the tally checks above were not reached.
  EXPECT_EQ(state, 4);
}

}  // namespace
