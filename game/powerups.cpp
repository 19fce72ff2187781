/*
 * Drops power-ups, lets them fall, and applies them when the ship touches one. A kind number from
 * 0 to 11 ties everything together: drop rolls it, templateOf gives its sprite, kPickUps its
 * message and sound, and applyEffect its change to Player, the enemies or the asteroids. update
 * drives the falling items and the rising messages, and calls pickUp before showMessage because
 * the latter formats the text that pickUp creates. A new kind needs an entry in each of these
 * places.
 */
#include "powerups.h"

#include <algorithm>

#include "assets.h"
#include "asteroids.h"
#include "audio.h"
#include "enemy.h"
#include "game.h"
#include "gui.h"
#include "options.h"
#include "player.h"
#include "random.h"
#include "tally.h"
#include "zyr.h"

PowerupRecord Powerup;

namespace {

// Both ends are included, so {0, 5, 0} covers six rolls. Together the ranges cover 54 of the 100
// rolls and do not overlap.
struct DropRange {
  int32_t first, last, kind;
};
// Rolls not listed drop nothing.
constexpr DropRange kDrops[] = {{0, 5, 0},   {6, 9, 1},   {10, 10, 2}, {11, 13, 6}, {20, 23, 3},  {30, 34, 4},
                                {40, 42, 8}, {50, 53, 7}, {60, 64, 9}, {70, 76, 10}, {80, 87, 11}, {90, 93, 5}};

uint32_t templateOf(int32_t kind) {
  const AssetsRecord& a = Assets;
  // The position in the list is the kind, so the order must not change. The list is built on each
  // call and so holds the handles Assets has at that moment.
  const uint32_t templates[12] = {a.armourPowerup,         a.reflectorPowerup,   a.extraLifePowerup,
                                  a.healthPowerup,         a.weaponBoostPowerup, a.nukePowerup,
                                  a.fireballPowerup,       a.seekerMissilesPowerup, a.dualSeekersPowerup,
                                  a.dualYellowPowerup,     a.dualGreenPowerup,   a.singleWhitePowerup};
  return templates[kind];
}

struct PickUp {
  const char* message;
  // A pointer to the member, not a sound handle: the table can be constant, and the handle is
  // looked up in Audio when the sound plays.
  uint32_t AudioRecord::*sound;
};
const PickUp kPickUps[12] = {
    {"DAMAGE SHIELD!", &AudioRecord::shieldPowerup},   {"REFLECTOR SHIELD!", &AudioRecord::shieldPowerup},
    {"+1 EXTRA LIFE", &AudioRecord::extraLife},        {"HEALTH BOOSTED!", &AudioRecord::healthPowerup},
    {"WEAPON BOOSTED!", &AudioRecord::weaponPowerup},  {"NUCLEAR BOMB!", &AudioRecord::nukeBomb},
    {"FIREBALLS!", &AudioRecord::fireballPickup},      {"SEEKER MISSILES!", &AudioRecord::weaponPowerup},
    {"DUAL SEEKERS!", &AudioRecord::weaponPowerup},    {"DUAL YELLOW AMMO!", &AudioRecord::weaponPowerup},
    {"DUAL GREEN AMMO!", &AudioRecord::weaponPowerup}, {"+100 BASIC AMMO!", &AudioRecord::weaponPowerup}};

// The weapon auto-switch option: "never", "upgrade only" (to a higher slot) or "always".
void switchTo(int32_t slot) {
  const int32_t rule = Options.rows[kWeaponSwitch].index;
  // Under rule 1 a pick-up for slot 3 replaces slot 2 but one for slot 1 does not. Fireballs are
  // slot 5, so rule 1 never interrupts them, while rule 2 does and ends them.
  if (rule == 2 || (rule == 1 && Player.currentWeapon < slot)) Player.switchWeapon(slot);
}

void addAmmo(int32_t slot, int32_t amount) {
  Player.weapons[slot].ammo += amount;
  switchTo(slot);
}

// Only lowers health and enlarges explosions; nothing is removed here. An enemy with more than 250
// health survives, while every asteroid is brought to 0.
void nuke() {
  for (Enemy& e : activeEnemies) {
    e.health -= 250;
    if (e.health <= 0) e.ship.explosionScale *= 2;
  }
  for (Asteroid& a : asteroids) {
    zyr::SetSpriteScale(a.explosionSprite, 2, 2);
    a.health = 0;
  }
}

void applyEffect(int32_t kind) {
  PlayerRecord& p = Player;
  switch (kind) {
    case 0:
      // At level 5 this adds 10 + 30 = 40: armour 50 becomes 90, and 80 stops at the cap of 100.
      p.armour = std::min(p.armour + 2.0f * level + 30, 100.0f);
      zyr::SetSpriteVisible(p.shieldSprite, 1);
      break;
    case 1:
      zyr::SetSpriteVisible(p.reflectorSprite, 1);
      // Set, not added: a second reflector restarts the 15 seconds. The weapon boost works the
      // same way.
      p.reflectorTime = 15;
      break;
    case 2:
      p.newLifeIcon = zyr::CloneSprite(Assets.extraLifePowerup);
      p.lifeIcons.push_back(p.newLifeIcon);
      // The whole row is laid out again, which gives the new icon its place at the end.
      placeLifeIcons();
      break;
    case 3: p.health = std::min(p.health + 2.0f * level + 20, 100.0f); break;
    case 4: {
      p.boost = true;
      p.boostTime = 15;
      zyr::SetSpriteColor(Gui.highlight, 0, 255, 0, 255);
      // The column of the current weapon's icon, as in setupGui.
      const float x = 400.0f + 100.0f * p.currentWeapon;
      zyr::SetTextPosition(Gui.boostedText, x, 1710);
      zyr::SetTextPosition(Gui.boostSeconds, x, 1750);
      zyr::SetTextVisible(Gui.boostedText, 1);
      zyr::SetTextVisible(Gui.boostSeconds, 1);
      break;
    }
    case 5: nuke(); break;
    case 6:
      p.weapons[5].ammo += level + 19;
      // A second fireball pick-up only adds ammunition. Recording the previous weapon again would
      // store 5, and fire would then have no real weapon to return to. The auto-switch option is
      // not consulted.
      if (p.currentWeapon != 5) {
        p.previousWeapon = p.currentWeapon;
        p.currentWeapon = 5;
      }
      break;
    case 7: addAmmo(3, level + 15); break;
    case 8: addAmmo(4, level + 10); break;
    case 9: addAmmo(2, 40 + 5 * level); break;
    case 10: addAmmo(1, 60 + 5 * level); break;
    case 11: addAmmo(0, 100); break;
  }
  // Kinds from 6 up are the ones that change ammunition.
  if (kind >= 6) updateAmmoTexts();
}

void showMessage(PowerupRecord& r) {
  const uint32_t m = r.message;
  zyr::SetTextSize(m, 100);
  zyr::SetTextSpacing(m, -24);
  zyr::SetTextColor(m, 255, 255, 0, 255);
  zyr::SetTextAlignment(m, 1);
  // The offset keeps messages apart: two picked up in the same frame start at 1300 and 1390.
  zyr::SetTextPosition(m, 540, 1300 + r.messageOffset);
  // The fade must be running before update meets the message, since one whose tween is not playing
  // is deleted.
  zyr::PlayTweenText(Tweens.textFadeOut, m, 0);
  r.messageOffset += 90;
  r.messages.push_back(m);
  ++WaveTally.wave.powerupsCollected;
}

}  // namespace

