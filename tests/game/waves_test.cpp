// The enemy templates and the waves: each wave's seeded schedule, its difficulty values, its
// specials and bosses, the release of due enemies one per frame until the tally, and the wave's
// title, which gives way to the next.
#include "game_fixture.h"
#include "random.h"

namespace {

using gametest::Game;

// Goes from sprite to image to file name, so two sprites that share an image give the same answer.
// The engine hands the name over as a buffer the caller must release, so it is copied into the
// string before DeleteString frees it.
std::string ImageName(uint32_t sprite) {
  char* name = zyr::GetImageFilename(zyr::GetSpriteImageID(sprite));
  std::string result = name;
  zyr::DeleteString(name);
  return result;
}

TEST_F(Game, TemplatesFollowTheTableOfThirtyThreeKinds) {
  // The two columns use N differently: thruster2x is compared with N itself, while gun2x is read
  // only when weapon2 is 0 or more. No real second offset in the table is -1, so the marker cannot
  // be taken for a position.
  constexpr float N = -1;  // no second gun or thruster
  // gun y and thruster y are given as (halves of the height, pixels): the nose is (-1, 0), the
  // tail (1, 0), the axis (0, 0).
  const struct {
    const char* image;
    float scale, angle, health, explosion;
    // Indices into enemyWeapons; a weapon2 of -1 means a single gun.
    int weapon1, weapon2;
    float gun1x, gun2x, gunHalves, gunPixels;
    float delay;
    // Shots in a burst; 0 stands for a template that does not fire in bursts, and its burstDelay
    // is then 0 too.
    int burst;
    float burstDelay;
    float thruster1x, thruster2x;
    bool spinning;
  } kinds[33] = {
      {"ship-pack-1", 0.5f, 180, 100, 1, 3, -1, 0, N, -1, 0, 3, 3, 0.3f, 0, N, false},
      {"ship-pack-2", 0.5f, 180, 100, 1, 0, -1, 0, N, -1, 0, 3, 0, 0, 0, N, false},
      {"ship-pack-3", 1, 180, 100, 1, 2, -1, 0, N, -1, 0, 3, 2, 0.7f, 30, -30, false},
      {"ship-pack-4", 1, 180, 100, 1, 1, -1, 0, N, -1, 0, 3, 0, 0, 40, -40, false},
      {"ship-pack-5", 0.5f, 180, 100, 1, 8, -1, 0, N, -1, 0, 3, 8, 0.01f, 30, -30, false},
      {"ship-pack-6", 0.8f, 180, 100, 2, 1, 1, -50, 50, -1, 0, 3, 0, 0, -50, 50, false},
      {"ship-pack-7", 1, 180, 100, 1, 0, -1, 0, N, -1, 0, 3, 0, 0, 0, N, false},
      {"ship-pack-8", 1, 180, 100, 1, 6, -1, 0, N, -1, 0, 3, 0, 0, 20, -20, false},
      {"ship-pack-9", 1, 180, 100, 1, 6, -1, 0, N, -1, 0, 3, 0, 0, 0, N, false},
      {"ship-pack-10", 1, 180, 100, 1.5f, 4, -1, 0, N, -1, 0, 3, 0, 0, -30, 30, false},
      {"ship-pack-11", 0.5f, 180, 100, 1, 4, -1, 0, N, -1, 0, 3, 0, 0, -20, 20, false},
      {"ship-pack-12", 1, 180, 100, 1, 1, -1, 0, N, -1, 0, 2, 0, 0, -25, 25, false},
      {"ship-pack-13", 1, 180, 100, 1, 8, 8, -40, 40, -1, 0, 3, 6, 0.01f, -30, 30, false},
      {"ship-pack-14", 1, 180, 100, 1, 1, -1, 0, N, -1, 0, 3, 2, 0.2f, 0, N, false},
      {"ship-pack-15", 1, 180, 100, 0.7f, 3, -1, 0, N, -1, 0, 3, 2, 0.4f, 0, N, false},
      {"ship-pack-16", 1, 180, 100, 1, 1, 1, -43, 43, -1, 0, 2, 2, 0.2f, -38, 38, false},
      {"ship-pack-17", 1, 180, 100, 1, 0, 0, -30, 30, -1, 0, 4, 3, 0.2f, -35, 35, false},
      {"ship-pack-18", 1, 180, 100, 1.5f, 0, -1, 0, N, -1, 0, 5, 5, 0.1f, -65, 65, false},
      {"ship-pack-19", 1, 180, 100, 1, 3, 3, -30, 30, -1, 20, 3, 2, 0.5f, 0, N, false},
      {"ship-pack-20", 1.5f, 180, 100, 1, 5, -1, 0, N, -1, 0, 6, 3, 1, 0, N, false},
      {"ship-pack-21", 1, 180, 50, 0.7f, 0, -1, 0, N, -1, 0, 2, 0, 0, 14, -14, false},
      {"ship-pack-22", 1, 180, 150, 1.3f, 7, -1, 0, N, -1, 0, 3, 12, 0.01f, 0, N, false},
      {"ship-pack-23", 1, 180, 150, 1.3f, 5, 5, -30, 30, -1, 0, 5, 2, 0.5f, -35, 35, false},
      {"ship-pack-24", 1, 180, 150, 0.7f, 2, -1, 0, N, -1, 0, 5, 4, 0.3f, -40, 40, false},
      {"ship-pack-25", 1, 180, 150, 1.3f, 2, -1, 0, N, -1, 0, 3, 6, 0.2f, 0, N, false},
      {"ship-pack-26", 1, 180, 150, 1.2f, 5, 5, 30, -30, -1, 0, 4, 5, 0.3f, -25, 25, false},
      {"ship-pack-27", 0.5f, 180, 150, 1.2f, 4, 4, 20, -20, -1, 0, 5, 3, 0.4f, -40, 40, false},
      {"ion-cannon-1", 1.5f, 0, 10, 1, 5, -1, 60, N, 0, 0, 0.2f, 6, 0.2f, -2000, N, true},
      {"ion-cannon-2", 1, 0, 10, 1, 2, -1, 60, N, 0, 0, 0.2f, 6, 0.2f, -2000, N, true},
      {"ion-cannon-3", 1.5f, 0, 10, 1, 8, -1, 60, N, 0, 0, 0.6f, 6, 0.05f, -2000, N, true},
      {"boss_ship_1", 1, 180, 2000, 4, 5, 5, -100, 100, -1, 90, 4, 5, 0.2f, 0, N, false},
      {"boss_ship_2", 1, 180, 3000, 4, 9, 9, -100, 100, -1, 90, 5, 5, 0.5f, 0, N, false},
      {"boss_ship_3", 1, 0, 3000, 4, 5, 9, -120, 120, -1, 0, 1.5f, 3, 0.15f, -3000, N, false},
  };
  // The callback runs inside the started game: returning true asks for another call on a later
  // frame, false ends the run. Here a single call is enough, since the templates are only read.
  RunFromMenu([&] {
    EXPECT_EQ(enemyTemplates.size(), 33u);
    // The size check above does not stop the test, so the loop has its own bound: a short list
    // fails once there and is not read past its end.
    for (size_t k = 0; k < 33 && k < enemyTemplates.size(); ++k) {
      SCOPED_TRACE(k);
      const auto& want = kinds[k];
      const Enemy& e = enemyTemplates[k];
      const Ship& s = e.ship;
      EXPECT_EQ(ImageName(s.sprite), std::string("ships/") + want.image + ".png");
      EXPECT_FLOAT_EQ(zyr::GetSpriteScaleX(s.sprite), want.scale);
      EXPECT_FLOAT_EQ(zyr::GetSpriteAngle(s.sprite), want.angle);
      EXPECT_FLOAT_EQ(zyr::GetSpriteX(s.sprite), -1000);
      EXPECT_GE(zyr::GetSpriteShapeNumVertices(s.sprite, 1), 3) << "a polygon";
      EXPECT_EQ(zyr::GetSpriteImageID(s.explosionSprite), zyr::GetSpriteImageID(Assets.explosion));
      EXPECT_FLOAT_EQ(e.health, want.health);
      EXPECT_FLOAT_EQ(s.explosionScale, want.explosion);
      // Weapons are compared by bullet type and speed with the entry of enemyWeapons that the
      // table names.
      EXPECT_EQ(s.weapon1.bulletType, enemyWeapons[want.weapon1].bulletType);
      EXPECT_FLOAT_EQ(s.weapon1.speed, enemyWeapons[want.weapon1].speed);
      EXPECT_EQ(s.dual, want.weapon2 >= 0);
      if (want.weapon2 >= 0) EXPECT_EQ(s.weapon2.bulletType, enemyWeapons[want.weapon2].bulletType);
      const float h = zyr::GetSpriteHeight(s.sprite);
      // Worked example: boss_ship_1 has -1 halves and 90 pixels, so with a sprite 200 high its
      // guns would sit at -1 * 200 / 2 + 90 = -10, just ahead of the centre. Both guns of a dual
      // ship share this y and differ in x.
      const float gunY = want.gunHalves * h / 2 + want.gunPixels;
      EXPECT_FLOAT_EQ(s.gun1.x, want.gun1x);
      EXPECT_FLOAT_EQ(s.gun1.y, gunY);
      if (want.weapon2 >= 0) {
        EXPECT_FLOAT_EQ(s.gun2.x, want.gun2x);
        EXPECT_FLOAT_EQ(s.gun2.y, gunY);
      }
      EXPECT_FLOAT_EQ(e.fireDelay, want.delay);
      EXPECT_EQ(e.burst, want.burst > 0);
      EXPECT_EQ(e.burstSize, want.burst);
      EXPECT_FLOAT_EQ(e.burstDelay, want.burstDelay);
      EXPECT_FLOAT_EQ(s.thrusterOffset1.x, want.thruster1x);
      // The thrusters sit at the tail, half the height below the centre, so the table gives only
      // their x.
      EXPECT_FLOAT_EQ(s.thrusterOffset1.y, h / 2);
      EXPECT_EQ(s.secondThruster, want.thruster2x != N);
      if (want.thruster2x != N) {
        EXPECT_FLOAT_EQ(s.thrusterOffset2.x, want.thruster2x);
        EXPECT_FLOAT_EQ(s.thrusterOffset2.y, h / 2);
      }
      EXPECT_EQ(s.spinning, want.spinning);
      // A template is not in flight: it has no thruster effect, speed or pattern of its own. Speed
      // and pattern come with each queued spawn.
      EXPECT_EQ(s.thruster1, 0u);
      EXPECT_FLOAT_EQ(s.speed, 0);
      EXPECT_EQ(e.pattern, 0);
    }
    return false;
  });
}

// The schedule's fighters: side, kind and pattern rolls and their positions.
struct Schedule {
  // Seconds into the wave, in queue order.
  std::vector<float> fighterTimes;
  // Speed of the last fighter counted; stays 0 when the queue has none.
  float fighterSpeed = 0;
  std::vector<spawn> specials, bosses;
};

// Sorts the queue's entries into three groups without consuming them. Time decides first: an entry
// at 60 s or later is a boss. Before that, a spinning ship is a special and the rest are fighters,
// so a change to the 60 s limit must be made here and in the tests that skip such entries.
Schedule Count() {
  Schedule s;
  for (const spawn& entry : Spawn.queue) {
    const bool special = entry.time < 60 && entry.enemy.ship.spinning;
    if (entry.time >= 60) {
      s.bosses.push_back(entry);
    } else if (special) {
      s.specials.push_back(entry);
    } else {
      s.fighterTimes.push_back(entry.time);
      s.fighterSpeed = entry.speed;
    }
  }
  return s;
}

TEST_F(Game, SchedulesFollowTheLevelAndDifficulty) {
  // The rows fit an interval of 5 - 0.2 * level, held at 0.5 or more, and a speed of 1 + level /
  // 4. Fighters come from 1 s on while the time is below 60: at level 1 the 13th is due at 1 + 12
  // * 4.8 = 58.6 s and a 14th would be at 63.4 s. At level 23 the formula would give 0.4, so 0.5
  // applies: 118 fighters, the last at 59.5 s.
  const struct {
    int level;
    size_t fighters;
    float interval, speed;
  } cases[] = {{1, 13, 4.8f, 1.25f}, {20, 59, 1, 6}, {23, 118, 0.5f, 6.75f}, {30, 118, 0.5f, 8.5f}};
  RunFromMenu([&] {
    // The expected numbers hold for this difficulty, so it is set before a wave is built.
    Options.rows[kDifficulty].index = 1;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.level);
      // A fixed seed gives the same rolls on each run, so a failure can be repeated.
      game::seedRandom(1234);
      // Emptied so that Count sees nothing but this level's entries.
      Spawn.queue.clear();
      Spawn.startWave(c.level);
      const Schedule s = Count();
      EXPECT_EQ(s.fighterTimes.size(), c.fighters);
      EXPECT_FLOAT_EQ(Spawn.spawnInterval, c.interval);
      EXPECT_FLOAT_EQ(s.fighterSpeed, c.speed);
      for (size_t i = 0; i < s.fighterTimes.size(); ++i) EXPECT_NEAR(s.fighterTimes[i], 1 + i * c.interval, 1e-4);
      if (c.level == 1) EXPECT_NEAR(s.fighterTimes.back(), 58.6f, 1e-4);
      for (const spawn& entry : Spawn.queue) {
        if (entry.time >= 60 || entry.enemy.ship.spinning) continue;
        const Vec2 p = entry.position, d = entry.direction;
        // A fighter enters 100 pixels outside one of three edges. From the top it flies with no
        // sideways part; from a side it must head inwards, with d.x near 0.5 from the left and
        // near -0.5 from the right. For example, d.x = -0.45 at x = 1180 is 0.05 away from -0.5
        // and passes.
        const bool top = p.y == -100 && p.x >= 100 && p.x < 900 && d.x == 0;
        const bool left = p.x == -100 && p.y >= 0 && p.y < 400 && std::fabs(d.x - 0.5f) < 0.11f;
        const bool right = p.x == 1180 && p.y >= 0 && p.y < 400 && std::fabs(d.x + 0.5f) < 0.11f;
        EXPECT_TRUE(top || left || right) << p.x << ", " << p.y;
        // Patterns 3 and 4 belong to the bosses, so a fighter must not roll them.
        EXPECT_LT(entry.pattern, 3);
      }
    }
    return false;
  });
}

