// Power-ups: the drop table over every roll, each pick-up's effect and its caps, the weapon
// auto-switch, the nuclear bomb, the messages of quick pick-ups and power-ups lost off screen.
#include "game_fixture.h"

namespace {

using gametest::Game;

// Forces each roll from 0 to 99 in turn and compares what drop() leaves in the list with the
// table. Rolls in the gaps between ranges must leave nothing.
TEST_F(Game, TheDropTableCoversEveryRoll) {
  const struct {
    // Both ends are inclusive and no two ranges overlap, so {10, 10} is a single roll and a roll
    // matches at most one row.
    int first, last, kind;
    uint32_t AssetsRecord::*image;
  } ranges[] = {
      {0, 5, 0, &AssetsRecord::armourPowerup},          {6, 9, 1, &AssetsRecord::reflectorPowerup},
      {10, 10, 2, &AssetsRecord::extraLifePowerup},     {11, 13, 6, &AssetsRecord::fireballPowerup},
      {20, 23, 3, &AssetsRecord::healthPowerup},        {30, 34, 4, &AssetsRecord::weaponBoostPowerup},
      {40, 42, 8, &AssetsRecord::dualSeekersPowerup},   {50, 53, 7, &AssetsRecord::seekerMissilesPowerup},
      {60, 64, 9, &AssetsRecord::dualYellowPowerup},    {70, 76, 10, &AssetsRecord::dualGreenPowerup},
      {80, 87, 11, &AssetsRecord::singleWhitePowerup},  {90, 93, 5, &AssetsRecord::nukePowerup},
  };
  RunFromMenu([&] {
    int nothing = 0;
    for (int roll = 0; roll < 100; ++roll) {
      SCOPED_TRACE(roll);
      // Clears the previous roll's power-up, so the size check and index 0 below speak of this
      // roll alone.
      Powerup.deletePowerups();
      NextRoll(roll);
      Powerup.drop({300, 400});
      const auto* range = std::find_if(std::begin(ranges), std::end(ranges),
                                       [&](const auto& r) { return roll >= r.first && roll <= r.last; });
      if (range == std::end(ranges)) {
        EXPECT_TRUE(Powerup.powerups.empty());
        ++nothing;
        continue;
      }
      EXPECT_EQ(Powerup.powerups.size(), 1u);
      // EXPECT_EQ records a failure and carries on, so an empty list has to be caught before
      // element 0 is read.
      if (Powerup.powerups.empty()) continue;
      const powerup_object& p = Powerup.powerups[0];
      EXPECT_EQ(p.kind, range->kind);
      EXPECT_EQ(zyr::GetSpriteImageID(p.sprite), zyr::GetSpriteImageID(Assets.*range->image));
      EXPECT_EQ(p.x, 300);
      EXPECT_EQ(p.y, 400);
      EXPECT_TRUE(zyr::GetTweenSpritePlaying(Tweens.spriteFadeIn, p.sprite)) << "fades in";
    }
    // The gaps hold 14-19, 24-29, 35-39, 43-49, 54-59, 65-69, 77-79, 88-89 and 94-99: 6 + 6 + 5 +
    // 7 + 6 + 5 + 3 + 2 + 6 = 46 rolls. A changed range in the table changes this sum too.
    EXPECT_EQ(nothing, 46);
    Powerup.deletePowerups();
    return false;
  });
}

TEST_F(Game, PickUpsAtLevelTenApplyTheirEffectsWithinTheirCaps) {
  RunFromMenu([&] {
    level = 10;
    PlayerRecord& p = Player;
    // Counted before any pick-up, as the extra life case expects exactly one icon more than this.
    const int icons = static_cast<int>(p.lifeIcons.size());
    // The cases share one player and run in order, so each before() sets the fields its own check
    // depends on. The pairs of armour and health cases show the caps: armour 0 + 50 gives 50 but
    // 60 + 50 stops at 100, and health 30 + 40 gives 70 but 80 + 40 stops at 100.
    const struct {
      int kind;
      std::function<void()> before;
      std::function<void()> check;
    } cases[] = {
        {0, [&] { p.armour = 0; }, [&] { EXPECT_EQ(p.armour, 50); EXPECT_TRUE(zyr::GetSpriteVisible(p.shieldSprite)); }},
        {0, [&] { p.armour = 60; }, [&] { EXPECT_EQ(p.armour, 100); }},
        {3, [&] { p.health = 30; }, [&] { EXPECT_EQ(p.health, 70); }},
        {3, [&] { p.health = 80; }, [&] { EXPECT_EQ(p.health, 100); }},
        {1, [&] { p.reflectorTime = 5; }, [&] { EXPECT_EQ(p.reflectorTime, 15); EXPECT_TRUE(zyr::GetSpriteVisible(p.reflectorSprite)); }},
        {4, [&] { p.boost = true; p.boostTime = 3; p.currentWeapon = 2; }, [&] {
           EXPECT_TRUE(p.boost);
           EXPECT_EQ(p.boostTime, 15);
           EXPECT_EQ(zyr::GetSpriteColorRed(Gui.highlight), 0);
           // The label stands in the column of the current weapon, 2: the columns are 100 apart
           // from 400, so 400 + 2 * 100 = 600.
           EXPECT_EQ(zyr::GetTextX(Gui.boostedText), 600);
           EXPECT_EQ(zyr::GetTextY(Gui.boostedText), 1710);
           EXPECT_EQ(zyr::GetTextY(Gui.boostSeconds), 1750);
           EXPECT_TRUE(zyr::GetTextVisible(Gui.boostSeconds));
         }},
        {2, [] {}, [&] { EXPECT_EQ(static_cast<int>(p.lifeIcons.size()), icons + 1); EXPECT_EQ(p.lifeIcons.back(), p.newLifeIcon); }},
        {6, [&] { p.currentWeapon = 5; p.previousWeapon = 2; p.weapons[5].ammo = 4; }, [&] {
           // Weapon 5 is already in hand here. Storing it as the previous weapon would lose the 2
           // to go back to; the next kind 6 case starts from weapon 1 and does store it.
           EXPECT_EQ(p.weapons[5].ammo, 4 + 29);
           EXPECT_EQ(p.previousWeapon, 2) << "kept while firing fireballs";
           EXPECT_EQ(zyr::GetSpriteImageID(Gui.weaponIcon[0]), zyr::GetSpriteImageID(Assets.fireballPowerup));
         }},
        {6, [&] { p.currentWeapon = 1; p.weapons[5].ammo = 0; }, [&] { EXPECT_EQ(p.currentWeapon, 5); EXPECT_EQ(p.previousWeapon, 1); }},
        {7, [&] { p.weapons[3].ammo = 1; }, [&] { EXPECT_EQ(p.weapons[3].ammo, 1 + 25); }},
        {8, [&] { p.weapons[4].ammo = 0; }, [&] { EXPECT_EQ(p.weapons[4].ammo, 20); }},
        {9, [&] { p.weapons[2].ammo = 0; }, [&] { EXPECT_EQ(p.weapons[2].ammo, 90); }},
        {10, [&] { p.weapons[1].ammo = 0; }, [&] { EXPECT_EQ(p.weapons[1].ammo, 110); }},
        {11, [&] { p.weapons[0].ammo = 7; }, [&] { EXPECT_EQ(p.weapons[0].ammo, 107); }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kind);
      c.before();
      Powerup.pickUp(c.kind);
      c.check();
    }
    return false;
  });
}

// Sets the option row and the weapon in hand, picks up ammunition and checks the weapon held
// afterwards. Kinds 11, 10 and 8 feed weapons 0, 1 and 4.
TEST_F(Game, AmmunitionSwitchesWeaponsByTheAutoSwitchRule) {
  const struct {
    // Under rule 1 the weapon changes only for a higher index: from 2, kind 8 moves to 4, while
    // from 3, kind 10 stays at 3. Rule 2 also moves down, as from 5 to 1, and rule 0 keeps weapon
    // 0 even when weapon 4 gets ammunition.
    int rule, current, kind, after;
  } cases[] = {
      {1, 0, 10, 1}, {1, 3, 10, 3}, {1, 5, 10, 5}, {1, 1, 11, 1}, {1, 2, 8, 4},
      {2, 5, 10, 1}, {2, 4, 11, 0}, {0, 0, 8, 0},
  };
  RunFromMenu([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "rule " << c.rule << " from " << c.current << " kind " << c.kind);
      Options.rows[kWeaponSwitch].index = c.rule;
      // Set anew for each case, as the pick-up before may have switched the weapon.
      Player.currentWeapon = c.current;
      Powerup.pickUp(c.kind);
      EXPECT_EQ(Player.currentWeapon, c.after);
    }
    return false;
  });
}

