// Enemies: bursts and lasers, where they may fire, their patterns, ramming, leaving the screen,
// and their deaths with the score, the explosion sound and the tally's counts.
#include <set>

#include "game_fixture.h"
#include "random.h"

namespace {

using gametest::Game;

// From a game at level 1 with a quiet field, one call a frame while the script goes on;
// played counts those frames.
class Field : public Game {
 protected:
  // The first frame past boot only sets the scene and zeroes played, so step first runs one frame
  // later with played at 1. The call returns when step says false, and the globals still hold
  // their last values for the checks after it.
  void Play(std::function<void()> setUp, std::function<bool()> step) {
    bool ready = false;
    RunFromMenu([&, setUp, step] {
      ++played;
      if (!ready) {
        StartGame();
        QuietField();
        Player.ship.position = {540, 1700};
        setUp();
        ready = true;
        played = 0;
        return true;
      }
      Player.health = 100;  // enemy bullets may reach the ship
      return step();
    });
  }

  int played = 0;
};

// The frames at which the newest enemy bullet changed, counted from the first.
struct ShotLog {
  // Bullets are told apart by sprite id, and only the last in the list is looked at: several fired
  // in one frame count as one shot. Removing the last bullet also shows as a change when an older
  // one takes its place.
  uint32_t last = 0;
  std::vector<int> frames;
  void Look(int frame) {
    if (enemyBullets.empty() || enemyBullets.back().sprite == last) return;
    last = enemyBullets.back().sprite;
    frames.push_back(frame);
  }
};

TEST_F(Field, BurstsFireAtTheirDelayThenWaitTheFireDelay) {
  ShotLog shots;
  Play([] { Enter(0, 0, {540, 300}); },
       [&] {
         shots.Look(played);
         // Four shots need about 24 + 24 + 240 = 288 frames, so 400 leaves room and still ends a
         // run in which nothing fires.
         return played < 400;
       });
  ASSERT_GE(shots.frames.size(), 4u);
  EXPECT_LE(shots.frames[0], 2) << "a new enemy fires at once";
  // At 80 frames a second 0.3 s is 24 frames and the 3 s after a burst's last shot 240.
  EXPECT_NEAR(shots.frames[1] - shots.frames[0], 24, 1);
  EXPECT_NEAR(shots.frames[2] - shots.frames[1], 24, 1);
  EXPECT_NEAR(shots.frames[3] - shots.frames[2], 240, 1);
}

TEST_F(Field, LaserBurstHoldsThePatternAndSoundsOncePerBurst) {
  // Holds instance ids, not sightings: a sound that plays for many frames is met in each of them
  // but counted once.
  std::set<uint32_t> laserPlays;
  std::vector<float> heldSideSpeeds;
  int lasers = 0, burstEnd = 0;
  Play([] { Enter(21, 2, {540, 300}); },
       [&] {
         for (const zyr::cSoundInst* i = zyr::cSoundMgr::m_pPlaying; i; i = i->m_pNext)
           if (static_cast<uint32_t>(i->m_iParent) == Audio.laser1) laserPlays.insert(i->m_iID);
         const Enemy& e = activeEnemies.front();
         if (e.laserHold) heldSideSpeeds.push_back(e.ship.sideSpeed);
         // Skipping empty frames keeps the last count after the bullets are gone, so the end of
         // the burst can still be recognised.
         if (!enemyBullets.empty()) lasers = static_cast<int>(enemyBullets.size());
         // The hold is also off before the burst begins, so its end counts only once 12 bullets
         // have been seen. burstEnd doubles as the stop flag.
         if (lasers >= 12 && !e.laserHold && !burstEnd) burstEnd = frames;
         return !burstEnd && played < 400;
       });
  EXPECT_GT(burstEnd, 0);
  EXPECT_EQ(laserPlays.size(), 1u);
  EXPECT_GE(heldSideSpeeds.size(), 10u);
  for (float speed : heldSideSpeeds) EXPECT_FLOAT_EQ(speed, heldSideSpeeds.front()) << "the weave holds";
}

TEST_F(Field, EnemiesFireOnlyInsideTheScreenAndOnlyInPlay) {
  // Two positions lie in the margins and two exactly on their edges, 20 and 1060, where an enemy
  // must not fire either.
  const float xs[] = {10, 20, 1060, 1070};
  Play([&] {
         for (float x : xs) Enter(1, 0, {x, 300});
       },
       [&] { return played < 100; });
  EXPECT_TRUE(enemyBullets.empty());
}

// The attract mode behind the menu plays the wave without shots.
TEST_F(Game, AttractModeEnemiesNeverFire) {
  int start = 0;
  RunFromMenu([&] {
    // No StartGame here, so the game stays in its menu. frames is already at least 1 when the
    // script runs, which lets 0 in start mean "not set up yet".
    if (!start) {
      QuietField();
      Enter(1, 0, {540, 300});
      start = frames;
    }
    EXPECT_TRUE(enemyBullets.empty());
    return frames - start < 100;
  });
}

TEST_F(Game, SwayGoesStraightForASecondThenRightFirst) {
  std::vector<float> xs;
  int start = 0;
  RunFromMenu([&] {
    if (!start) {
      SettleFrameRate(80);
      QuietField();
      Enter(1, 1, {540, 100}, {0, 1}, 1.25f);
      start = frames;
      return true;
    }
    // The first sample is taken one frame after the entry, so xs[i] belongs to frame i + 1, and
    // 100 samples are gathered.
    xs.push_back(activeEnemies.front().ship.direction.x);
    return frames - start < 100;
  });
  // At 80 frames a second the straight second is 80 frames; stopping at 78 leaves slack for
  // rounding. Sample 90, at about 1.14 s, is well into the sway.
  for (int i = 0; i < 78; ++i) EXPECT_FLOAT_EQ(xs[i], 0) << "frame " << i;
  EXPECT_GT(xs[90], 0);
}

TEST_F(Game, BossWeaveSitsByItsHealthAndSinksWithHits) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    QuietField();
    Enemy& boss = Enter(30, 3, {925, 275});
    boss.update(activeEnemies.size() - 1);
    // The height fits 1000 - health / 4.25: 2000 health gives 529.4, and the hit of 425 leaves
    // 1575, which gives 629.4, exactly 100 lower on the screen.
    EXPECT_NEAR(boss.ship.position.y, 529.4f, 0.1f);
    boss.takeHit(425);
    boss.update(activeEnemies.size() - 1);
    EXPECT_NEAR(boss.ship.position.y, 629.4f, 0.1f);
    QuietField();
    return false;
  });
}

