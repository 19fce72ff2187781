/*
 * Runs the active enemies frame by frame and removes the finished ones. Enemy::update applies the
 * movement pattern, moves the ship, fires when the cooldown has run out, settles contact with the
 * player and calls explode once health is gone. An enemy goes from alive to exploding to removed,
 * or straight to removed when it leaves the field. The pattern functions share the same pattern
 * fields but give them different meanings, so a value set for one pattern does not carry over to
 * another.
 */
#include "enemy.h"

#include "audio.h"
#include "game.h"
#include "gui.h"
#include "player.h"
#include "powerups.h"
#include "random.h"
#include "tally.h"
#include "weapon.h"
#include "zyr.h"

std::deque<Enemy> activeEnemies;

namespace {

bool isLaser(const Weapon& w) { return w.bulletType == 12 || w.bulletType == 13; }

void sway(Enemy& e) {
  // patternValue takes the same steps as direction.x, so it records how far the sway has bent the
  // original heading. With speed 5 at 60 frames a second a step is 0.01, about 40 frames from 0 to
  // the 0.4 limit.
  const float step = e.ship.speed / 500 * 60 / zyr::ScreenFPS();
  if (e.swayPhase == 0) {
    e.patternValue += step;
    e.ship.direction.x += step;
    if (e.patternValue > 0.4f) {
      e.patternFlag = true;
      e.swayPhase = 1;
    }
  } else if (e.swayPhase == 2) {
    e.patternValue -= step;
    e.ship.direction.x -= step;
    if (e.patternValue < -0.4f) {
      e.patternFlag = false;
      e.swayPhase = 1;
    }
  } else {
    // The timer grows by 60 a second, so the ship holds its heading for one second; patternFlag
    // remembers the side last reached, and the next swing goes the other way.
    e.patternTimer += 60 / zyr::ScreenFPS();
    if (e.patternTimer >= 60) {
      e.patternTimer = 0;
      e.swayPhase = e.patternFlag ? 2 : 0;
    }
  }
}

void weave(Enemy& e) {
  if (e.patternFlag) {
    e.ship.sideSpeed += 1.2f / zyr::ScreenFPS();
    if (e.ship.sideSpeed > 1) e.patternFlag = false;
  } else {
    e.ship.sideSpeed -= 1.2f / zyr::ScreenFPS();
    if (e.ship.sideSpeed < -1) e.patternFlag = true;
  }
}

void bossWeave(Enemy& e) {
  // The flag reads the opposite way from weave: here false means sideSpeed is rising.
  if (!e.patternFlag) {
    e.ship.sideSpeed += 3 / zyr::ScreenFPS();
    if (e.ship.sideSpeed > 6) e.patternFlag = true;
  } else {
    e.ship.sideSpeed -= 3 / zyr::ScreenFPS();
    if (e.ship.sideSpeed < -6) e.patternFlag = false;
  }
  // Height follows health, so the boss comes down the screen as it weakens: health 3400 puts it at
  // y 200, health 850 at y 800.
  e.ship.position.y = 1000 - e.health / 4.25f;
}

// The third boss: a frame-counted sweep, re-armed at random every 100 frames.
void thirdBoss(Enemy& e) {
  if (e.patternFlag) {
    e.ship.position.x += 3;
    // The heading leans against the sweep, and since fire passes it to the weapons, the shots lean
    // with it.
    e.ship.direction.x -= 0.004f;
    if (e.ship.position.x > 1000) e.patternFlag = false;
  } else {
    e.ship.position.x -= 3;
    e.ship.direction.x += 0.004f;
    if (e.ship.position.x < 80) e.patternFlag = true;
  }
  e.ship.position.y = 1000 - e.health / 5;
  e.patternTimer += 1;
  if (e.patternTimer >= 100) {
    bossWeaponPresets();
    // One draw indexes both tables, so the weapons come in four fixed pairs: 0 gives presets 4 and
    // 3, 3 gives presets 2 and 0.
    static const int kFirst[4] = {4, 5, 1, 2}, kSecond[4] = {3, 2, 5, 0};
    const int r = game::random() % 4;
    e.ship.weapon1 = bossWeapons[kFirst[r]];
    e.ship.weapon2 = bossWeapons[kSecond[r]];
    e.patternTimer = 0;
  }
}

void fireGun(const Ship& ship, const Weapon& weapon, Vec2 gun) {
  weapon.fire({zyr::GetWorldXFromSprite(ship.sprite, gun.x, gun.y), zyr::GetWorldYFromSprite(ship.sprite, gun.x, gun.y)},
              ship.direction);
}

void fire(Enemy& e) {
  Ship& s = e.ship;
  fireGun(s, s.weapon1, s.gun1);
  if (isLaser(s.weapon1)) {
    // laserHold is still false on a burst's first shot, so the sound plays once for the burst.
    if (!e.laserHold) playSoundIfEnabled(Audio.laser1, 35);
    e.laserHold = true;
  }
  if (s.dual) {
    fireGun(s, s.weapon2, s.gun2);
    if (isLaser(s.weapon2)) e.laserHold = true;
  }
  if (!e.burst) {
    e.cooldown = e.fireDelay;
  } else if (e.burstCount < e.burstSize - 1) {
    // With a burstSize of 3, the first two shots raise the count to 1 and 2 and wait burstDelay;
    // the third resets it and waits fireDelay.
    ++e.burstCount;
    e.cooldown = e.burstDelay;
  } else {
    e.laserHold = false;
    e.burstCount = 0;
    e.cooldown = e.fireDelay;
  }
}

void showHealth(const Enemy& e) {
  // maxHealth must be set above 0 before the first update.
  const float fraction = e.health / e.maxHealth;
  zyr::SetSpriteScale(e.healthBar, fraction, 1);
  const float p = fraction * 100;
  const int alpha = zyr::GetSpriteColorAlpha(e.healthBar);
  if (p >= 70)
    zyr::SetSpriteColor(e.healthBar, 0, 255, 0, alpha);
  else
    zyr::SetSpriteColor(e.healthBar, 235, 50 + static_cast<int>(2 * p), 50, alpha);
  zyr::SetSpritePosition(e.healthBar, zyr::GetSpriteX(e.ship.sprite), zyr::GetSpriteY(e.ship.sprite) - 25);
}

void explode(Enemy& e) {
  Ship& s = e.ship;
  if (state == 3) {
    addScorePopup(100, s.position.x, s.position.y);
    Powerup.drop(s.position);
  }
  // Player bullets following other enemies lose their target too, so that none keeps this enemy's
  // id.
  for (Bullet& b : playerBullets) {
    b.target = 0;
    b.targetDistance = 0;
  }
  zyr::SetSpriteVisible(s.sprite, 0);
  if (zyr::GetParticlesExists(s.thruster1)) zyr::SetParticlesVisible(s.thruster1, 0);
  if (zyr::GetParticlesExists(s.thruster2)) zyr::SetParticlesVisible(s.thruster2, 0);
  zyr::SetSpriteScale(s.explosionSprite, s.explosionScale, s.explosionScale);
  zyr::SetSpritePositionByOffset(s.explosionSprite, s.position.x, s.position.y);
  zyr::PlaySprite(s.explosionSprite, 64, 0);
  if (zyr::GetSoundsPlaying(Audio.explode1) < 2) playSoundIfEnabled(Audio.explode1, 100);
  e.state = 1;
}

}  // namespace