// Spreads over several frames: the first sets the field, the fourth applies the nuke and checks
// its direct effects, and the sixth checks what the updates in between made of them.
TEST_F(Game, TheNukeCostsEnemies250AndExplodesAsteroidsWithoutScore) {
  int frames = 0;
  float deadScale = 0;
  RunFromMenu([&] {
    if (frames++ == 0) {
      StartGame();
      QuietField();
      Enemy& strong = Enter(1, 0, {200, 300});
      strong.health = 300;
      Enemy& weak = Enter(1, 0, {800, 300});
      weak.health = 200;
      // Kept from before the nuke, which doubles the scale of the enemy it kills.
      deadScale = weak.ship.explosionScale;
      Spawn.asteroidCap = 2;
      return true;
    }
    if (frames == 4) {
      EXPECT_EQ(asteroids.size(), 2u);
      // Cleared just before the pick-up, so the later score and asteroid count come from the nuke
      // alone.
      Gui.score = 0;
      WaveTally.wave = {};
      Powerup.pickUp(5);
      // 300 - 250 leaves 50, so this enemy survives; 200 - 250 gives -50, as health is not clamped
      // at zero.
      EXPECT_FLOAT_EQ(activeEnemies[0].health, 50);
      EXPECT_FLOAT_EQ(activeEnemies[1].health, -50);
      EXPECT_FLOAT_EQ(activeEnemies[1].ship.explosionScale, 2 * deadScale);
      for (const Asteroid& a : asteroids) {
        EXPECT_EQ(a.health, 0);
        EXPECT_FLOAT_EQ(zyr::GetSpriteScaleX(a.explosionSprite), 2);
      }
      // With no new asteroids let in, those still listed two frames later are the ones the nuke
      // hit, so state 1 can be expected of each.
      Spawn.asteroidCap = 0;
      return true;
    }
    if (frames == 6) {
      EXPECT_EQ(Gui.score, 100) << "only the enemy scores, in its own update";
      EXPECT_EQ(activeEnemies[0].state, 0);
      EXPECT_EQ(activeEnemies[1].state, 1);
      for (const Asteroid& a : asteroids) EXPECT_EQ(a.state, 1);
      EXPECT_EQ(WaveTally.wave.asteroidsDestroyed, 0);
      return false;
    }
    return true;
  });
}