TEST_F(Game, AsteroidCapsFollowTheOption) {
  // The rows fit these rules: option 0 gives none, option 1 gives level / 2 + 1 in whole numbers,
  // option 2 gives level + 1, and 12 is the ceiling. Level 10 with option 1 gives 6; level 20 with
  // option 2 would give 21 and is cut to 12.
  const struct {
    int option, level, cap;
  } cases[] = {{0, 1, 0}, {0, 20, 0}, {1, 1, 1}, {1, 10, 6}, {1, 30, 12}, {2, 1, 2}, {2, 11, 12}, {2, 20, 12}};
  RunFromMenu([&] {
    for (const auto& c : cases) {
      Options.rows[kAsteroids].index = c.option;
      Spawn.startWave(c.level);
      EXPECT_EQ(Spawn.asteroidCap, c.cap) << "option " << c.option << ", level " << c.level;
    }
    // Starting the waves also queued enemies, which this test has no use for.
    Spawn.queue.clear();
    return false;
  });
}

TEST_F(Game, SpecialsAndBossesByLevel) {
  RunFromMenu([&] {
    // Summed over the 16 levels, because a single wave may well roll no special at all.
    int specials = 0;
    for (int level = 1; level <= 16; ++level) {
      SCOPED_TRACE(level);
      Spawn.queue.clear();
      Spawn.startWave(level);
      const Schedule s = Count();
      for (const spawn& entry : s.specials) {
        ++specials;
        const bool fromLeft = entry.position.x == -100;
        // Side and heading must agree: a special at x = -100 flies right, and one from elsewhere
        // must not.
        EXPECT_EQ(fromLeft, entry.direction.x == 1);
        EXPECT_GE(entry.position.y, 700);
        EXPECT_LT(entry.position.y, 1200);
        // One combination is faster: pattern 1, entering from the right, with bullet type 13 as
        // its first weapon. Other specials fly at 1.
        EXPECT_FLOAT_EQ(entry.speed, entry.pattern == 1 && !fromLeft && entry.enemy.ship.weapon1.bulletType == 13 ? 1.5f : 1);
      }
      // The boss's index in enemyTemplates, with 0 for a level without one; that works because the
      // bosses are entries 30 to 32. Level 10, for example, expects entry 31, boss_ship_2.
      const int bossKind = level == 5 ? 30 : level == 10 ? 31 : level == 15 ? 32 : 0;
      EXPECT_EQ(s.bosses.size(), bossKind ? 1u : 0u);
      // Also keeps bosses[0] below from being read when an expected boss is absent, which the size
      // check has already reported.
      if (!bossKind || s.bosses.empty()) continue;
      const spawn& boss = s.bosses[0];
      EXPECT_FLOAT_EQ(boss.time, 60);
      EXPECT_FLOAT_EQ(boss.enemy.health, enemyTemplates[bossKind].health);
      EXPECT_EQ(ImageName(boss.enemy.ship.sprite), ImageName(enemyTemplates[bossKind].ship.sprite));
      // The third boss differs from the other two: it has pattern 4 and starts at x = 540, the
      // middle of a field 1080 wide.
      EXPECT_EQ(boss.pattern, bossKind == 32 ? 4 : 3);
      EXPECT_FLOAT_EQ(boss.position.x, bossKind == 32 ? 540 : 925);
      EXPECT_FLOAT_EQ(boss.speed, 0);
    }
    EXPECT_GT(specials, 0) << "about one roll in 35 over 16 waves";
    Spawn.queue.clear();
    return false;
  });
}

