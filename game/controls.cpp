/*
 * Turns held keys and touches into movement, weapon choice and fire. Both handlers go through
 * move, chooseSlot and Player.fire, so keyboard and touch act alike, and holding an input repeats
 * its action at each call.
 */
#include "controls.h"

#include <cstdint>

#include "asteroids.h"
#include "enemy.h"
#include "game.h"
#include "gui.h"
#include "player.h"
#include "spawn.h"
#include "zyr.h"

namespace {

constexpr float kShipSpeed = 480;  // units per second

// At 60 frames a second this is a step of 8 units, at 30 a step of 16.
void move(float sign) { Player.ship.position.x += sign * kShipSpeed / zyr::ScreenFPS(); }

void chooseSlot(int32_t slot) {
  // While weapon 5 is current, slot choices are ignored.
  if (Player.currentWeapon != 5) Player.currentWeapon = slot;
}

// The HUD bar's zones, all bounds exclusive.
void touchAt(float x) {
  if (x < 170) {
    move(-1);
  } else if (x > 170 && x < 340) {
    move(1);
  } else if (x > 850) {
    Player.fire();
  }
  for (int32_t slot = 0; slot < 5; ++slot) {
    // Slot 2 spans 550 to 650. Together the slots fill the gap between the movement and fire
    // zones, so one touch does one thing.
    const float left = 350.0f + 100.0f * slot;  // over the weapon icons
    if (x > left && x < left + 100) chooseSlot(slot);
  }
}

}  // namespace

bool fireKeysHeld() {
  return zyr::GetRawKeyState(zyr::kKeySpace) || zyr::GetRawKeyState(zyr::kKeyLeftCtrl) ||
         zyr::GetRawKeyState(zyr::kKeyRightCtrl);
}

void handleKeyboard() {
  if (zyr::GetRawKeyState(zyr::kKeyA) || zyr::GetRawKeyState(zyr::kKeyLeft)) move(-1);
  if (zyr::GetRawKeyState(zyr::kKeyD) || zyr::GetRawKeyState(zyr::kKeyRight)) move(1);
  if (fireKeysHeld()) Player.fire();
  for (int32_t digit = 0; digit < 5; ++digit)
    if (zyr::GetRawKeyState(zyr::kKey1 + digit)) chooseSlot(digit);
  if (zyr::GetRawKeyPressed(zyr::kKeyEscape)) pauseGame();
  if (zyr::GetRawKeyState(zyr::kKeyB)) Spawn.waveTimer += 1;
  if (zyr::GetRawKeyState(zyr::kKeyC)) {
    for (Enemy& e : activeEnemies) e.health = 0;
    for (Asteroid& a : asteroids) a.health = 0;
  }
  if (zyr::GetRawKeyPressed(zyr::kKeyE)) ++level;
}

void handleTouchControls() {
  uint32_t touch = zyr::GetRawFirstTouchEvent(1);
  // Two touches let one thumb steer while the other fires; a touch above the bar still uses up one
  // of them.
  for (int n = 0; n < 2 && touch > 0; ++n) {
    if (zyr::GetRawTouchCurrentY(touch) > 1770) touchAt(zyr::GetRawTouchCurrentX(touch));
    touch = zyr::GetRawNextTouchEvent();
  }
}
