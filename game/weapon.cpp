/*
 * Turns weapon settings into live bullets and manages the sprites those bullets own. The preset
 * functions fill three global weapon tables, and firing an entry builds a Bullet from it, adjusts
 * speed and damage by side, clones its sprites and appends it to the player's or the enemies'
 * list. A bullet holds plain handles and has no destructor, so deleteObjects must run before it
 * leaves its list.
 */
#include "weapon.h"

#include <cmath>

#include "assets.h"
#include "audio.h"
#include "game.h"
#include "options.h"
#include "player.h"
#include "spawn.h"
#include "tally.h"
#include "zyr.h"

std::deque<Bullet> playerBullets;
std::deque<Bullet> enemyBullets;
Weapon playerWeapons[kPlayerWeapons];
Weapon enemyWeapons[kEnemyWeapons];
Weapon bossWeapons[kBossWeapons];

namespace {

// What each bullet type clones and sounds, by type 1-14.
struct BulletKind {
  // A pointer to a field rather than the handle in it, so this constant table reads whatever Audio
  // holds when the shot is fired.
  uint32_t AudioRecord::*sound;  // null: silent
  int volume;
  uint32_t AssetsRecord::*hit;
  bool tracer;
};

constexpr uint32_t AssetsRecord::*kWhiteHit = &AssetsRecord::bulletExplosion;

const BulletKind kKinds[14] = {
    {&AudioRecord::bullet3, 30, kWhiteHit, false},
    {&AudioRecord::bullet3, 30, kWhiteHit, false},
    {&AudioRecord::bullet3, 30, kWhiteHit, true},
    {&AudioRecord::bullet3, 30, kWhiteHit, false},
    {&AudioRecord::bullet5, 30, kWhiteHit, false},
    {&AudioRecord::bullet6, 30, kWhiteHit, false},
    {&AudioRecord::bullet7, 25, kWhiteHit, false},
    {&AudioRecord::bullet7, 15, &AssetsRecord::yellowBulletExplosion, false},
    {&AudioRecord::bullet1, 30, &AssetsRecord::greenBulletExplosion, false},
    {&AudioRecord::bullet3, 15, kWhiteHit, true},
    {&AudioRecord::bullet1, 15, kWhiteHit, false},
    {nullptr, 0, kWhiteHit, false},
    {nullptr, 0, kWhiteHit, false},
    {&AudioRecord::fireball, 50, kWhiteHit, false},
};

// Types 1 to 11 index Assets.bullet from 0, so a type below 1 would read before the array.
uint32_t bulletTemplate(int32_t type) {
  switch (type) {
    case 12: return Assets.laser1;
    case 13: return Assets.laser2;
    case 14: return Assets.fireball;
    default: return Assets.bullet[type - 1];
  }
}

Weapon preset(int32_t type, float speed, float damage) {
  Weapon w;
  w.bulletType = type;
  w.speed = speed;
  w.damage = damage;
  return w;
}

// fire reads neither fireDelay nor dual; pacing and the second gun are up to its caller.
Weapon playerPreset(int32_t type, float speed, float damage, float fireDelay, bool homing, bool dual) {
  Weapon w = preset(type, speed, damage);
  w.player = true;
  w.fireDelay = fireDelay;
  w.homing = homing;
  w.dual = dual;
  return w;
}

Weapon spinning(Weapon w, float spin) {
  w.spin = spin;
  return w;
}

// The handles go first, since clear would drop the only record of them.
void deleteBullets(std::deque<Bullet>& bullets) {
  for (const Bullet& b : bullets) b.deleteObjects();
  bullets.clear();
}

}  // namespace

// Each assignment replaces the whole Weapon, so calling this again also resets cooldown and ammo
// to 0.
void playerWeaponPresets() {
  playerWeapons[0] = playerPreset(1, 5, 15, 0.5f, false, false);   // basic white
  playerWeapons[1] = playerPreset(9, 6, 10, 0.4f, false, true);    // dual green
  playerWeapons[2] = playerPreset(8, 10, 20, 0.4f, false, true);   // dual yellow
  playerWeapons[3] = playerPreset(3, 7, 50, 0.8f, true, false);    // seeker missiles
  playerWeapons[4] = playerPreset(10, 5, 50, 1.0f, true, true);    // dual seekers
  playerWeapons[5] = playerPreset(14, 10, 50, 0.4f, true, false);  // fireballs
}

