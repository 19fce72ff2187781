// Bullets in flight: player bullets choosing, following and hitting enemies; enemy bullets
// spinning, looping and swinging, meeting the shield, the reflector and the ship, and leaving.
#include "core/registries.h"
#include "game_fixture.h"
#include "sprites/csprite.h"

namespace {

using gametest::Game;

// Fires a weapon and returns the new bullet, found at the back of the list that matches the
// weapon's side. The default speed of 0 holds it at its point. Appending to a std::deque keeps
// references to its elements valid, so a test may hold several bullets at once; removing one from
// the middle would break them.
Bullet& Fire(const Weapon& weapon, Vec2 at, Vec2 direction, float speed = 0) {
  weapon.fire(at, direction);
  std::deque<Bullet>& list = weapon.player ? playerBullets : enemyBullets;
  list.back().speed = speed;
  return list.back();
}

// An enemy whose sprite is placed where it is, so bullets can meet it.
Enemy& PlacedEnemy(Vec2 at) {
  Enemy& e = Game::Enter(1, 0, at);
  // Enter() alone leaves the sprite off screen; this update moves it to the ship's position, and
  // hits are found only there.
  e.ship.update();
  return e;
}

// The bullet starts at y 1000, so an enemy at 700 is 300 above it and is chosen, while one at 900,
// only 100 above, is too close. Enemies on the side edges, x 0 and 1080, and those already
// exploding are passed over as well.
TEST_F(Game, HomingBulletsChooseTheNearestLiveEnemyWellAhead) {
  const struct {
    const char* name;
    Vec2 enemy;
    int32_t enemyState;
    bool chosen;
  } cases[] = {
      {"ahead", {540, 700}, 0, true},         {"level", {540, 1000}, 0, false},
      {"50 above", {540, 950}, 0, false},     {"100 above", {540, 900}, 0, false},
      {"behind", {540, 1200}, 0, false},      {"at x 0", {0, 700}, 0, false},
      {"at x 1080", {1080, 700}, 0, false},   {"exploding", {540, 700}, 1, false},
  };
  RunFromMenu([&] {
    SettleFrameRate(80);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QuietField();
      Enemy& e = Enter(1, 0, c.enemy);  // its sprite stays off screen: no hit
      e.state = c.enemyState;
      Bullet& b = Fire(playerWeapons[3], {500, 1000}, {0, -1});
      updatePlayerBullets();
      // The target is kept as an enemy's id, with 0 for none.
      EXPECT_EQ(b.target, c.chosen ? e.id : 0);
      if (!c.chosen) EXPECT_FLOAT_EQ(b.direction.x, 0) << "flies straight";
    }
    QuietField();
    // From (500, 1000) this enemy is about 894 pixels away and the next about 447. The farther one
    // enters first, so taking the first match would fail.
    Enemy& far = Enter(1, 0, {900, 200});
    Enemy& near = Enter(1, 0, {300, 600});
    Bullet& b = Fire(playerWeapons[3], {500, 1000}, {0, -1});
    Bullet& straight = Fire(playerWeapons[0], {500, 1000}, {0, -1});
    updatePlayerBullets();
    EXPECT_EQ(b.target, near.id);
    EXPECT_NE(b.target, far.id);
    EXPECT_EQ(straight.target, 0) << "not homing";
    QuietField();
    return false;
  });
}

TEST_F(Game, HomingSteersATenthAFrameWithoutRenormalisingAndStopsClose) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    QuietField();
    Enemy& e = Enter(1, 0, {540, 700});
    Bullet& b = Fire(playerWeapons[3], {500, 1000}, {0, -1});
    for (int frame = 1; frame <= 5; ++frame) updatePlayerBullets();
    // The enemy is to the right, so each update adds 0.1 to the sideways direction: five updates
    // give 0.5.
    EXPECT_NEAR(b.direction.x, 0.5f, 1e-4);
    for (int frame = 6; frame <= 20; ++frame) updatePlayerBullets();
    // Steering ends near 1. Float sums of 0.1 may land just under it and let an eleventh step in,
    // hence the upper bound of about 1.1. The upward part stays -1, so the vector grows longer
    // than a unit.
    EXPECT_GE(b.direction.x, 0.999f);
    EXPECT_LE(b.direction.x, 1.101f);
    EXPECT_FLOAT_EQ(b.direction.y, -1);
    // The bullet has speed 0 and is still at y 1000, so the enemy is now 50 above it and far to
    // the right, where steering would show.
    e.ship.position = {900, 950};  // within 100 pixels above: no more steering
    const float x = b.direction.x;
    updatePlayerBullets();
    EXPECT_FLOAT_EQ(b.direction.x, x);
    QuietField();
    return false;
  });
}

