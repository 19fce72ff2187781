// Asteroids: their random parameters, the fill up to the cap, the contacts with the shield, the
// ship and enemy ships, bullet hits counted and scored once, and the attract mode's harmless field.
#include "game_fixture.h"
#include "random.h"

namespace {

using gametest::Game;

// A new asteroid from the fill step, held still at a point.
Asteroid& PlacedAsteroid(Vec2 at) {
  // The cap is set one above the present count, so the update adds exactly one asteroid, at the
  // back: with two in the field the cap becomes 3.
  Spawn.asteroidCap = static_cast<int32_t>(asteroids.size()) + 1;
  updateAsteroids();
  Asteroid& a = asteroids.back();
  // The position changes after the spawning update, so the sprite catches up only in the next
  // updateAsteroids(); a test that needs a contact must run one more.
  a.position = at;
  a.speed = 0;
  return a;
}

TEST_F(Game, SeededAsteroidsStayInTheirRanges) {
  RunFromMenu([&] {
    QuietField();
    // The fixed seed repeats the same draws in each run, which lets the test demand that both ends
    // of each range are met.
    game::seedRandom(1234);
    Spawn.speedBonus = 1;
    std::set<float> scales;
    std::set<int> spins, directions;
    float slowest = 99, fastest = 0;
    for (int n = 0; n < 2000; ++n) {
      Spawn.asteroidCap = 1;
      updateAsteroids();
      const Asteroid& a = asteroids.back();
      // Rounding to one decimal keeps float noise out of the set, so 0.40001 and 0.4 count as one
      // scale.
      scales.insert(std::round(zyr::GetSpriteScaleX(a.sprite) * 10) / 10);
      EXPECT_FLOAT_EQ(zyr::GetSpriteScaleX(a.sprite), zyr::GetSpriteScaleY(a.sprite));
      spins.insert(static_cast<int>(a.spin));
      // The sideways direction is a whole number of hundredths: -0.37 gives -37, while -0.375
      // would fail the check.
      const float steps = a.direction.x * 100;
      EXPECT_FLOAT_EQ(steps, std::round(steps));
      directions.insert(static_cast<int>(std::round(steps)));
      EXPECT_FLOAT_EQ(a.direction.y, 1);
      slowest = std::min(slowest, a.speed);
      fastest = std::max(fastest, a.speed);
      EXPECT_EQ(a.health, 100);
      clearAsteroids();
    }
    EXPECT_EQ(scales, (std::set<float>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(spins, (std::set<int>{-5, -4, -3, -2, -1, 1, 2, 3, 4, 5})) << "0 becomes 1";
    // The range is half open: -1.00 is reached, but the highest step is 0.99.
    EXPECT_EQ(*directions.begin(), -100);
    EXPECT_EQ(*directions.rbegin(), 99);
    // A speed bonus of 1 adds 0.5 to a base of 0.1 to 2.5, so speeds run from 0.6 to 3.
    EXPECT_FLOAT_EQ(slowest, 0.1f + 0.5f);
    EXPECT_FLOAT_EQ(fastest, 2.5f + 0.5f);
    return false;
  });
}

TEST_F(Game, ACapOfSixFillsOneAFrameAndADestroyedOneIsReplacedTheNextFrame) {
  std::vector<size_t> counts;
  size_t fullFrame = 0;
  bool destroyed = false;
  RunFromMenu([&] {
    // The first pass only prepares the field and raises the cap; its count of 0 is taken before
    // any fill.
    if (counts.empty()) {
      QuietField();
      Spawn.asteroidCap = 6;
      counts.push_back(asteroids.size());
      return true;
    }
    counts.push_back(asteroids.size());
    // By the eighth sample the field has stood at 6 twice, which shows that the cap holds before
    // one asteroid is destroyed.
    if (counts.size() == 8) {
      asteroids.front().health = 0;  // explodes in its next update and leaves when that ends
      destroyed = true;
    }
    if (destroyed && asteroids.size() == 5) fullFrame = counts.size();
    if (fullFrame && counts.size() == fullFrame + 1) return false;
    // The limit of 400 samples ends the run when the field never refills, so the checks below fail
    // instead of the test hanging.
    return counts.size() < 400;
  });
  EXPECT_EQ(std::vector<size_t>(counts.begin(), counts.begin() + 8),
            (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 6}));
  ASSERT_GT(fullFrame, 0u) << "the exploded asteroid was removed";
  EXPECT_EQ(counts.back(), 6u) << "replaced the next frame";
}

// A touch costs 25: armour for the shield, health for the ship, and both when both are touched,
// yet the asteroid counts once. An enemy ship also makes it explode, but that adds nothing to the
// tally.
TEST_F(Game, ContactsCostArmourAndHealthAndCountAnAsteroidOnce) {
  const struct {
    const char* name;
    bool shield, ship, enemy;
    float armour, health;
    int counted;
  } cases[] = {
      {"shield", true, false, false, 75, 100, 1},
      {"ship", false, true, false, 100, 75, 1},
      {"shield and ship", true, true, false, 75, 75, 1},
      {"enemy ship", false, false, true, 100, 100, 0},
  };
  RunFromMenu([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QuietField();
      const Vec2 at{540, 1000};
      Player.armour = 100;
      Player.health = 100;
      zyr::SetSpriteVisible(Player.shieldSprite, c.shield);
      zyr::SetSpritePositionByOffset(Player.shieldSprite, at.x, at.y);
      // A ship that is not part of the case is parked far off screen, where it cannot touch the
      // asteroid.
      zyr::SetSpritePositionByOffset(Player.ship.sprite, c.ship ? at.x : -3000, c.ship ? at.y : -3000);
      float enemyHealth = 0;
      if (c.enemy) {
        Enemy& e = Enter(1, 0, at);
        e.ship.update();
        enemyHealth = e.health;
      }
      // PlacedAsteroid() runs an update itself, so the tally and score are cleared after it and
      // hold only what the contact below adds.
      Asteroid& a = PlacedAsteroid(at);
      WaveTally.wave = {};
      Gui.score = 0;
      // The contact is tried under state 3 for this one update; state 1 is restored before the
      // game's own loop goes on.
      state = 3;
      updateAsteroids();
      state = 1;
      EXPECT_EQ(a.state, 1) << "exploding";
      EXPECT_FALSE(zyr::GetSpriteVisible(a.sprite));
      EXPECT_TRUE(zyr::GetSpritePlaying(a.explosionSprite));
      EXPECT_FLOAT_EQ(Player.armour, c.armour);
      EXPECT_FLOAT_EQ(Player.health, c.health);
      EXPECT_EQ(WaveTally.wave.asteroidsDestroyed, c.counted);
      EXPECT_EQ(Gui.score, 0) << "contacts score nothing";
      if (c.enemy) EXPECT_FLOAT_EQ(activeEnemies.back().health, enemyHealth) << "the enemy is unharmed";
    }
    zyr::SetSpriteVisible(Player.shieldSprite, 0);
    QuietField();
    return false;
  });
}

// Three bullets of 50 take the health from 100 through 50 and 0 to -50, so the third lands on an
// asteroid that is already finished. Damage and connected bullets count each hit; score and
// destroyed count do not.
TEST_F(Game, BulletsOnOneAsteroidInOneFrameScoreFiftyOnce) {
  RunFromMenu([&] {
    QuietField();
    zyr::SetSpritePositionByOffset(Player.ship.sprite, -3000, -3000);
    Asteroid& a = PlacedAsteroid({540, 800});
    updateAsteroids();  // placed where it is
    for (int n = 0; n < 3; ++n) {
      playerWeapons[0].fire({540, 800}, {0, -1});
      // At speed 0 the bullets stay on the asteroid, so all three meet it in the same update.
      playerBullets.back().speed = 0;
      playerBullets.back().damage = 50;
    }
    WaveTally.wave = {};
    Gui.score = 0;
    state = 3;
    updatePlayerBullets();
    state = 1;
    EXPECT_FLOAT_EQ(a.health, -50) << "every bullet's damage lands";
    EXPECT_EQ(Gui.score, 50);
    EXPECT_EQ(WaveTally.wave.asteroidsDestroyed, 1);
    EXPECT_EQ(WaveTally.wave.bulletsConnected, 3);
    for (const Bullet& b : playerBullets) EXPECT_EQ(b.state, 1);
    // An enemy bullet destroys an asteroid without score or count.
    Asteroid& other = PlacedAsteroid({300, 800});
    updateAsteroids();
    enemyWeapons[0].fire({300, 800}, {0, 1});
    enemyBullets.back().speed = 0;
    // An asteroid starts with 100 health, so this one bullet is enough.
    enemyBullets.back().damage = 100;
    updateEnemyBullets();
    EXPECT_LE(other.health, 0);
    EXPECT_EQ(Gui.score, 50);
    EXPECT_EQ(WaveTally.wave.asteroidsDestroyed, 1);
    QuietField();
    return false;
  });
}

TEST_F(Game, InTheAttractModeNothingDestroysAsteroids) {
  int frames = 0;
  RunFromMenu([&] {
    if (frames++ == 0) {
      QuietField();
      Enemy& e = Enter(1, 0, {540, 1000});
      e.ship.speed = 0;
      // One asteroid lies on the enemy and the shield, the next on the player's ship, so each kind
      // of contact is tried at once.
      PlacedAsteroid({540, 1000});
      PlacedAsteroid({zyr::GetSpriteXByOffset(Player.ship.sprite), zyr::GetSpriteYByOffset(Player.ship.sprite)});
      zyr::SetSpriteVisible(Player.shieldSprite, 1);
      zyr::SetSpritePositionByOffset(Player.shieldSprite, 540, 1000);
      return true;
    }
    for (const Asteroid& a : asteroids) {
      EXPECT_EQ(a.health, 100);
      EXPECT_EQ(a.state, 0);
    }
    // The setup pass leaves frames at 1, so the checks run on passes 2 to 40, 39 times in all.
    if (frames < 40) return true;
    zyr::SetSpriteVisible(Player.shieldSprite, 0);
    QuietField();
    return false;
  });
  EXPECT_EQ(WaveTally.wave.asteroidsDestroyed, 0);
}

}  // namespace