TEST_F(Game, DueEnemiesEnterOnePerFrameInOrderWithIdsFromOne) {
  std::vector<int32_t> ids;
  std::vector<float> xs;
  int start = 0;
  RunFromMenu([&] {
    // The first call sets the scene and returns true; the calls after it watch the enemies come
    // in.
    if (!start) {
      StartGame();
      QuietField();
      Spawn.queue.clear();
      for (int i = 0; i < 3; ++i) Spawn.add(0.5f, 1, 1, 0, {200.0f + 100 * i, -100}, {0, 1});
      // An entry that never falls due keeps the queue from running empty. An empty queue and field
      // would open the tally and end play while the three enemies are still being watched.
      Spawn.add(1e9f, 1, 0, 0, {-5000, -5000}, {0, 1});
      // Past the 0.5 s of the three entries, so they are due together and only the one-per-frame
      // rule can spread them out.
      Spawn.waveTimer = 2;
      start = frames;
      return true;
    }
    // Records an enemy the first time it is seen. The ids count up from 1, so the number already
    // recorded is also the highest id seen: with one recorded, id 2 is new and id 1 is passed
    // over.
    for (const Enemy& e : activeEnemies)
      if (e.id > static_cast<int32_t>(ids.size())) {
        ids.push_back(e.id);
        xs.push_back(e.ship.position.x);
      }
    // With one release per frame, there can be no more enemies than frames since the set-up.
    EXPECT_LE(static_cast<int>(activeEnemies.size()), frames - start);
    return frames - start < 5;
  });
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  // The ships fly straight down, so x still tells which queue entry each came from.
  EXPECT_EQ(xs, (std::vector<float>{200, 300, 400}));
}

