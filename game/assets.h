// Template sprites that play-field objects are cloned from, the scrolling star field, and the
// glowing trail of a bullet.
#pragma once

#include <cstdint>

struct AssetsRecord {
  uint32_t bullet[11] = {};  // bullets 1 to 11
  uint32_t fireball = 0, laser1 = 0, laser2 = 0;
  uint32_t explosion = 0, bulletExplosion = 0, yellowBulletExplosion = 0, greenBulletExplosion = 0;
  uint32_t asteroid[5] = {};
  uint32_t armourPowerup = 0, reflectorPowerup = 0, extraLifePowerup = 0, healthPowerup = 0;
  uint32_t weaponBoostPowerup = 0, nukePowerup = 0, fireballPowerup = 0, seekerMissilesPowerup = 0;
  uint32_t dualSeekersPowerup = 0, dualYellowPowerup = 0, dualGreenPowerup = 0, singleWhitePowerup = 0;
  uint32_t thrustParticleImage = 0, tracerParticleImage = 0;
};
extern AssetsRecord Assets;

struct StarfieldRecord {
  uint32_t sprite = 0;
  float u = 0, v = 0;
};
extern StarfieldRecord Starfield;

void loadAssets();
void setupStarfield();
// speed is in texture units per second.
void scrollStarfield(float speed);
// A new tracer emitter for a bullet; the bullet moves it and deletes it.
uint32_t setupTracerParticles();