bool Enemy::update(size_t index) {
  if (state == 0) {
    // Holding the pattern also stops its timer, so thirdBoss cannot swap weapons while its lasers
    // are held.
    if (!laserHold) {
      if (pattern == 1) sway(*this);
      if (pattern == 2) weave(*this);
      if (pattern == 3) bossWeave(*this);
      if (pattern == 4) thirdBoss(*this);
    }
    ship.update();
    showHealth(*this);

    const float x = ship.position.x;
    // ::state is the game's state; plain state here is the enemy's own.
    if (cooldown <= 0 && x > 20 && x < 1060 && ::state == 3) fire(*this);
    if (cooldown > 0) cooldown -= zyr::GetFrameTime();

    if (zyr::GetSpriteVisible(Player.shieldSprite) && zyr::GetSpriteCollision(Player.shieldSprite, ship.sprite)) {
      // The cost is a quarter of the enemy's remaining health, so it is taken before the 1000
      // comes off: 200 left costs 50 armour.
      Player.armour -= health / 4;
      health -= 1000;
    }
    if (::state == 3 && zyr::GetSpriteCollision(Player.ship.sprite, ship.sprite)) {
      Player.health -= health / 4;
      health -= 1000;
    }

    if (health <= 0) explode(*this);
    const int red = zyr::GetSpriteColorRed(ship.sprite);
    if (red > 255) zyr::SetSpriteColorRed(ship.sprite, red - static_cast<int>(300 / zyr::ScreenFPS()));
    const Vec2 p = ship.position;
    // Patterns 3 and 4, the bosses, cannot leak. The top edge is not tested, so enemies may enter
    // from above.
    if ((p.y > 2150 || p.x < -200 || p.x > 1280) && pattern != 3 && pattern != 4) {
      state = 2;
      ++WaveTally.wave.enemiesLeaked;
    }
  }
  // Only a destroyed enemy counts as killed; a leaked one is counted as leaked alone.
  if (state == 1 && !zyr::GetSpritePlaying(ship.explosionSprite)) {
    state = 2;
    ++WaveTally.wave.enemiesKilled;
  }
  if (state != 2) return false;
  deleteObjects();
  // Erasing removes this very object, so no member may be used afterwards. Returning true tells
  // updateEnemies to keep its index, where the next enemy now sits.
  activeEnemies.erase(activeEnemies.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void Enemy::takeHit(float damage) {
  playSoundIfEnabled(Audio.hit1, 50);
  health -= damage;
  // A flash already running is left to finish, so rapid hits do not keep restarting it.
  if (!zyr::GetTweenSpritePlaying(Tweens.healthBarFlash, healthBar)) zyr::PlayTweenSprite(Tweens.healthBarFlash, healthBar, 0);
  zyr::SetSpriteColorRed(ship.sprite, 400);
}

void Enemy::deleteObjects() const {
  zyr::DeleteSprite(ship.sprite);
  zyr::DeleteSprite(ship.explosionSprite);
  zyr::DeleteSprite(healthBar);
  if (zyr::GetParticlesExists(ship.thruster1)) zyr::DeleteParticles(ship.thruster1);
  if (zyr::GetParticlesExists(ship.thruster2)) zyr::DeleteParticles(ship.thruster2);
}

void updateEnemies() {
  for (size_t i = 0; i < activeEnemies.size();)
    if (!activeEnemies[i].update(i)) ++i;
}

void clearEnemies() {
  for (const Enemy& e : activeEnemies) e.deleteObjects();
  activeEnemies.clear();
}