TEST_F(Game, IonCannonsSpinTheirWays) {
  RunFromMenu([&] {
    // The turn below is measured over a single update, so the frame rate is steadied first.
    SettleFrameRate(80);
    QuietField();
    for (const auto& [kind, pattern, left] : {std::tuple{27, 0, false}, {28, 1, true}, {29, 1, true}}) {
      SCOPED_TRACE(kind);
      // Kind 27 flies right and the other two fly left, at speed 1; the spin is expected to follow
      // the heading.
      Enemy& e = Enter(kind, pattern, {540, 900}, {kind == 27 ? 1.0f : -1.0f, 0}, 1);
      EXPECT_EQ(e.ship.spinLeft, left);
      const float x = e.ship.position.x, angle = zyr::GetSpriteAngle(e.ship.sprite);
      e.ship.update();
      EXPECT_EQ(e.ship.position.x > x, !left);
      // The remainder brings the difference into -180 to 180, so a turn across 0 still compares:
      // from 1 to 358 degrees is 357, which becomes -3.
      EXPECT_NEAR(std::remainder(zyr::GetSpriteAngle(e.ship.sprite) - angle, 360.0f), left ? -3 : 3, 0.05f);
    }
    QuietField();
    return false;
  });
}

TEST_F(Game, AnEmptyQueueAndFieldOpenTheTally) {
  bool cleared = false;
  // -1 shows that the tally was never reached, as against 0 for music that is not playing.
  int tallyMusic = -1;  // while the engine still runs
  RunFromMenu([&] {
    if (!cleared) {
      StartGame();
      clearEnemies();
      Spawn.queue.clear();
      cleared = true;
      return true;
    }
    if (state == 4) tallyMusic = zyr::GetMusicPlayingOGG(Audio.tallyMusic);
    // Runs on while the game is in play; the frame limit ends the test if the tally never opens.
    return state == 3 && frames < 1000;
  });
  EXPECT_EQ(state, 4);
  EXPECT_TRUE(WaveTally.started);
  EXPECT_FALSE(WaveTally.gameOverMode);
  EXPECT_EQ(tallyMusic, 1);
}

