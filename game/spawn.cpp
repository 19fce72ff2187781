/*
 * Plans a whole wave at once and then feeds it into play. startWave queues enemies in order of
 * time, and each update call releases at most the front one, once waveTimer has passed its time.
 * The timer must be back at 0 before a new wave is queued, or old seconds would make its entries
 * due at once. When the queue and the field are both empty, update opens the wave tally.
 */
#include "spawn.h"

#include <algorithm>
#include <string>

#include "assets.h"
#include "game.h"
#include "options.h"
#include "random.h"
#include "tally.h"
#include "templates.h"
#include "zyr.h"

SpawnRecord Spawn;

namespace {

float byDifficulty(int32_t difficulty, float easy, float normal, float hard) {
  return difficulty == 0 ? easy : difficulty == 1 ? normal : hard;
}

}  // namespace

// The kind indexes enemyTemplates unchecked, so the templates must be loaded first. Entries go to
// the back unsorted: callers must add them in order of time, as update looks only at the front.
void SpawnRecord::add(float time, int32_t kind, float speed, int32_t pattern, Vec2 position, Vec2 direction) {
  queue.push_back({time, enemyTemplates[kind], speed, pattern, position, direction});
}

void SpawnRecord::startWave(int32_t waveLevel) {
  if (state == 3) {
    // The last wave's title, long faded, gives way.
    if (zyr::GetTextExists(waveText)) zyr::DeleteText(waveText);
    waveText = zyr::CreateText(("Wave #" + std::to_string(waveLevel)).c_str());
    zyr::SetTextColor(waveText, 255, 255, 255, 255);
    zyr::SetTextSize(waveText, 100);
    zyr::SetTextSpacing(waveText, -25);
    zyr::SetTextAlignment(waveText, 1);
    zyr::SetTextPosition(waveText, 540, 400);
    zyr::PlayTweenText(Tweens.textFadeOut, waveText, 1);
  }
  const int32_t asteroids = Options.rows[kAsteroids].index;
  // In wave 7 the middle setting gives 7 / 2 + 1 = 4 and the highest gives 8; from wave 11 the
  // highest stays at 12.
  asteroidCap = std::min(asteroids == 0 ? 0 : asteroids == 1 ? waveLevel / 2 + 1 : waveLevel + 1, 12);

  const int32_t difficulty = Options.rows[kDifficulty].index;
  const float l = static_cast<float>(waveLevel);
  speedBonus = byDifficulty(difficulty, l / 5, l / 4, l / 3);
  // The floor of 0.5 also keeps the loop below finite: on hard, wave 20 would otherwise give 5 -
  // 20 / 4 = 0 and t would never reach 60.
  spawnInterval = std::max(byDifficulty(difficulty, 5 - l / 6, 5 - l / 5, 5 - l / 4), 0.5f);
  const int specials = static_cast<int>(byDifficulty(difficulty, 45, 35, 25));

  for (int n = 0;; ++n) {
    const float t = 1 + n * spawnInterval;
    // Stopping short of 60 keeps the boss entries, added at 60 after the loop, last in the queue.
    if (t >= 60) break;
    const int side = game::random() % 3;
    const int kind = game::random() % 27;
    const int pattern = game::random() % 3;  // straight, sway, weave
    if (side == 0) {
      const float x = static_cast<float>(game::random() % 800 + 100);
      add(t, kind, speedBonus + 1, pattern, {x, -100}, {0, 1});
    } else {
      const float y = static_cast<float>(game::random() % 400);
      const float drift = static_cast<float>(game::random() % 3 - 1) / 10;
      if (side == 1)
        add(t, kind, speedBonus + 1, pattern, {-100, y}, {0.5f + drift, 1});
      else
        add(t, kind, speedBonus + 1, pattern, {1180, y}, {-0.5f + drift, 1});
    }
    // One roll per fighter decides all three specials, each with a chance of 1 in 45, 35 or 25, so
    // at most one joins a fighter.
    specialRoll = game::random() % specials;
    if (specialRoll == 1) add(t, 27, 1, 0, {-100, static_cast<float>(game::random() % 500 + 700)}, {1, 0});
    if (specialRoll == 2) add(t, 28, 1, 1, {1180, static_cast<float>(game::random() % 500 + 700)}, {-1, 0});
    if (specialRoll == 3) add(t, 29, 1.5f, 1, {1180, static_cast<float>(game::random() % 500 + 700)}, {-1, 0});
  }
  if (waveLevel == 5) add(60, 30, 0, 3, {925, 275}, {0, 1});
  if (waveLevel == 10) add(60, 31, 0, 3, {925, 275}, {0, 1});
  if (waveLevel == 15) add(60, 32, 0, 4, {540, 375}, {0, 1});
}

void SpawnRecord::update() {
  if (!queue.empty() && waveTimer > queue.front().time) {
    const spawn& entry = queue.front();
    Enemy e = entry.enemy;
    Ship& s = e.ship;
    s.sprite = zyr::CloneSprite(entry.enemy.ship.sprite);
    s.explosionSprite = zyr::CloneSprite(Assets.explosion);
    s.position = entry.position;
    s.direction = entry.direction;
    s.speed = entry.speed;
    e.pattern = entry.pattern;
    // For spinning kinds the pattern tells the side: those entering from the right are queued with
    // pattern 1 and must slide left.
    if (s.spinning && e.pattern == 1) s.spinLeft = true;
    e.maxHealth = e.health;
    e.healthBar = zyr::CreateSprite(0);
    zyr::SetSpriteSize(e.healthBar, zyr::GetSpriteWidth(s.sprite), 8);
    zyr::SetSpriteColorAlpha(e.healthBar, 0);
    // Needs the cloned sprite's height and the position set above.
    s.addThrusters();
    s.setThrusterColours();
    e.id = ++enemyCounter;
    zyr::PlayTweenSprite(Tweens.spriteFadeIn, s.sprite, 0);
    activeEnemies.push_back(e);
    // entry refers to the queue's front, so the pop has to come after its last use.
    queue.pop_front();
  }
  if (queue.empty() && activeEnemies.empty()) openWaveTally();
}