TEST_F(Game, QuickPickUpsShowMessages90ApartAndLostPowerUpsDoNothing) {
  int frames = 0;
  RunFromMenu([&] {
    if (frames++ == 0) {
      StartGame();
      QuietField();
      return true;
    }
    if (frames < 3) return true;
    if (frames == 3) {
      for (int n = 0; n < 2; ++n) DropOnShip(83);  // basic ammunition
      WaveTally.wave = {};
      const int32_t ammo = Player.weapons[0].ammo;
      // Called by hand within the step, so both drops are collected in one update and their
      // messages are made together.
      Powerup.update();
      EXPECT_TRUE(Powerup.powerups.empty());
      EXPECT_EQ(Player.weapons[0].ammo, ammo + 200);
      EXPECT_EQ(WaveTally.wave.powerupsCollected, 2);
      EXPECT_EQ(Powerup.messages.size(), 2u);
      if (Powerup.messages.size() != 2) return false;
      EXPECT_FLOAT_EQ(zyr::GetTextY(Powerup.messages[1]) - zyr::GetTextY(Powerup.messages[0]), 90);
      // The returned string belongs to the caller, hence the DeleteString after the comparison.
      char* text = zyr::GetTextString(Powerup.messages[0]);
      EXPECT_STREQ(text, "+100 BASIC AMMO!");
      zyr::DeleteString(text);
      // Two messages add 90 each, and the same update already takes off one frame's share: at 60
      // frames per second, 180 - 1 = 179.
      EXPECT_FLOAT_EQ(Powerup.messageOffset, 180 - 60 / zyr::ScreenFPS()) << "shrinks 60 px a second";
      // One falling past the bottom, far from the ship.
      NextRoll(0);
      Powerup.drop({60, 1850});
      return true;
    }
    // Waits until the falling power-up has left the list before checking that nothing was gained.
    if (!Powerup.powerups.empty()) return frames < 400;
    EXPECT_EQ(WaveTally.wave.powerupsCollected, 2) << "lost without effect";
    // Roll 0 drops armour, so a pick-up by mistake would show here.
    EXPECT_EQ(Player.armour, 0);
    return false;
  });
}

}  // namespace
