// Weapon::fire: one bullet with its own copies of the type's sprites, its sound, its tracer or
// animation; speeds and damage by owner, boost and difficulty; the sprite turned to the heading.
#include "core/registries.h"
#include "game_fixture.h"
#include "sprites/csprite.h"

namespace {

using gametest::Game;

// A weapon of the player's with the given bullet type. The player flag sends its shots to
// playerBullets and counts them in the tally; the other fields keep their defaults.
Weapon playerWeapon(int32_t type) {
  Weapon w;
  w.player = true;
  w.bulletType = type;
  w.speed = 5;
  w.damage = 15;
  return w;
}

TEST_F(Game, EachBulletTypeClonesItsSpritesAndPlaysItsSound) {
  const struct {
    int32_t type;
    // Pointers to members, because the table is built before the game runs: it names the field to
    // read, and Assets.*c.hit fetches the id once the assets are in place.
    uint32_t AssetsRecord::*hit;
    uint32_t AudioRecord::*sound;  // null: silent
    int volume;
    bool tracer;
  } cases[] = {
      {1, &AssetsRecord::bulletExplosion, &AudioRecord::bullet3, 30, false},
      {2, &AssetsRecord::bulletExplosion, &AudioRecord::bullet3, 30, false},
      {3, &AssetsRecord::bulletExplosion, &AudioRecord::bullet3, 30, true},
      {4, &AssetsRecord::bulletExplosion, &AudioRecord::bullet3, 30, false},
      {5, &AssetsRecord::bulletExplosion, &AudioRecord::bullet5, 30, false},
      {6, &AssetsRecord::bulletExplosion, &AudioRecord::bullet6, 30, false},
      {7, &AssetsRecord::bulletExplosion, &AudioRecord::bullet7, 25, false},
      {8, &AssetsRecord::yellowBulletExplosion, &AudioRecord::bullet7, 15, false},
      {9, &AssetsRecord::greenBulletExplosion, &AudioRecord::bullet1, 30, false},
      {10, &AssetsRecord::bulletExplosion, &AudioRecord::bullet3, 15, true},
      {11, &AssetsRecord::bulletExplosion, &AudioRecord::bullet1, 15, false},
      {12, &AssetsRecord::bulletExplosion, nullptr, 0, false},
      {13, &AssetsRecord::bulletExplosion, nullptr, 0, false},
      {14, &AssetsRecord::bulletExplosion, &AudioRecord::fireball, 50, false},
  };
  RunFromMenu([&] {
    // Music and the previous shot's sound are stopped so that PlayingSounds counts this shot
    // alone.
    zyr::StopMusicOGG(Audio.titleMusic);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.type);
      zyr::StopSound(0);
      // Bullet types start at 1 and the array at 0, so type 11 uses bullet[10]. Types 12 to 14
      // have assets of their own.
      const uint32_t source = c.type <= 11 ? Assets.bullet[c.type - 1]
                              : c.type == 12 ? Assets.laser1
                              : c.type == 13 ? Assets.laser2
                                             : Assets.fireball;
      playerWeapon(c.type).fire({300, 1200}, {0, -1});
      const Bullet& b = playerBullets.back();
      EXPECT_EQ(b.type, c.type);
      // A different id with the same image shows a clone: the bullet can be turned or deleted
      // without touching the shared asset.
      EXPECT_NE(b.sprite, source);
      EXPECT_EQ(zyr::GetSpriteImageID(b.sprite), zyr::GetSpriteImageID(source));
      EXPECT_FLOAT_EQ(zyr::GetSpriteWidth(b.sprite), zyr::GetSpriteWidth(source));
      EXPECT_NE(b.hitSprite, Assets.*c.hit);
      EXPECT_EQ(zyr::GetSpriteImageID(b.hitSprite), zyr::GetSpriteImageID(Assets.*c.hit));
      // A tracer id of 0 means none, and the engine must agree that no such particles exist.
      EXPECT_EQ(b.tracer != 0, c.tracer);
      EXPECT_EQ(zyr::GetParticlesExists(b.tracer), c.tracer ? 1 : 0);
      if (c.sound) {
        EXPECT_EQ(NewestVolume(Audio.*c.sound), c.volume);
        EXPECT_EQ(PlayingSounds(), 1);
      } else {
        EXPECT_EQ(PlayingSounds(), 0);
      }
      const zyr::cSprite* sprite = zyr::spriteRegistry.GetItem(b.sprite);
      // Only the fireball is animated, looping at 30 frames a second.
      EXPECT_EQ(sprite->GetPlaying(), c.type == 14);
      if (c.type == 14) {
        EXPECT_FLOAT_EQ(sprite->GetFramePeriod(), 1 / 30.0f);
        EXPECT_TRUE(sprite->GetFlags() & zyr::kSpriteLoop);
      }
      // Turned to the heading, type 11 25 degrees past it; angles are kept in 0-360.
      const float expected = (1.57f - 1.5707963f) * 57.29578f + (c.type == 11 ? 25 : 0);
      // Straight up gives (1.57 - 1.5707963) * 57.29578, about -0.046 degrees, which is kept as
      // about 359.954. Taking the remainder of the difference by 360 makes the two equal.
      EXPECT_NEAR(std::remainder(zyr::GetSpriteAngle(b.sprite) - expected, 360.0f), 0, 1e-3);
    }
    EXPECT_EQ(playerBullets.size(), 14u);
    EXPECT_EQ(WaveTally.wave.bulletsFired, 14);
    return false;
  });
}