void PowerupRecord::drop(Vec2 position) {
  // One roll decides both whether something drops and what: 12 falls in 11 to 13 and gives kind 6,
  // while 15 is in no range and gives nothing.
  const int32_t roll = game::random() % 100;
  for (const DropRange& d : kDrops) {
    if (roll < d.first || roll > d.last) continue;
    powerup_object p;
    p.sprite = zyr::CloneSprite(templateOf(d.kind));
    zyr::SetSpriteShape(p.sprite, 3);
    zyr::PlayTweenSprite(Tweens.spriteFadeIn, p.sprite, 0);
    p.x = position.x;
    p.y = position.y;
    p.kind = d.kind;
    powerups.push_back(p);
    return;
  }
}

void PowerupRecord::pickUp(int32_t kind) {
  message = zyr::CreateText(kPickUps[kind].message);
  // The fireballs take over the weapon icons before their sound plays.
  if (kind == 6) showWeaponIcons(true);
  playSoundIfEnabled(Audio.*kPickUps[kind].sound, 100);
  applyEffect(kind);
}

void PowerupRecord::update() {
  const float f = zyr::ScreenFPS();
  for (size_t i = 0; i < powerups.size();) {
    powerup_object& p = powerups[i];
    zyr::SetSpriteAngle(p.sprite, zyr::GetSpriteAngle(p.sprite) + 60 / f);
    // Falls 120 pixels a second, which is 2 a frame at 60 FPS.
    p.y += 120 / f;
    zyr::SetSpritePosition(p.sprite, p.x, p.y);
    // The alpha test keeps a drop that is still fully transparent from being collected.
    if (zyr::GetSpriteCollision(p.sprite, Player.ship.sprite) && zyr::GetSpriteColorAlpha(p.sprite) > 0) {
      pickUp(p.kind);
      zyr::DeleteSprite(p.sprite);
      showMessage(*this);
    }
    // A collected sprite was deleted just above, so it fails this test and its entry is erased in
    // the same pass, as is one that has left the screen.
    if (zyr::GetSpriteExists(p.sprite) && zyr::GetSpriteInScreen(p.sprite)) {
      ++i;
      continue;
    }
    if (zyr::GetSpriteExists(p.sprite)) zyr::DeleteSprite(p.sprite);
    powerups.erase(powerups.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (size_t i = 0; i < messages.size();) {
    const uint32_t m = messages[i];
    zyr::SetTextPosition(m, 540, zyr::GetTextY(m) - 60 / f);
    if (zyr::GetTweenTextPlaying(Tweens.textFadeOut, m)) {
      ++i;
      continue;
    }
    zyr::DeleteText(m);
    messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Shrinks at the speed the messages rise, so one step of 90 is used up in 1.5 seconds, when the
  // earlier message has cleared the starting line. It may end slightly below zero.
  if (messageOffset > 0) messageOffset -= 60 / f;
}

void PowerupRecord::deleteMessages() {
  for (uint32_t m : messages) zyr::DeleteText(m);
  // Clearing the list keeps update from touching handles that were just deleted; deletePowerups
  // does the same for the drops.
  messages.clear();
}

void PowerupRecord::deletePowerups() {
  for (const powerup_object& p : powerups) zyr::DeleteSprite(p.sprite);
  powerups.clear();
}
