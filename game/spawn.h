// The waves: each wave's random 60-second schedule of enemies and their release into the field.
#pragma once

#include <cstdint>
#include <deque>

#include "enemy.h"
#include "vec2.h"

struct spawn {
  float time = 0;  // wave seconds
  Enemy enemy;     // a copy of a template
  float speed = 0;
  int32_t pattern = 0;
  Vec2 position;
  Vec2 direction;
};

struct SpawnRecord {
  float waveTimer = 0;   // seconds since the wave started
  float speedBonus = 0;  // added to fighters' and enemy bullets' speed, half of it to asteroids'
  int32_t asteroidCap = 0;
  int32_t enemyCounter = 0;  // the last enemy ID given out
  float spawnInterval = 0;
  int32_t specialRoll = 0;
  std::deque<spawn> queue;  // in order of time
  uint32_t waveText = 0;

  void add(float time, int32_t kind, float speed, int32_t pattern, Vec2 position, Vec2 direction);
  void startWave(int32_t waveLevel);
  // Releases the next due enemy; with nothing queued or flying, ends the wave.
  void update();
};

extern SpawnRecord Spawn;