TEST_F(Game, TheThirdBossSweepsAndReArmsEveryHundredFrames) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    QuietField();
    Enemy& boss = Enter(32, 4, {540, 375});
    // The roll is drawn once to learn it, then the same seed is set again so that the boss draws
    // the same number. Seeding after Enter keeps the release from using up a draw.
    game::seedRandom(99);
    const int r = game::random() % 4;
    game::seedRandom(99);
    for (int frame = 0; frame < 99; ++frame) boss.update(activeEnemies.size() - 1);
    EXPECT_EQ(boss.ship.weapon1.bulletType, 11) << "the template's weapons until the re-arm";
    // The sweep goes left by 3 a frame: 540 - 297 = 243 after 99 updates.
    EXPECT_FLOAT_EQ(boss.ship.position.x, 540 - 99 * 3);
    EXPECT_FLOAT_EQ(boss.ship.position.y, 1000 - 3000 / 5.0f);
    boss.update(activeEnemies.size() - 1);
    // One roll picks both weapons, so the arrays are read at the same index: a roll of 0 expects
    // types 13 and 12.
    const int first[4] = {13, 7, 5, 11}, second[4] = {12, 11, 7, 2};  // boss rows 4, 5, 1, 2 and 3, 2, 5, 0
    EXPECT_EQ(boss.ship.weapon1.bulletType, first[r]);
    EXPECT_EQ(boss.ship.weapon2.bulletType, second[r]);
    EXPECT_FLOAT_EQ(boss.patternTimer, 0);
    QuietField();
    return false;
  });
}

TEST_F(Game, RammingCostsAQuarterOfTheEnemysHealth) {
  RunFromMenu([&] {
    SettleFrameRate(80);
    StartGame();
    QuietField();
    // Everything here happens inside one script call, with no game frame between the steps, so
    // ship and enemies are updated by hand.
    Player.ship.update();
    Enemy& fighter = Enter(1, 0, Player.ship.position);
    fighter.ship.update();
    fighter.update(0);
    EXPECT_FLOAT_EQ(Player.health, 75);
    EXPECT_EQ(fighter.state, 1) << "destroyed";

    // This clears the enemies, so fighter must not be used from here on.
    QuietField();
    // The two rams cost 2000 / 4 = 500 and then 1000 / 4 = 250, more than the usual 100 health
    // could show. The boss itself loses 1000 each time.
    Player.health = 1000;
    Enemy& boss = Enter(30, 0, Player.ship.position);
    boss.ship.update();
    boss.update(0);
    EXPECT_FLOAT_EQ(boss.health, 1000);
    EXPECT_FLOAT_EQ(Player.health, 500);
    boss.update(0);
    EXPECT_FLOAT_EQ(boss.health, 0);
    EXPECT_FLOAT_EQ(Player.health, 250);
    QuietField();
    return false;
  });
}

