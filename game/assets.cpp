/*
 * Builds the sprites that play-field objects are cloned from, and runs the scrolling background
 * and the bullets' trails. loadAssets fills the shared Assets record with sprite and image ids,
 * through small helpers that start from templateSprite and then set a size, an animation or a
 * scale. setupTracerParticles reads an image id from that record, so loadAssets has to run before
 * it. The star field keeps its own record: setupStarfield creates the sprite, and scrollStarfield
 * then shifts its texture offset, not its position.
 */
#include "assets.h"

#include "zyr.h"

AssetsRecord Assets;
StarfieldRecord Starfield;

namespace {

uint32_t templateSprite(const char* image) {
  const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(image));
  // Off screen rather than invisible: the copies made of it are shown where they are placed.
  zyr::SetSpritePosition(sprite, -1000, -1000);
  return sprite;
}

uint32_t sized(const char* image, float width, float height) {
  const uint32_t sprite = templateSprite(image);
  zyr::SetSpriteSize(sprite, width, height);
  return sprite;
}

uint32_t animated(const char* image, int frameWidth, int frameHeight, int frames) {
  const uint32_t sprite = templateSprite(image);
  zyr::SetSpriteAnimation(sprite, frameWidth, frameHeight, frames);
  return sprite;
}

uint32_t halfScale(const char* image) {
  const uint32_t sprite = templateSprite(image);
  zyr::SetSpriteScale(sprite, 0.5f, 0.5f);
  return sprite;
}

}  // namespace

// Meant to run once: a second call would store new ids over the old ones without deleting the
// sprites behind them.
void loadAssets() {
  AssetsRecord& a = Assets;
  // The index is one below the number in the file name, so bullet[10] comes from bullet_11.png.
  a.bullet[0] = templateSprite("projectiles/bullet_1.png");
  a.bullet[1] = templateSprite("projectiles/bullet_2.png");
  a.bullet[2] = sized("projectiles/bullet_3.png", -1, 70);
  a.bullet[3] = templateSprite("projectiles/bullet_4.png");
  a.bullet[4] = sized("projectiles/bullet_5.png", 30, -1);
  a.bullet[5] = sized("projectiles/bullet_6.png", 35, -1);
  a.bullet[6] = sized("projectiles/bullet_7.png", 35, -1);
  a.bullet[7] = sized("projectiles/bullet_8.png", -1, 50);
  a.bullet[8] = templateSprite("projectiles/bullet_9.png");
  a.bullet[9] = sized("projectiles/bullet_10.png", -1, 70);
  a.bullet[10] = sized("projectiles/bullet_11.png", -1, 30);
  a.fireball = animated("projectiles/fireball.png", 154, 154, 6);
  // The sheet is cut into frames of 154 by 154, but the sprite is given a width of 60.
  zyr::SetSpriteSize(a.fireball, 60, -1);
  a.laser1 = sized("projectiles/laser_1.png", 8, 30);
  a.laser2 = sized("projectiles/laser_2.png", 8, 30);
  a.explosion = animated("explosions/explode.png", 256, 256, 64);
  a.bulletExplosion = animated("explosions/bullet_explode.png", 128, 96, 20);
  // Only this one of the three bullet explosions is enlarged; the yellow and green ones have the
  // same frame size but keep their scale.
  zyr::SetSpriteScale(a.bulletExplosion, 1.5f, 1.5f);
  a.yellowBulletExplosion = animated("explosions/bullet_explode_yellow.png", 128, 96, 20);
  a.greenBulletExplosion = animated("explosions/bullet_explode_green.png", 128, 96, 20);
  a.asteroid[0] = templateSprite("asteroids/asteroid_1.png");
  a.asteroid[1] = templateSprite("asteroids/asteroid_2.png");
  a.asteroid[2] = templateSprite("asteroids/asteroid_3.png");
  a.asteroid[3] = templateSprite("asteroids/asteroid_4.png");
  a.asteroid[4] = templateSprite("asteroids/asteroid_5.png");
  a.armourPowerup = halfScale("powerups/armor.png");
  a.reflectorPowerup = halfScale("powerups/reflector.png");
  a.extraLifePowerup = halfScale("powerups/extralife.png");
  a.healthPowerup = halfScale("powerups/health.png");
  a.weaponBoostPowerup = halfScale("powerups/weapon.png");
  a.nukePowerup = halfScale("powerups/nuke_bomb.png");
  a.fireballPowerup = halfScale("powerups/fireball.png");
  a.dualYellowPowerup = halfScale("powerups/dual_yellow.png");
  a.dualGreenPowerup = halfScale("powerups/dual_green.png");
  a.singleWhitePowerup = halfScale("powerups/single_white.png");
  a.seekerMissilesPowerup = halfScale("powerups/seeker_missiles.png");
  a.dualSeekersPowerup = halfScale("powerups/dual_seekers.png");
  // These two are image ids, not sprites: a particle emitter takes the image directly, so there is
  // nothing to park off screen.
  a.thrustParticleImage = zyr::LoadImage("particles/thrust-particle.png");
  a.tracerParticleImage = zyr::LoadImage("particles/tracer-particle.png");
}

// Repeat wrapping is set first, so every image the game loads after it scrolls seamlessly.
void setupStarfield() {
  zyr::SetDefaultWrapU(1);
  zyr::SetDefaultWrapV(1);
  Starfield.sprite = zyr::CreateSprite(zyr::LoadImage("backgrounds/stars_2.png"));
  zyr::SetSpriteDepth(Starfield.sprite, 9000);
}

void scrollStarfield(float speed) {
  // Dividing by the frame rate keeps the pace the same on slow and fast screens: a speed of 0.3 at
  // 60 frames a second takes 0.005 off v each frame. v is not brought back into 0 to 1, which
  // works because the texture repeats.
  Starfield.v -= speed / zyr::ScreenFPS();
  zyr::SetSpriteUVOffset(Starfield.sprite, Starfield.u, Starfield.v);
}

uint32_t setupTracerParticles() {
  const uint32_t emitter = zyr::CreateParticles(0, 0);
  zyr::SetParticlesImage(emitter, Assets.tracerParticleImage);
  zyr::SetParticlesLife(emitter, 0.3f);
  zyr::SetParticlesSize(emitter, 15);
  zyr::SetParticlesFrequency(emitter, 30);
  // The key times span the particle's life of 0.3 exactly: transparent at birth, opaque orange at
  // 0.1, pale grey at 0.2 and transparent again at the end. If the life changes, these times have
  // to change with it, or the fade no longer ends when the particle does.
  zyr::AddParticlesColorKeyFrame(emitter, 0.0f, 0, 0, 0, 0);
  zyr::AddParticlesColorKeyFrame(emitter, 0.1f, 200, 150, 0, 255);
  zyr::AddParticlesColorKeyFrame(emitter, 0.2f, 200, 200, 200, 100);
  zyr::AddParticlesColorKeyFrame(emitter, 0.3f, 100, 100, 100, 0);
  return emitter;
}
