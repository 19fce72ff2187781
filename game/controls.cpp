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

void move(float sign) { Player.ship.position.x += sign * kShipSpeed / zyr::ScreenFPS(); }

void chooseSlot(int32_t slot) {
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
    const float left = 350.0f + 100.0f * slot;  // over the weapon icons
    if (x > left && x < left + 100) chooseSlot(slot);
  }
}

}  // namespace

void handleKeyboard() {
  if (zyr::GetRawKeyState(65) || zyr::GetRawKeyState(37)) move(-1);
  if (zyr::GetRawKeyState(68) || zyr::GetRawKeyState(39)) move(1);
  if (zyr::GetRawKeyState(32) || zyr::GetRawKeyState(259) || zyr::GetRawKeyState(260)) Player.fire();
  for (int32_t digit = 0; digit < 5; ++digit)
    if (zyr::GetRawKeyState(49 + digit)) chooseSlot(digit);
  if (zyr::GetRawKeyPressed(27)) pauseGame();
  if (zyr::GetRawKeyState(66)) Spawn.waveTimer += 1;
  if (zyr::GetRawKeyState(67)) {
    for (Enemy& e : activeEnemies) e.health = 0;
    for (Asteroid& a : asteroids) a.health = 0;
  }
  if (zyr::GetRawKeyPressed(69)) ++level;
}

void handleTouchControls() {
  uint32_t touch = zyr::GetRawFirstTouchEvent(1);
  for (int n = 0; n < 2 && touch > 0; ++n) {
    if (zyr::GetRawTouchCurrentY(touch) > 1770) touchAt(zyr::GetRawTouchCurrentX(touch));
    touch = zyr::GetRawNextTouchEvent();
  }
}