TEST_F(Game, LeavingTheScreenCountsLeakedButNeverForBosses) {
  const struct {
    int32_t kind, pattern;
    // The cases straddle the limits: 2150 at the bottom, -200 at the left and 1280 at the right.
    // The two bosses are past a side limit and must stay.
    Vec2 at;
    bool leaks;
  } cases[] = {{1, 0, {540, 2151}, true}, {1, 0, {540, 2149}, false}, {1, 0, {-201, 500}, true},
               {1, 0, {1281, 500}, true}, {1, 0, {1279, 500}, false},  {30, 3, {-300, 500}, false},
               {32, 4, {1300, 500}, false}};
  RunFromMenu([&] {
    SettleFrameRate(80);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " at " << c.at.x << ", " << c.at.y);
      QuietField();
      WaveTally.wave = {};
      Enter(c.kind, c.pattern, c.at);
      updateEnemies();
      EXPECT_EQ(WaveTally.wave.enemiesLeaked, c.leaks ? 1 : 0);
      EXPECT_EQ(activeEnemies.size(), c.leaks ? 0u : 1u);
      EXPECT_EQ(WaveTally.wave.enemiesKilled, 0);
    }
    QuietField();
    return false;
  });
}

TEST_F(Field, DeathScoresAHundredAndClearsEveryHomingTarget) {
  // Stays -1 if no pop-up shows within 10 frames, which fails the check at the end instead of
  // passing unnoticed.
  int32_t kills = -1;
  Play([] {
         Enter(1, 0, {300, 300}).health = 0;
         playerWeapons[3].fire({540, 1600}, {0, -1});
         playerBullets.back().target = 7;
         playerBullets.back().targetDistance = 50;
       },
       [&] {
         if (Gui.popups.empty()) return played < 10;
         EXPECT_EQ(Gui.score, 100);
         char* text = zyr::GetTextString(Gui.popups.back());
         EXPECT_STREQ(text, "+100");
         zyr::DeleteString(text);
         EXPECT_EQ(playerBullets.front().target, 0);
         EXPECT_FLOAT_EQ(playerBullets.front().targetDistance, 0);
         kills = WaveTally.wave.enemiesKilled;
         return false;
       });
  EXPECT_EQ(kills, 0) << "counted once the explosion ends (and the pop-up shown)";
}

TEST_F(Game, AttractModeDeathsScoreNothing) {
  int start = 0;
  RunFromMenu([&] {
    if (!start) {
      QuietField();
      Enter(1, 0, {300, 300}).health = 0;
      start = frames;
    }
    EXPECT_EQ(Gui.score, 0);
    EXPECT_TRUE(Gui.popups.empty());
    return frames - start < 10;
  });
}

TEST_F(Field, AThirdSimultaneousExplosionIsSilent) {
  int sounds = -1;
  Play([] {
         zyr::StopSound(0);
         for (int i = 0; i < 3; ++i) Enter(1, 0, {200.0f + 300 * i, 300}).health = 0;
       },
       [&] {
         // Read in the first frame after the set-up, while the explosions that began together
         // still sound.
         sounds = static_cast<int>(zyr::GetSoundsPlaying(Audio.explode1));
         return false;
       });
  EXPECT_EQ(sounds, 2);
}

// Fixed: a leaked enemy used to count as killed too when it was removed.
TEST_F(Field, TwelveKillsAndOneLeakTallyTwelveAndOne) {
  Play([] {
         WaveTally.wave = {};
         for (int i = 0; i < 12; ++i) Enter(1, 0, {80.0f + 80 * i, 300}).health = 0;
         Enter(1, 0, {540, 2200});
       },
       [&] { return activeEnemies.size() > 0 && played < 1000; });
  // Kills are counted when the explosions end, so the run goes on until the field is empty. The
  // entry QuietField queues is due too far ahead to refill it.
  EXPECT_EQ(WaveTally.wave.enemiesKilled, 12);
  EXPECT_EQ(WaveTally.wave.enemiesLeaked, 1);
}

}  // namespace
