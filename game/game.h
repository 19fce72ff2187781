// Game-wide values: the state machine, the level and the shared tweens.
// Owners: app.cpp the state machine, level and tweens; gui.cpp `Gui` (menus, HUD, score); options.cpp `Options`;
// player.cpp `Player`; spawn.cpp `Spawn`; tally.cpp `WaveTally`. The machine calls the screens, which read the rest.
#pragma once

#include <cstdint>
#include <string>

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

// Sets the window to the portrait screen, full screen or windowed and centred at the top.
void placeWindow(int32_t fullscreen);
void resetGame(int32_t newLevel);
void gameOver();
// Ends the process at once with exit status 0.
[[noreturn]] void endProgram();
