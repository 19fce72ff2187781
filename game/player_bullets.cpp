/*
 * Moves the player's bullets each frame, guides the homing ones, and settles their hits on enemies
 * and asteroids. updatePlayerBullets walks the shared list: state 0 flies, state 1 waits for the
 * hit animation to end, and state 2 is deleted. fly picks a target once, steers, moves, then tests
 * collisions, adding to WaveTally and the score.
 */
#include <cmath>

#include "asteroids.h"
#include "bullets.h"
#include "enemy.h"
#include "gui.h"
#include "tally.h"
#include "weapon.h"
#include "zyr.h"

namespace {

// The nearest live enemy more than 100 pixels ahead of the bullet and inside the screen's width.
void chooseTarget(Bullet& b) {
  for (const Enemy& e : activeEnemies) {
    const Vec2 p = e.ship.position;
    const float d = distance(p.x, p.y, b.position.x, b.position.y);
    // A distance of 0 means nothing chosen yet, so the first suitable enemy is taken. After that
    // only a nearer one replaces it: with 400, 250 and 300 in turn, the 250 stays.
    if ((b.targetDistance > d || b.targetDistance == 0) && b.position.y - p.y > 100 && e.state == 0 && p.x > 0 &&
        p.x < 1080) {
      b.target = e.id;
      b.targetDistance = d;
    }
  }
}

// A tenth of a turn a frame toward the target while it is over 100 pixels ahead.
void steer(Bullet& b) {
  for (const Enemy& e : activeEnemies) {
    const Vec2 p = e.ship.position;
    if (e.id != b.target || b.position.y - p.y <= 100) continue;
    // Only the sideways part changes, in steps of 0.1 up to about 1 either way; the upward speed
    // stays the same. If the target is no longer in the list, nothing matches and the bullet keeps
    // its last course.
    if (p.x > b.position.x && b.direction.x < 1) b.direction.x += 0.1f;
    if (b.position.x > p.x && b.direction.x > -1) b.direction.x -= 0.1f;
  }
}

void fly(Bullet& b) {
  if (b.homing && b.target == 0 && !activeEnemies.empty()) chooseTarget(b);
  if (b.target)
    steer(b);
  else
    b.direction.x = 0;
  // Speed is in pixels per sixtieth of a second, so a speed of 20 moves 20 pixels at 60 FPS and 40
  // at 30.
  b.position.x += b.direction.x * b.speed * 60 / zyr::ScreenFPS();
  b.position.y += b.direction.y * b.speed * 60 / zyr::ScreenFPS();

  // A bullet going straight up has an angle of about -1.57, so the added quarter turn leaves its
  // image unrotated.
  zyr::SetSpriteAngleRad(b.sprite, std::atan2(b.direction.y, b.direction.x) + 1.57f);
  zyr::SetSpritePositionByOffset(b.sprite, b.position.x, b.position.y);
  if (zyr::GetParticlesExists(b.tracer)) zyr::SetParticlesPosition(b.tracer, b.position.x, b.position.y);
  zyr::SetSpriteAngle(b.sprite, zyr::GetSpriteAngle(b.sprite) + b.spin * 60 / zyr::ScreenFPS());

  for (Enemy& e : activeEnemies) {
    if (e.state != 0 || !zyr::GetSpriteCollision(e.ship.sprite, b.sprite)) continue;
    e.takeHit(b.damage);
    b.hit();
    ++WaveTally.wave.bulletsConnected;
  }
  for (Asteroid& a : asteroids) {
    if (a.state != 0 || !zyr::GetSpriteCollision(a.sprite, b.sprite)) continue;
    const bool destroyed = a.takeHit(b.damage);
    b.hit();
    ++WaveTally.wave.bulletsConnected;
    // An asteroid that survives counts as a hit but pays no points; the 50 come with its
    // destruction.
    if (!destroyed) continue;
    ++WaveTally.wave.asteroidsDestroyed;
    addScorePopup(50, a.position.x, a.position.y);
  }

  // The margin of 100 lets the bullet leave the screen fully. State 2 set here is acted on in the
  // same pass of updatePlayerBullets.
  if (b.position.y < -100 || zyr::GetSpriteColorAlpha(b.sprite) == 0) b.state = 2;
}

}  // namespace

void updatePlayerBullets() {
  for (size_t i = 0; i < playerBullets.size();) {
    Bullet& b = playerBullets[i];
    if (b.state == 0)
      fly(b);
    else if (b.state == 1 && !zyr::GetSpritePlaying(b.hitSprite))
      b.state = 2;
    // The index moves on only past a bullet that stays; after an erase the next one has slid into
    // this place. The engine objects go first, as erasing loses their handles.
    if (b.state != 2) {
      ++i;
      continue;
    }
    b.deleteObjects();
    playerBullets.erase(playerBullets.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