// The two enemies stand 5 pixels apart, so one bullet touches both in a single update: each loses
// health and the tally rises by 2. The bullet stays in its list in state 1 with its own sprite
// hidden while the impact sprite plays once.
TEST_F(Game, AHitHidesTheBulletPlaysItsImpactAndCountsEachTarget) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    QuietField();
    WaveTally.wave = {};
    Enemy& first = PlacedEnemy({500, 700});
    Enemy& second = PlacedEnemy({505, 700});
    Bullet& b = Fire(playerWeapons[0], {500, 700}, {0, -1});
    updatePlayerBullets();
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(zyr::GetSpriteVisible(b.sprite), 0);
    EXPECT_FLOAT_EQ(first.health, 85);
    EXPECT_FLOAT_EQ(second.health, 85);
    EXPECT_EQ(WaveTally.wave.bulletsConnected, 2);
    const zyr::cSprite* hit = zyr::spriteRegistry.GetItem(b.hitSprite);
    EXPECT_TRUE(hit->GetPlaying());
    EXPECT_FLOAT_EQ(hit->GetFramePeriod(), 1 / 50.0f);
    EXPECT_FALSE(hit->GetFlags() & zyr::kSpriteLoop);
    EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(b.hitSprite), 500);
    EXPECT_EQ(zyr::GetTweenSpritePlaying(Tweens.healthBarFlash, first.healthBar), 1);
    QuietField();
    return false;
  });
}

TEST_F(Game, EnemyBulletsSpinLoopAndSwing) {
  RunFromMenu([&] {
    SettleFrameRate(60);
    QuietField();
    // A copy is changed, so the shared weapon keeps its own spin for later tests.
    Weapon spinner = enemyWeapons[2];  // type 2
    spinner.spin = 3;
    Bullet& spun = Fire(spinner, {200, 300}, {0, 1}, 1);
    const float spunAngle = zyr::GetSpriteAngle(spun.sprite);
    Bullet& loop = Fire(enemyWeapons[4], {540, 300}, {0, 1}, 4);  // type 7, spin 4
    Bullet& swinging = Fire(enemyWeapons[5], {900, 300}, {0, 1}, 0);  // type 11
    const float swingAngle = zyr::GetSpriteAngle(swinging.sprite);
    std::vector<float> swings;
    for (int frame = 0; frame < 140; ++frame) {
      // The checks come before the update, so at frame 60 exactly 60 updates have run: 3 degrees
      // each make 180.
      if (frame == 60) {
        // The remainder folds the difference into -180 to 180, and half a turn may come out as
        // either end, so its size is compared.
        EXPECT_NEAR(std::fabs(std::remainder(zyr::GetSpriteAngle(spun.sprite) - spunAngle, 360.0f)), 180, 0.5f);
        EXPECT_FLOAT_EQ(spun.direction.y, 1) << "type 2 flies straight while it turns";
      }
      if (frame == 90) {
        // A full turn of 240 degrees a second: back to its heading, 90 frames of falling lower.
        EXPECT_NEAR(loop.position.x, 540, 30);
        // The bullet falls 4 pixels a frame on top of its loop: 300 + 4 * 90 = 660.
        EXPECT_NEAR(loop.position.y, 300 + 4 * 90, 30);
      }
      updateEnemyBullets();
      swings.push_back(zyr::GetSpriteAngle(swinging.sprite));
      const float a = zyr::GetSpriteAngleRad(loop.sprite);
      EXPECT_NEAR(loop.direction.x, std::cos(a), 1e-4);
    }
    // Index 69 is the state after 70 updates of -0.75 degrees, which make -52.5; 70 more the other
    // way bring it back to 0.
    EXPECT_NEAR(std::remainder(swings[69] - swingAngle, 360.0f), -52.5f, 0.01f);
    EXPECT_NEAR(std::remainder(swings[139] - swingAngle, 360.0f), 0, 0.01f);
    // On its way back it turned 0.75 degrees after reading its heading from its nose.
    const float nose = zyr::GetSpriteAngleRad(swinging.sprite) - 1.57f - 0.75f * 3.14159265f / 180;
    EXPECT_NEAR(swinging.direction.x, std::cos(nose), 1e-3) << "flies where its nose pointed";
    QuietField();
    return false;
  });
}

