// Asteroids: obstacles that drift down and spin, up to the wave's cap, destroyed by bullets,
// enemy ships, the shield, the ship and the nuclear bomb.
#pragma once

#include <cstdint>
#include <deque>

#include "vec2.h"

struct Asteroid {
  uint32_t sprite = 0;
  uint32_t explosionSprite = 0;
  float health = 0;
  float spin = 0;  // degrees per sixtieth of a second
  float speed = 0;
  Vec2 position;   // of the sprite's offset point
  Vec2 direction;  // not normalised
  int32_t state = 0;  // 0 drifting, 1 exploding, 2 to be removed

  // Takes damage; true only for the hit that brings the health from above 0 to 0 or below,
  // so an asteroid is counted and scored once however many hits it takes in a frame.
  bool damage(float amount);
  // A bullet's hit: the sound, the damage and the red flash; true when this hit destroyed it.
  bool takeHit(float amount);
};

extern std::deque<Asteroid> asteroids;

// One frame: fills up to the wave's cap, moves, collides, explodes and removes asteroids.
void updateAsteroids();
// Deletes every asteroid's sprites and empties the list.
void clearAsteroids();
