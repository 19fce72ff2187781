/*
 * Runs the player's ship: reset prepares a game, update advances one frame, and fire spends
 * ammunition from the current weapon slot. The slots, timers and life icons live in Player, where
 * the power-ups and the HUD also read and change them. update counts down the cooldown that fire
 * sets, and calls loseLife when health is gone. reset must come first, since the other methods
 * index the weapons and move the sprites it creates.
 */
#include "player.h"

#include <string>

#include "assets.h"
#include "audio.h"
#include "game.h"
#include "gui.h"
#include "options.h"
#include "tally.h"
#include "zyr.h"

PlayerRecord Player;

namespace {

uint32_t playSprite(const char* image, float scale) {
  const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(image));
  zyr::SetSpriteScale(sprite, scale, scale);
  zyr::SetSpriteShape(sprite, 3);
  return sprite;
}

uint32_t hiddenPlaySprite(const char* image, float scale) {
  const uint32_t sprite = playSprite(image, scale);
  zyr::SetSpriteVisible(sprite, 0);
  return sprite;
}

// The weapon slot to fall back on when the current one is empty: the nearest loaded slot at
// or below it, or the current one when none is loaded.
int32_t loadedSlotAtOrBelow(const std::vector<Weapon>& weapons, int32_t slot) {
  // With slots 3 and 2 empty and 40 rounds in slot 1, a start at 3 gives 1. Higher slots are never
  // tried, even when loaded.
  for (int32_t i = slot; i >= 0; --i)
    if (weapons[i].ammo > 0) return i;
  return slot;
}

}  // namespace

void PlayerRecord::reset() {
  // Must precede the assignment of weapons below, which copies the presets.
  playerWeaponPresets();
  if (!zyr::GetSpriteExists(ship.sprite)) {
    ship.sprite = playSprite("ships/player_ship_1.png", 0.7f);
    shieldSprite = hiddenPlaySprite("powerups/bubble.png", 0.35f);
    reflectorSprite = hiddenPlaySprite("powerups/reflector_shield_2.png", 0.4f);
  }
  ship.position = {540, 1700};
  ship.direction = {0, -1};
  zyr::SetSpritePositionByOffset(ship.sprite, ship.position.x, ship.position.y);

  const float h = zyr::GetSpriteHeight(ship.sprite);
  // Gun positions are offsets from the ship's centre, with y growing downward: the centre gun is
  // at the nose, the side guns 17 pixels to either side and 25 further back. The height is read
  // after scaling, so it matches the ship as drawn.
  centreGun = {0, -h / 2};
  leftGun = {-17, -h / 2 + 25};
  rightGun = {17, -h / 2 + 25};

  weapons.assign(playerWeapons, playerWeapons + kPlayerWeapons);
  weapons[0].ammo = 500;
  for (int i = 1; i <= 4; ++i) weapons[i].ammo = 0;
  // Comes before the ammo texts are refreshed, because they depend on the current slot; it also
  // restores the icons if the last game ended with fireballs.
  switchWeapon(0);
  updateAmmoTexts();

  // Appends three icons, so the list has to be empty on entry for the game to start with three
  // lives.
  for (int i = 0; i < 3; ++i) lifeIcons.push_back(zyr::CloneSprite(Assets.extraLifePowerup));
  placeLifeIcons();
}

void PlayerRecord::fire() {
  // Option 0, "never", keeps an empty weapon selected. Fireballs are excluded here because they
  // return to the previous weapon whatever the option says.
  if (weapons[currentWeapon].ammo <= 0 && Options.rows[kWeaponSwitch].index != 0 && currentWeapon != 5)
    currentWeapon = loadedSlotAtOrBelow(weapons, currentWeapon);
  if (currentWeapon == 5 && weapons[5].ammo <= 0) switchWeapon(previousWeapon);
  // Bound only after the slot changes above, so the cooldown and ammunition tested are those of
  // the weapon that will shoot.
  Weapon& weapon = weapons[currentWeapon];
  if (weapon.cooldown > 0) return;
  if (weapon.ammo > 0) {
    if (weapon.dual) {
      weapon.fire(ship.position.add(leftGun), ship.direction);
      --weapon.ammo;
      // A dual weapon spends one round per barrel; with a single round left only the left gun
      // fires.
      if (weapon.ammo > 0) {
        weapon.fire(ship.position.add(rightGun), ship.direction);
        --weapon.ammo;
      }
    } else {
      weapon.fire(ship.position.add(centreGun), ship.direction);
      --weapon.ammo;
    }
    // The wait starts only after a real shot. Under boost a delay of 0.4 seconds becomes 0.4 * 0.5
    // = 0.2.
    weapon.cooldown = boost ? weapon.fireDelay * boostDelayFactor : weapon.fireDelay;
  }
  updateAmmoTexts();
}

