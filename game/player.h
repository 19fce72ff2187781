// The player: the ship at the bottom of the screen, its health, the armour bubble and the
// reflector, the six weapons with their ammunition, the weapon boost and the life icons.
#pragma once

#include <cstdint>
#include <vector>

#include "ship.h"
#include "vec2.h"
#include "weapon.h"

struct PlayerRecord {
  std::vector<uint32_t> lifeIcons;  // the last one is the life that goes next
  uint32_t newLifeIcon = 0;
  uint32_t livesText = 0;
  Ship ship;
  float health = 100;
  float armour = 0;  // 0-100
  uint32_t shieldSprite = 0;
  uint32_t reflectorSprite = 0;
  float reflectorTime = 0;  // seconds left
  bool reflectorGrowing = false;
  std::vector<Weapon> weapons;  // indexed as the player presets; 5 is the fireball weapon
  int32_t currentWeapon = 0;
  int32_t previousWeapon = 0;  // taken back when the fireballs run out
  Vec2 centreGun, leftGun, rightGun;
  bool boost = false;
  float boostTime = 0;
  float boostDelayFactor = 0.5f;
  float boostSpeedFactor = 1.5f;

  // A new game's ship, weapons and three lives; the sprites are made on the first call only.
  void reset();
  // One attempt to shoot the current weapon, which its cooldown may refuse.
  void fire();
  // Makes a slot the current weapon. Leaving the fireballs ends them: the icons show their own
  // weapons again, and the fireballs left go with them.
  void switchWeapon(int32_t slot);
  // One frame of play.
  void update();
  // Starts the life-lost sequence, or with no life left the game-over tally.
  void loseLife();
};

extern PlayerRecord Player;
