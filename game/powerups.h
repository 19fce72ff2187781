// Power-ups: what destroyed enemies drop, falling and spinning until the ship picks them up,
// and the rising messages their pick-ups show.
#pragma once

#include <cstdint>
#include <vector>

#include "vec2.h"

struct powerup_object {
  uint32_t sprite = 0;
  float x = 0, y = 0;  // the sprite's top-left corner
  int32_t kind = 0;    // 0-11
};

struct PowerupRecord {
  uint32_t message = 0;      // the last pick-up's message
  float messageOffset = 0;   // lifts the next message clear of a recent one
  std::vector<uint32_t> messages;
  std::vector<powerup_object> powerups;

  // A weighted roll of rand() % 100: 54 rolls drop one of the twelve kinds at the position.
  void drop(Vec2 position);
  // One frame of play: falling, pick-ups and their messages.
  void update();
  // The pick-up of a kind: message, sound and effect.
  void pickUp(int32_t kind);
  void deleteMessages();
  void deletePowerups();
};

extern PowerupRecord Powerup;
