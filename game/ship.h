// The moving body of the player and of every enemy: a sprite flown along its heading (or slid
// sideways and spun), its two weapons and gun points, and up to two trailing thrusters.
#pragma once

#include <cstdint>

#include "vec2.h"
#include "weapon.h"

struct Ship {
  uint32_t sprite = 0;  // placed by its offset point
  uint32_t explosionSprite = 0;
  float explosionScale = 0;
  Vec2 position;
  Vec2 direction;
  float speed = 0;
  float sideSpeed = 0;  // along the sprite's own x axis
  bool dual = false;
  Weapon weapon1, weapon2;
  Vec2 gun1, gun2;  // in the sprite's rotated frame
  bool secondThruster = false;
  uint32_t thruster1 = 0, thruster2 = 0;
  Vec2 thrusterOffset1, thrusterOffset2;  // in the sprite's frame
  bool spinning = false;  // slides sideways and spins instead of flying its heading
  bool spinLeft = false;

  void update();
  void addThrusters();
  // One of three colour schemes, drawn at random, for both thrusters.
  void setThrusterColours();
};