// Played from the start button: wave 1 cleared, its tally skipped and continued with Space.
TEST_F(Game, EachWavesTitleGivesWayToTheNext) {
  // Then and PressOn only line up the steps; RunSteps at the end plays them in order. The id is
  // kept outside the steps because a later one compares it with wave 2's title.
  uint32_t first = 0;
  Then([] { return state == 1; });
  PressOn([] { return Gui.startButton; }, 3);
  Then([&] {
    first = Spawn.waveText;
    EXPECT_EQ(gametest::TextOf(first), "Wave #1");
    // With field and queue both empty the wave counts as cleared, which brings up the tally
    // awaited in the next step.
    QuietField();
    Spawn.queue.clear();
    return true;
  });
  Then([] { return state == 4; });
  Then([] {
    // Set again on each call: Space is down during the tally and up once the state moves on, so
    // the key is not left held in wave 2.
    zyr::keyState.down[32] = state == 4;
    return state == 3;
  });
  Then([&] {
    EXPECT_EQ(gametest::TextOf(Spawn.waveText), "Wave #2");
    // Either outcome is right: wave 2 reuses the same text, or it has a new one and the old one is
    // deleted.
    EXPECT_TRUE(Spawn.waveText == first || !zyr::GetTextExists(first)) << "wave 1's title is left behind";
    return true;
  });
  // The limit makes a step that never comes true fail the test instead of hanging it.
  EXPECT_TRUE(RunSteps(3000));
}

}  // namespace
