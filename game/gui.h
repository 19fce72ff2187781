// The splash, title, high score, menus, controls panel and HUD of the game.
#pragma once

#include <cstdint>
#include <sstream>
#include <vector>

struct GuiRecord {
  uint32_t splashLogo = 0, splashBackground = 0;
  uint32_t title = 0, highScore = 0;
  uint32_t menuBox = 0, pausedText = 0, quitButton = 0, quitText = 0, resumeButton = 0;
  uint32_t restartButton = 0, restartText = 0, startButton = 0, controlsButton = 0;
  uint32_t confirmButton = 0, optionsButton = 0, cancelButton = 0;
  uint32_t hudBar = 0, controlsPanel = 0, healthBarBackground = 0, healthBar = 0, armourBar = 0;
  uint32_t gameOverText = 0;
  uint32_t weaponIcon[5] = {}, ammoText[5] = {};
  uint32_t highlight = 0, boostedText = 0, boostSeconds = 0, reflectorSeconds = 0;
  std::ostringstream stream;
  uint32_t scoreText = 0;
  int32_t score = 0;
  std::vector<uint32_t> popups;
};

extern GuiRecord Gui;

void setupGui();
void showHighScore();
// The title and the high score over the main menu.
void showTitle(int visible);
void placeLifeIcons();
void addScorePopup(int32_t points, float x, float y);
void addScore(int32_t points);
void updateHud();
void updateAmmoTexts();
// The weapon icons: the fireball on all five while the fireballs last, else each slot's own.
void showWeaponIcons(bool fireballs);
void pauseGame();
void resumeGame();
// The menus' pointer input. Each works its own screen and gives back the choice that the state
// machine (app.cpp) acts on: the main menu's button pressed, or 0; whether a question was confirmed.
void pauseMenuInput();
bool confirmInput(uint32_t question);
uint32_t mainMenuInput();
void showMainMenu();
void hideMainMenu();

// The keyboard panel serves the desktop platforms, the touch panel the others.
bool isDesktop(const std::string& device);