void enemyWeaponPresets() {
  enemyWeapons[0] = preset(1, 5, 15);
  // Set after the assignment above, which puts scale back to 1.
  enemyWeapons[0].scale = 1.5f;
  enemyWeapons[1] = preset(4, 7, 15);
  enemyWeapons[2] = spinning(preset(2, 3, 12), 12);
  enemyWeapons[3] = spinning(preset(5, 3, 15), 3);
  enemyWeapons[4] = spinning(preset(7, 4, 15), 4);
  enemyWeapons[5] = preset(11, 4, 5);
  enemyWeapons[6] = spinning(preset(6, 7, 25), 10);
  enemyWeapons[7] = preset(12, 25, 2);
  enemyWeapons[8] = preset(13, 25, 2);
  enemyWeapons[9] = spinning(preset(7, 7, 25), 5);
}

void bossWeaponPresets() {
  bossWeapons[0] = spinning(preset(2, 4, 12), 12);
  bossWeapons[1] = spinning(preset(5, 4, 15), 3);
  bossWeapons[2] = preset(11, 4, 5);
  bossWeapons[3] = preset(12, 25, 2);
  bossWeapons[4] = preset(13, 25, 2);
  bossWeapons[5] = spinning(preset(7, 7, 25), 5);
}

void Weapon::fire(Vec2 position, Vec2 direction) const {
  Bullet b;
  b.position = position;
  b.direction = direction;
  b.type = bulletType;
  b.speed = speed;
  if (player && Player.boost) b.speed *= Player.boostSpeedFactor;
  b.damage = damage;
  if (!player) {
    b.speed += Spawn.speedBonus;
    // For a preset damage of 15, index 0 gives 7.5, index 2 gives 22.5 and other values leave 15.
    const int32_t difficulty = Options.rows[kDifficulty].index;
    if (difficulty == 0) b.damage *= 0.5f;
    if (difficulty == 2) b.damage *= 1.5f;
  }
  b.spin = spin;
  b.homing = homing;

  const BulletKind& kind = kKinds[bulletType - 1];
  b.sprite = zyr::CloneSprite(bulletTemplate(bulletType));
  b.hitSprite = zyr::CloneSprite(Assets.*kind.hit);
  if (kind.tracer) b.tracer = setupTracerParticles();
  if (bulletType == 14) zyr::PlaySprite(b.sprite, 30, 1);
  if (kind.sound) playSoundIfEnabled(Audio.*kind.sound, kind.volume);

  if (scale != 1) zyr::SetSpriteScale(b.sprite, scale, scale);
  // Adds about a quarter turn: direction (0, -1) gives roughly angle 0, the template's own
  // orientation, and (1, 0) gives 1.57.
  zyr::SetSpriteAngleRad(b.sprite, std::atan2(direction.y, direction.x) + 1.57f);
  // Adds 25 degrees to the heading, so it must follow the call that sets the angle.
  if (bulletType == 11) zyr::SetSpriteAngle(b.sprite, zyr::GetSpriteAngle(b.sprite) + 25);

  if (player) {
    playerBullets.push_back(b);
    ++WaveTally.wave.bulletsFired;
  } else {
    enemyBullets.push_back(b);
  }
}

// The bullet stays in its list with its sprite only hidden; both handles remain valid until
// deleteObjects.
void Bullet::hit() {
  zyr::SetSpriteVisible(sprite, 0);
  zyr::SetSpritePositionByOffset(hitSprite, position.x, position.y);
  zyr::PlaySprite(hitSprite, 50, 0);
  state = 1;
}

// Bullets without a tracer keep handle 0, hence the existence test. The handles are not reset, so
// call this once per bullet and then drop it.
void Bullet::deleteObjects() const {
  if (zyr::GetParticlesExists(tracer)) zyr::DeleteParticles(tracer);
  zyr::DeleteSprite(sprite);
  zyr::DeleteSprite(hitSprite);
}

void clearBullets() {
  deleteBullets(enemyBullets);
  deleteBullets(playerBullets);
}
