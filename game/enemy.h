// Enemies and bosses: a ship with health, a health bar, firing rules and a movement pattern.
#pragma once

#include <cstdint>
#include <deque>

#include "ship.h"

struct Enemy {
  int32_t id = 0;  // given on entering the field; player bullets follow enemies by it
  Ship ship;
  float fireDelay = 0;
  float cooldown = 0;
  bool burst = false;
  int32_t burstSize = 0;
  int32_t burstCount = 0;  // shots fired in the current burst minus one
  float burstDelay = 0;
  int32_t pattern = 0;  // 0 straight, 1 sway, 2 weave, 3 boss weave, 4 third boss
  bool patternFlag = false;
  float patternTimer = 0;
  float patternValue = 0;
  bool laserHold = false;  // firing lasers: the pattern holds still
  float maxHealth = 0;
  float health = 0;
  uint32_t healthBar = 0;
  int32_t state = 0;  // 0 alive, 1 exploding, 2 to be removed
  int32_t swayPhase = 1;  // 0 swinging right, 1 straight, 2 swinging left

  // One frame; true when the enemy was removed from the active list.
  bool update(size_t index);
  // A bullet's hit: the sound, the damage, the health bar's flash and the red flash.
  void takeHit(float damage);
  // Deletes the sprites, health bar and thrusters it owns.
  void deleteObjects() const;
};

extern std::deque<Enemy> activeEnemies;

// Enemy::update for every active enemy, each once, whichever are removed.
void updateEnemies();
// Deletes every active enemy's objects and empties the list.
void clearEnemies();