TEST_F(Game, TheReflectorTurnsBulletsUpAgainstEnemiesButNeverThePlayer) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    StartGame();
    QuietField();
    Player.update();
    const Vec2 ship = Player.ship.position;
    zyr::SetSpriteVisible(Player.reflectorSprite, 1);
    // The bullet heads down and to the left, and sits where it would touch both the reflector and
    // the ship.
    Bullet& b = Fire(enemyWeapons[1], ship, {-0.6f, 0.8f});
    updateEnemyBullets();
    EXPECT_TRUE(b.reflected);
    EXPECT_FLOAT_EQ(b.direction.x, -0.6f);
    EXPECT_FLOAT_EQ(b.direction.y, -0.8f);
    // The heading is about -2.214 radians; the quarter turn leaves -0.644, and the full turn
    // brings that to the positive angle 5.639 that the sprite reports.
    EXPECT_NEAR(zyr::GetSpriteAngleRad(b.sprite), std::atan2(-0.8f, -0.6f) + 1.57f + 6.2831853f, 1e-4);
    EXPECT_FLOAT_EQ(Player.health, 100) << "reflected in the frame: the ship is safe";
    // With the shield now up as well, a second update shows that a reflected bullet passes both
    // shield and ship.
    Player.armour = 50;
    zyr::SetSpriteVisible(Player.shieldSprite, 1);
    updateEnemyBullets();
    EXPECT_EQ(b.state, 0);
    EXPECT_FLOAT_EQ(Player.armour, 50);
    EXPECT_FLOAT_EQ(Player.health, 100);
    const int32_t connected = WaveTally.wave.bulletsConnected;
    // The bullet has not moved, so the enemy is put on top of it; the same bullet that spared the
    // player now hits.
    Enemy& e = PlacedEnemy(b.position);
    updateEnemyBullets();
    EXPECT_EQ(b.state, 1);
    EXPECT_FLOAT_EQ(e.health, 85);
    EXPECT_EQ(WaveTally.wave.bulletsConnected, connected) << "reflected hits are not the player's";
    QuietField();
    return false;
  });
}

TEST_F(Game, ShieldAndShipTouchedInOneFrameCostArmourAndHealth) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    StartGame();
    QuietField();
    Options.rows[kDifficulty].index = 1;
    Player.update();
    Player.armour = 50;
    zyr::SetSpriteVisible(Player.shieldSprite, 1);
    Bullet& b = Fire(enemyWeapons[1], Player.ship.position, {0, 1});
    updateEnemyBullets();
    // The damage of 15 is taken in full from each, not shared: armour goes from 50 to 35 and
    // health from 100 to 85.
    EXPECT_FLOAT_EQ(Player.armour, 35);
    EXPECT_FLOAT_EQ(Player.health, 85);
    EXPECT_EQ(b.state, 1);
    QuietField();
    return false;
  });
}

// Bullets live up to 50 pixels outside a 1080 by 1920 screen: x from -50 to 1130, y from -50 to
// 1970. Each edge is tried a tenth of a pixel to either side. The last row shows that a bullet in
// state 1 is removed out there too.
TEST_F(Game, EnemyBulletsGoJustPastTheScreensEdges) {
  const struct {
    Vec2 at;
    int32_t state;
    bool stays;
  } cases[] = {{{-49.9f, 500}, 0, true},   {{-50.1f, 500}, 0, false}, {{1129.9f, 500}, 0, true},
               {{1130.1f, 500}, 0, false}, {{540, -49.9f}, 0, true},  {{540, -50.1f}, 0, false},
               {{200, 1969.9f}, 0, true},  {{200, 1970.1f}, 0, false}, {{200, 1970.1f}, 1, false}};
  RunFromMenu([&] {
    SettleFrameRate(80);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << " in state " << c.state);
      QuietField();
      Bullet& b = Fire(enemyWeapons[1], c.at, {0, 1});
      // Calling hit() directly puts the bullet in state 1 without needing a target beyond the
      // edge.
      if (c.state == 1) b.hit();
      updateEnemyBullets();
      EXPECT_EQ(enemyBullets.size(), c.stays ? 1u : 0u);
    }
    QuietField();
    return false;
  });
}

}  // namespace