void PlayerRecord::switchWeapon(int32_t slot) {
  if (currentWeapon == 5 && slot != 5) {
    // The fireball pick-up adds to this count, so leftovers would otherwise carry over into the
    // next one.
    weapons[5].ammo = 0;
    showWeaponIcons(false);
  }
  currentWeapon = slot;
}

void PlayerRecord::update() {
  const float dt = zyr::GetFrameTime();
  if (health <= 0) loseLife();
  ship.update();
  zyr::SetSpritePositionByOffset(shieldSprite, ship.position.x, ship.position.y);
  zyr::SetSpritePositionByOffset(reflectorSprite, ship.position.x, ship.position.y);
  if (ship.position.x > 1030) {
    ship.position.x = 1030;
    ship.speed = 0;
  } else if (ship.position.x < 50) {
    ship.position.x = 50;
    ship.speed = 0;
  }

  Weapon& weapon = weapons[currentWeapon];
  // Only the current weapon cools down; another slot's remaining wait stands still until it is
  // selected. The value may end slightly below zero, which fire accepts as ready.
  if (weapon.cooldown > 0) weapon.cooldown -= dt;

  if (boost) {
    boostTime -= dt;
    if (boostTime <= 0) {
      boost = false;
      zyr::SetSpriteColor(Gui.highlight, 255, 255, 255, 255);
      // Moved off screen by hand, because updateHud stops placing these texts once boost is false.
      zyr::SetTextPosition(Gui.boostedText, -1000, -1000);
      zyr::SetTextPosition(Gui.boostSeconds, -1000, -1000);
    }
  }

  if (armour <= 0) {
    armour = 0;
    zyr::SetSpriteVisible(shieldSprite, 0);
  } else {
    zyr::SetSpriteAngle(shieldSprite, zyr::GetSpriteAngle(shieldSprite) + 120 / zyr::ScreenFPS());
  }

  if (zyr::GetSpriteVisible(reflectorSprite)) {
    zyr::SetSpriteAngle(reflectorSprite, zyr::GetSpriteAngle(reflectorSprite) + 360 / zyr::ScreenFPS());
    // The reflector pulses by 0.001 a frame between 0.37 and 0.45. The gap between the two limits
    // keeps the direction from flipping back and forth at one end.
    const float step = reflectorGrowing ? 0.001f : -0.001f;
    zyr::SetSpriteScale(reflectorSprite, zyr::GetSpriteScaleX(reflectorSprite) + step,
                        zyr::GetSpriteScaleY(reflectorSprite) + step);
    const float scale = zyr::GetSpriteScaleX(reflectorSprite);
    if (reflectorGrowing && scale >= 0.45f) reflectorGrowing = false;
    if (!reflectorGrowing && scale <= 0.37f) reflectorGrowing = true;
    reflectorTime -= dt;
    if (reflectorTime <= 0) {
      zyr::SetSpriteVisible(reflectorSprite, 0);
      zyr::SetTextPosition(Gui.reflectorSeconds, -1000, -1000);
    }
  }
}

void PlayerRecord::loseLife() {
  const size_t n = lifeIcons.size();
  // No icon left means the last life is gone: the wave's counts join the totals before the tally
  // opens in game-over mode.
  if (n == 0) {
    WaveTally.totals += WaveTally.wave;
    WaveTally.gameOverMode = true;
    openWaveTally();
    return;
  }
  playSoundIfEnabled(Audio.lifeLost, 100);
  // The count is of lives after this loss: three icons give "2 LIVES REMAINING", two give "1 LIFE
  // REMAINING", one gives "0 LIVES REMAINING".
  const std::string remaining = std::to_string(n - 1) + (n == 2 ? " LIFE REMAINING" : " LIVES REMAINING");
  livesText = zyr::CreateText(remaining.c_str());
  zyr::SetTextAlignment(livesText, 1);
  zyr::SetTextSize(livesText, 100);
  zyr::SetTextColor(livesText, 255, 0, 0, 255);
  zyr::SetTextSpacing(livesText, -15);
  zyr::SetTextPosition(livesText, 540, 900);
  zyr::PlayTweenText(Tweens.textFadeOut, livesText, 1);

  const uint32_t icon = lifeIcons.back();
  // The last icon flies from its place in the row to the ship. It stays in lifeIcons here, and
  // state 5 takes over while the tween runs.
  zyr::SetTweenSpriteXByOffset(Tweens.lifeTimer, zyr::GetSpriteXByOffset(icon), ship.position.x, 5);
  zyr::SetTweenSpriteYByOffset(Tweens.lifeTimer, zyr::GetSpriteYByOffset(icon), ship.position.y, 5);
  zyr::PlayTweenSprite(Tweens.lifeTimer, icon, 0);
  state = 5;
}
