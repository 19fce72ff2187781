/*
 * Flies the enemies' bullets and settles what they hit. updateEnemyBullets calls fly for bullets
 * in state 0, and fly moves the bullet, applies the flight of types 7 and 11 and passes it to
 * meet. A reflected bullet changes sides: it no longer hits the shield or the ship and starts to
 * hit enemies, while asteroids are hit either way. State 1 waits for the hit animation, and state
 * 2 removes the bullet.
 */
#include <cmath>

#include "asteroids.h"
#include "audio.h"
#include "bullets.h"
#include "enemy.h"
#include "game.h"
#include "player.h"
#include "weapon.h"
#include "zyr.h"

namespace {

// Type 7 flies its turning heading while it falls: a loop.
void spiral(Bullet& b) {
  // fly has already turned the sprite by its spin, so this heading goes round with it and steers
  // the next frame's move.
  const float a = zyr::GetSpriteAngleRad(b.sprite);
  b.direction = {std::cos(a), std::sin(a)};
  b.position.y += b.speed * 60 / zyr::ScreenFPS();
}

// Type 11 flies where its nose points and swings 0.75 degrees a frame, changing way every 70.
void swing(Bullet& b) {
  // The sprite's nose points up at angle 0, hence the quarter turn: angle 0 gives a direction of
  // about (0, -1).
  const float a = zyr::GetSpriteAngleRad(b.sprite) - 1.57f;
  b.direction = {std::cos(a), std::sin(a)};
  // 70 frames of 0.75 degrees make a swing of 52.5 degrees before it turns back.
  zyr::SetSpriteAngle(b.sprite, zyr::GetSpriteAngle(b.sprite) + (b.swing ? 0.75f : -0.75f));
  if (++b.swingCount == 70) {
    b.swingCount = 0;
    b.swing = !b.swing;
  }
}

// Shield, reflector, ship, asteroids and, once reflected, the enemies: all tested in the one frame.
void meet(Bullet& b) {
  PlayerRecord& p = Player;
  if (!b.reflected && zyr::GetSpriteVisible(p.shieldSprite) && zyr::GetSpriteCollision(p.shieldSprite, b.sprite)) {
    playSoundIfEnabled(Audio.shieldHit, 50);
    p.armour -= b.damage;
    b.hit();
  }
  if (!b.reflected && zyr::GetSpriteVisible(p.reflectorSprite) &&
      zyr::GetSpriteCollision(p.reflectorSprite, b.sprite)) {
    playSoundIfEnabled(Audio.shieldHit, 50);
    // A direction of (0.3, 1) becomes (0.3, -1), and the angle is set again so that the nose
    // follows. The reflector comes before the ship test, so a bullet turned here cannot hurt the
    // ship in the same frame.
    b.direction.y = -b.direction.y;
    zyr::SetSpriteAngleRad(b.sprite, std::atan2(b.direction.y, b.direction.x) + 1.57f);
    b.reflected = true;
  }
  if (!b.reflected && zyr::GetSpriteCollision(p.ship.sprite, b.sprite)) {
    playSoundIfEnabled(Audio.hit1, 50);
    p.health -= b.damage;
    b.hit();
  }
  // Enemy bullets that destroy an asteroid score nothing.
  for (Asteroid& a : asteroids) {
    // Exploding asteroids are passed over. The loop does not stop at the first contact, so a
    // bullet touching two asteroids damages both.
    if (a.state != 0 || !zyr::GetSpriteCollision(a.sprite, b.sprite)) continue;
    a.takeHit(b.damage);
    b.hit();
  }
  if (!b.reflected) return;
  for (Enemy& e : activeEnemies) {
    if (e.state != 0 || !zyr::GetSpriteCollision(e.ship.sprite, b.sprite)) continue;
    e.takeHit(b.damage);
    b.hit();
  }
}

void fly(Bullet& b) {
  b.position.x += b.direction.x * b.speed * 60 / zyr::ScreenFPS();
  b.position.y += b.direction.y * b.speed * 60 / zyr::ScreenFPS();
  zyr::SetSpritePositionByOffset(b.sprite, b.position.x, b.position.y);
  zyr::SetSpriteAngle(b.sprite, zyr::GetSpriteAngle(b.sprite) + b.spin * 60 / zyr::ScreenFPS());
  // Reflected bullets skip these, which would otherwise overwrite the direction the reflector gave
  // them.
  if (b.type == 7 && !b.reflected) spiral(b);
  if (b.type == 11 && !b.reflected) swing(b);
  meet(b);
}

bool offScreen(const Bullet& b) {
  const Vec2 p = b.position;
  return p.x < -50 || p.x > 1130 || p.y > 1970 || p.y < -50 || zyr::GetSpriteColorAlpha(b.sprite) == 0;
}

}  // namespace

void updateEnemyBullets() {
  for (size_t i = 0; i < enemyBullets.size();) {
    Bullet& b = enemyBullets[i];
    if (b.state == 0)
      fly(b);
    else if (b.state == 1 && !zyr::GetSpritePlaying(b.hitSprite))
      b.state = 2;
    // Checked in state 1 too, so a bullet beyond the edges goes without waiting for its hit
    // animation.
    if (offScreen(b)) b.state = 2;
    if (b.state != 2) {
      ++i;
      continue;
    }
    b.deleteObjects();
    enemyBullets.erase(enemyBullets.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
