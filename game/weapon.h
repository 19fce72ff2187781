// Weapons, the bullets they fire and the three weapon preset tables.
#pragma once

#include <cstdint>
#include <deque>

#include "vec2.h"

struct Weapon {
  bool player = false;  // fires into the player's bullet list, boosted and counted
  int32_t bulletType = 0;  // 1-14
  float scale = 1;
  float spin = 0;  // degrees per sixtieth of a second
  float speed = 0;
  float damage = 0;
  float fireDelay = 0;  // seconds between the player's shots
  float cooldown = 0;
  bool burst = false;
  int32_t burstSize = 0;
  int32_t burstCount = 0;
  float burstDelay = 0;
  bool homing = false;
  int32_t ammo = 0;
  bool dual = false;  // the player fires from the left and right guns

  // One bullet from position along a unit direction.
  void fire(Vec2 position, Vec2 direction) const;
};

struct Bullet {
  uint32_t sprite = 0;
  uint32_t hitSprite = 0;
  uint32_t tracer = 0;
  int32_t type = 0;
  float damage = 0;
  Vec2 position;
  Vec2 direction;
  float speed = 0;
  float spin = 0;
  bool swing = false;
  int32_t swingCount = 0;
  bool homing = false;
  int32_t target = 0;
  float targetDistance = 0;
  int32_t state = 0;  // 0 flying, 1 hit, 2 to be removed
  bool reflected = false;

  // Hides the bullet and plays its impact where it is, once at 50 frames a second: state 1.
  void hit();
  // Deletes the two sprites and the tracer it owns.
  void deleteObjects() const;
};

extern std::deque<Bullet> playerBullets;
extern std::deque<Bullet> enemyBullets;

enum { kPlayerWeapons = 6, kEnemyWeapons = 10, kBossWeapons = 6 };
extern Weapon playerWeapons[kPlayerWeapons];
extern Weapon enemyWeapons[kEnemyWeapons];
extern Weapon bossWeapons[kBossWeapons];  // the third boss's, written when it re-arms

void playerWeaponPresets();
void enemyWeaponPresets();
void bossWeaponPresets();
// Deletes every bullet's sprites and tracer and empties both lists.
void clearBullets();