TEST_F(Game, EnemyShotsTakeTheDifficultyAndTheWavesSpeedBonus) {
  RunFromMenu([&] {
    // Added to the weapon's own speed: 25 + 0.75 = 25.75 below.
    Spawn.speedBonus = 0.75f;
    const int fired = WaveTally.wave.bulletsFired;
    // Damage follows the difficulty index: 1, 2 and 3 for indices 0, 1 and 2.
    for (const auto& [difficulty, damage] : {std::pair{0, 1.0f}, {1, 2.0f}, {2, 3.0f}}) {
      Options.rows[kDifficulty].index = difficulty;
      enemyWeapons[7].fire({500, 300}, {0, 1});
      EXPECT_FLOAT_EQ(enemyBullets.back().damage, damage) << "difficulty " << difficulty;
      EXPECT_FLOAT_EQ(enemyBullets.back().speed, 25.75f);
      EXPECT_EQ(enemyBullets.back().type, 12);
    }
    EXPECT_TRUE(playerBullets.empty());
    EXPECT_EQ(WaveTally.wave.bulletsFired, fired) << "only the player's shots count";
    return false;
  });
}

TEST_F(Game, BulletsTurnToTheirHeadingAndKeepAScaleOfOne) {
  RunFromMenu([&] {
    enemyWeapons[0].fire({500, 300}, {0, -1});
    // The heading uses 1.57 for a quarter turn, so straight up comes out at 1.57 - 1.5707963,
    // about -0.0008, and not at 0. Straight down is likewise 1.5707963 + 1.57, about 3.1408.
    EXPECT_NEAR(std::remainder(zyr::GetSpriteAngleRad(enemyBullets.back().sprite), 6.2831853f), -0.0008f, 1e-4);
    EXPECT_FLOAT_EQ(zyr::GetSpriteScaleX(enemyBullets.back().sprite), 1.5f);
    enemyWeapons[1].fire({500, 300}, {0, 1});
    EXPECT_NEAR(zyr::GetSpriteAngleRad(enemyBullets.back().sprite), 3.1408f, 1e-4);
    // This bullet keeps whatever scale its source sprite has; bullet[3] is the source of type 4.
    EXPECT_FLOAT_EQ(zyr::GetSpriteScaleX(enemyBullets.back().sprite), zyr::GetSpriteScaleX(Assets.bullet[3]));
    return false;
  });
}

TEST_F(Game, BoostedPlayerShotsFlyHalfAgainAsFast) {
  RunFromMenu([&] {
    // Were it added to the player's shot, the first speed below would be 7 and not 5.
    Spawn.speedBonus = 2;  // an enemy's bonus, not the player's
    Player.boost = false;
    playerWeapons[0].fire({540, 1650}, {0, -1});
    EXPECT_FLOAT_EQ(playerBullets.back().speed, 5);
    Player.boost = true;
    playerWeapons[0].fire({540, 1650}, {0, -1});
    // 5 * 1.5 = 7.5; the boost changes the speed and leaves the damage at 15.
    EXPECT_FLOAT_EQ(playerBullets.back().speed, 7.5f);
    EXPECT_FLOAT_EQ(playerBullets.back().damage, 15);
    return false;
  });
}

}  // namespace
