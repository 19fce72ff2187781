/*
 * Takes asteroids from creation to removal. updateAsteroids adds at most one a frame while the
 * list is below the cap, then steps each by its state: drift moves it, tests its contacts and
 * starts the explosion once health is gone, state 1 waits for the explosion to finish, and state 2
 * deletes both sprites and the entry. takeHit, called from outside, lowers health but leaves the
 * state alone, so the explosion starts in the next drift.
 */
#include "asteroids.h"

#include "assets.h"
#include "audio.h"
#include "enemy.h"
#include "game.h"
#include "player.h"
#include "random.h"
#include "spawn.h"
#include "tally.h"
#include "zyr.h"

std::deque<Asteroid> asteroids;

namespace {

// rand() is called in this order: template, scale, x, direction, spin, speed.
void addAsteroid() {
  Asteroid a;
  a.sprite = zyr::CloneSprite(Assets.asteroid[game::random() % 5]);
  zyr::SetSpriteShape(a.sprite, 3);
  // Gives a scale of 0.4, 0.5 or 0.6.
  const float scale = 0.4f + static_cast<float>(game::random() % 3) * 0.1f;
  zyr::SetSpriteScale(a.sprite, scale, scale);
  a.explosionSprite = zyr::CloneSprite(Assets.explosion);
  a.position = {static_cast<float>(game::random() % 1080), -200};
  a.direction = {static_cast<float>(game::random() % 200 - 100) / 100, 1};
  const int spin = game::random() % 11 - 5;
  // A draw of 0 becomes 1, so an asteroid always turns.
  a.spin = spin == 0 ? 1 : static_cast<float>(spin);
  // The random part runs from 0.1 to 2.5; a draw of 24 with a bonus of 1 gives 2.5 + 0.5 = 3.
  a.speed = static_cast<float>(game::random() % 25 + 1) / 10 + Spawn.speedBonus / 2;
  a.health = 100;
  asteroids.push_back(a);
}

// Shield and ship: each contact costs the asteroid 100 and the player 25 armour or health.
void meetPlayer(Asteroid& a) {
  PlayerRecord& p = Player;
  if (zyr::GetSpriteVisible(p.shieldSprite) && zyr::GetSpriteCollision(p.shieldSprite, a.sprite)) {
    p.armour -= 25;
    if (a.damage(100)) ++WaveTally.wave.asteroidsDestroyed;
  }
  // Tested even after a shield contact, so one frame can cost both armour and health. The second
  // damage call then returns false, which keeps the tally at one.
  if (zyr::GetSpriteExists(p.ship.sprite) && zyr::GetSpriteCollision(p.ship.sprite, a.sprite)) {
    p.health -= 25;
    if (a.damage(100)) ++WaveTally.wave.asteroidsDestroyed;
  }
}

void drift(Asteroid& a) {
  const float f = zyr::ScreenFPS();
  a.position.x += a.direction.x * a.speed * 60 / f;
  a.position.y += a.direction.y * a.speed * 60 / f;
  if (zyr::GetSpriteExists(a.sprite)) {
    zyr::SetSpritePositionByOffset(a.sprite, a.position.x, a.position.y);
    zyr::SetSpriteAngle(a.sprite, zyr::GetSpriteAngle(a.sprite) + a.spin * 60 / f);
  }
  // The top edge is left out because asteroids start above the screen, at y -200.
  if (a.position.x > 1300 || a.position.x < -200 || a.position.y > 2300 || zyr::GetSpriteColorAlpha(a.sprite) == 0)
    a.state = 2;
  const int red = zyr::GetSpriteColorRed(a.sprite);
  // Fades takeHit's flash: from 400, at 60 frames a second, red drops by 5 a frame and reaches 255
  // after 29 frames.
  if (red > 255) zyr::SetSpriteColorRed(a.sprite, red - static_cast<int>(300 / f));
  // This is the game's state, not the asteroid's: outside play asteroids still drift but touch
  // nothing.
  if (state == 3) {
    for (const Enemy& e : activeEnemies)
      if (e.state == 0 && zyr::GetSpriteCollision(e.ship.sprite, a.sprite)) a.damage(100);
    meetPlayer(a);
  }
  if (a.health <= 0) {
    zyr::SetSpriteVisible(a.sprite, 0);
    zyr::SetSpritePositionByOffset(a.explosionSprite, a.position.x, a.position.y);
    zyr::PlaySprite(a.explosionSprite, 64, 0);
    if (zyr::GetSoundsPlaying(Audio.explode1) < 2) playSoundIfEnabled(Audio.explode1, 100);
    a.state = 1;
  }
}

void deleteObjects(const Asteroid& a) {
  zyr::DeleteSprite(a.sprite);
  zyr::DeleteSprite(a.explosionSprite);
}

}  // namespace

bool Asteroid::damage(float amount) {
  const bool alive = health > 0;
  health -= amount;
  return alive && health <= 0;
}

bool Asteroid::takeHit(float amount) {
  playSoundIfEnabled(Audio.hit1, 50);
  zyr::SetSpriteColorRed(sprite, 400);
  return damage(amount);
}

void updateAsteroids() {
  if (asteroids.size() < static_cast<size_t>(Spawn.asteroidCap)) addAsteroid();
  for (size_t i = 0; i < asteroids.size();) {
    Asteroid& a = asteroids[i];
    if (a.state == 0)
      drift(a);
    else if (a.state == 1 && !zyr::GetSpritePlaying(a.explosionSprite))
      a.state = 2;
    if (a.state != 2) {
      ++i;
      continue;
    }
    deleteObjects(a);
    // The next asteroid moves into slot i, so i stays put.
    asteroids.erase(asteroids.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void clearAsteroids() {
  for (const Asteroid& a : asteroids) deleteObjects(a);
  asteroids.clear();
}
