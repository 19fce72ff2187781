// Game-wide values: the state machine, the level, the shared tweens, and the records that the
// gameplay code fills in (the player, the wave spawner).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 0 splash, 1 main menu, 2 options, 3 playing, 4 wave tally, 5 life lost, 6 paused,
// 7 quit confirm, 8 restart confirm, 9 game over.
extern int32_t state;
extern int32_t level;
extern bool ready;
extern std::string deviceName;

struct SharedTweens {
  uint32_t textFadeOut = 0;
  uint32_t spriteFadeIn = 0;
  uint32_t spriteFadeOut = 0;
  uint32_t lifeTimer = 0;
  uint32_t healthBarFlash = 0;
};
extern SharedTweens Tweens;

// What the menus, the HUD and the game's start and end read and reset of the player; the ship,
// weapons and shields are moved and fired by the gameplay code.
struct PlayerRecord {
  std::vector<uint32_t> lifeIcons;
  uint32_t livesText = 0;
  uint32_t shipSprite = 0;
  float shipX = 0, shipY = 0;
  float health = 100;
  float armour = 0;
  uint32_t shieldSprite = 0;
  uint32_t reflectorSprite = 0;
  float reflectorTime = 0;
  int32_t ammo[6] = {};  // of the six weapons; 5 is the fireball weapon
  int32_t currentWeapon = 0;
  bool boost = false;
  float boostTime = 0;
};
extern PlayerRecord Player;

struct SpawnRecord {
  float waveTimer = 0;  // seconds since the wave started
  int32_t enemyCounter = 0;
};
extern SpawnRecord Spawn;

// Sets the window to the portrait screen, full screen or windowed and centred at the top.
void placeWindow(int32_t fullscreen);
void resetGame(int32_t newLevel);
void gameOver();
// Ends the process at once with exit status 0.
[[noreturn]] void endProgram();
