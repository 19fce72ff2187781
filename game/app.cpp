/*
 * Sets the game up and then runs it as a state machine, one step a frame. Begin shows the splash
 * picture, loads the rest and starts a wave; from then on Loop calls the step that the shared
 * state number selects, then advances the tweens and draws. A step moves on by writing a new
 * state, which takes effect in the next frame. The timed screens wait for a tween to finish rather
 * than count time themselves. resetGame is the common way back to a fresh wave, for a new game as
 * for the one behind the menus.
 */
#include "app.h"

#include <ctime>

#include <winapi/winapi_kernel.h>

#include "assets.h"
#include "asteroids.h"
#include "audio.h"
#include "bullets.h"
#include "controls.h"
#include "enemy.h"
#include "game.h"
#include "gui.h"
#include "options.h"
#include "player.h"
#include "powerups.h"
#include "random.h"
#include "spawn.h"
#include "tally.h"
#include "templates.h"
#include "weapon.h"
#include "zyr.h"

// Selects the step in App::Loop: 0 splash, 1 main menu, 2 options, 3 playing, 4 wave tally, 5 life
// lost, 6 pause menu, 7 confirm quitting, 8 confirm restarting, 9 game over.
int32_t state = 0;
// A new game starts at 1; the wave shown behind the menus is started at 10.
int32_t level = 0;
bool ready = false;
std::string deviceName;
SharedTweens Tweens;

namespace {

uint32_t spriteFade(float duration, int begin, int end, int interpolation) {
  const uint32_t tween = zyr::CreateTweenSprite(duration);
  zyr::SetTweenSpriteAlpha(tween, begin, end, interpolation);
  return tween;
}

void showTitleScreen() {
  Spawn.waveTimer = 15;
  playMusicIfEnabled(Audio.titleMusic, 60);
  showMainMenu();
  state = 1;
}

void splashStep() {
  // The playing check takes tween and sprite together, so the one fade-out tween can serve the
  // logo first and the background afterwards.
  if (zyr::GetTweenSpritePlaying(Tweens.spriteFadeOut, Gui.splashLogo)) return;
  zyr::DeleteSprite(Gui.splashLogo);
  Gui.splashLogo = 0;
  zyr::PlayTweenSprite(Tweens.spriteFadeOut, Gui.splashBackground, 0);
  zyr::SetSpriteDepth(Gui.splashBackground, 2);
  showTitleScreen();
}

// The wave plays on behind the menus; the options screen holds its timer.
void attractStep(bool menu) {
  // The background is still fading out over the menu when this state begins. It goes once its
  // alpha reaches 0, and the zeroed id keeps later frames from asking about a deleted sprite.
  if (Gui.splashBackground && zyr::GetSpriteExists(Gui.splashBackground) &&
      zyr::GetSpriteColorAlpha(Gui.splashBackground) < 1) {
    zyr::DeleteSprite(Gui.splashBackground);
    Gui.splashBackground = 0;
  }
  if (menu) {
    const uint32_t pressed = mainMenuInput();
    if (pressed == Gui.startButton) {
      state = 3;
      resetGame(1);
      playLevelMusic();
      zyr::SetSpriteVisible(Player.ship.sprite, 1);
    } else if (pressed == Gui.quitButton) {
      endProgram();
    }
    Spawn.waveTimer += zyr::GetFrameTime();
  } else {
    optionsInput();
  }
  updateAsteroids();
  Spawn.update();
  updateEnemies();
  scrollStarfield(0.03f);
  // The timer starts at 15 on the title screen, so the wave behind the menu is renewed after about
  // 45 seconds there.
  if (menu && Spawn.waveTimer > 60) {
    resetGame(10);
    // resetGame leaves the state at 3, so the menu state has to be put back after it, and the
    // timer too, which it sets to 0.
    state = 1;
    Spawn.waveTimer = 15;
  }
}

// One outcome a frame: once a step has left the playing state (a pause, the wave's end), the
// rest of the frame waits for the next time the wave is played.
void playStep() {
  Spawn.waveTimer += zyr::GetFrameTime();
  handleKeyboard();
  if (state != 3) return;
  handleTouchControls();
  updateAsteroids();
  updatePlayerBullets();
  updateEnemyBullets();
  updateEnemies();
  Spawn.update();
  if (state != 3) return;
  Powerup.update();
  updateHud();
  Player.update();
  scrollStarfield(0.01f + level / 1000);
}

void lifeLostStep() {
  // The last icon carries the timer tween; with no icons left, id 0 stands in for it. The id is
  // taken before pop_back, as the sprite is deleted through it.
  const uint32_t icon = Player.lifeIcons.empty() ? 0 : Player.lifeIcons.back();
  if (zyr::GetTweenSpritePlaying(Tweens.lifeTimer, icon)) return;
  zyr::DeleteText(Player.livesText);
  Player.livesText = 0;
  zyr::DeleteSprite(icon);
  if (!Player.lifeIcons.empty()) Player.lifeIcons.pop_back();
  Player.health = 100;
  // Play goes on in the same wave: nothing is reset here but the health.
  state = 3;
}

void restartGame() {
  stopLevelMusic();
  resumeGame();
  resetGame(1);
  playLevelMusic();
}

void gameOverStep() {
  if (zyr::GetTweenTextPlaying(Tweens.textFadeOut, Gui.gameOverText)) return;
  stopLevelMusic();
  resetGame(10);
  zyr::SetTextVisible(Gui.title, 1);
  zyr::SetTextString(Gui.scoreText, "");
  // The earlier high-score text, hidden since the game started, gives way to the new one.
  zyr::DeleteText(Gui.highScore);
  Gui.highScore = 0;
  showHighScore();
  zyr::SetSpriteVisible(Player.ship.sprite, 0);
  // Must follow resetGame, whose playing state and zeroed timer it replaces with the menu's.
  showTitleScreen();
}

}  // namespace

void placeWindow(int32_t fullscreen) {
  zyr::SetWindowSize(1080, 1920, fullscreen);
  // Centred by the size the window really got, which a small desktop shrinks.
  zyr::SetWindowPosition((zyr::GetMaxDeviceWidth() - zyr::GetDeviceWidth()) / 2, 0);
}

void endProgram() { winapi::ExitProcess(0); }

zyr::ShellStartup App::Startup() const {
  zyr::ShellStartup startup;
  startup.windowTitle = "Nebulox";
  return startup;
}

// A portrait screen of 1080 x 1920 at 80 frames per second.
void App::Begin() {
  loadOptions();
  zyr::SetVirtualResolution(1080, 1920);
  placeWindow(Options.rows[kDisplay].index);
  zyr::MaximizeWindow();
  zyr::SetPlatformOption(1);
  zyr::SetOrientationAllowed(1, 1, 0, 0);
  zyr::SetSyncRate(80, 0);
  zyr::SetClearColor(8, 10, 36);
  char* device = zyr::GetDeviceBaseName();
  deviceName = device;
  // deviceName holds its own copy by now, so the engine's string can be released.
  zyr::DeleteString(device);

  Tweens.textFadeOut = zyr::CreateTweenText(3.0f);
  zyr::SetTweenTextAlpha(Tweens.textFadeOut, 255, 0, 3);
  Tweens.spriteFadeIn = spriteFade(1.0f, 0, 255, 0);
  Tweens.spriteFadeOut = spriteFade(1.5f, 255, 0, 0);
  Tweens.lifeTimer = zyr::CreateTweenSprite(4.0f);
  Tweens.healthBarFlash = spriteFade(2.0f, 255, 0, 3);

  Gui.splashBackground = zyr::CreateSprite(zyr::LoadImage("splashscreen/splash_background.png"));
  zyr::SetSpriteDepth(Gui.splashBackground, 0);
  Gui.splashLogo = zyr::CreateSprite(zyr::LoadImage("splashscreen/plumbrook_mobile.png"));
  zyr::SetSpriteDepth(Gui.splashLogo, 0);
  zyr::SetSpritePositionByOffset(Gui.splashLogo, 540, 960);
  zyr::PlayTweenSprite(Tweens.spriteFadeOut, Gui.splashLogo, 3.0f);
  // The splash is the first frame a player sees, while the rest loads; the last frame's swap
  // cleared the screen before the game's colour was set.
  zyr::ClearScreen();
  zyr::Sync();

  game::seedRandom(static_cast<uint32_t>(std::time(nullptr)));

  setupStarfield();
  loadAssets();
  setupOptions();
  setupWaveTally();
  loadAudio();
  setupGui();
  Player.reset();
  enemyWeaponPresets();
  loadEnemyTemplates();
  // Started directly, since resetGame would set the state to 3 and skip the splash.
  Spawn.startWave(10);
  zyr::SetSpriteVisible(Player.ship.sprite, 0);
  ready = true;
}

int App::Loop() {
  if (ready) {
    switch (state) {
      case 0: splashStep(); break;
      case 1: attractStep(true); break;
      case 2: attractStep(false); break;
      case 3: playStep(); break;
      case 4: tallyStep(); break;
      case 5: lifeLostStep(); break;
      case 6: pauseMenuInput(); break;
      case 7:
        // Quitting a running game takes the game-over route, so its score is still stored.
        if (confirmInput(Gui.quitText)) gameOver();
        break;
      case 8:
        if (confirmInput(Gui.restartText)) restartGame();
        break;
      case 9: gameOverStep(); break;
    }
  }
  // Runs in every state, so fades go on while the game is paused.
  zyr::UpdateAllTweens(zyr::GetFrameTime());
  zyr::Sync();
  return 0;
}

void App::End() { endProgram(); }

void resetGame(int32_t newLevel) {
  clearEnemies();
  Powerup.deleteMessages();
  Powerup.deletePowerups();
  Spawn.queue.clear();
  // The list holds only ids; clearing it without this loop would leave the texts on the screen.
  for (uint32_t text : Gui.popups) zyr::DeleteText(text);
  Gui.popups.clear();
  clearBullets();
  clearAsteroids();
  for (uint32_t icon : Player.lifeIcons) zyr::DeleteSprite(icon);
  Player.lifeIcons.clear();
  Player.reset();
  Player.health = 100;
  Player.armour = 0;
  zyr::SetSpriteVisible(Player.shieldSprite, 0);
  zyr::SetSpriteVisible(Player.reflectorSprite, 0);
  zyr::SetTextPosition(Gui.reflectorSeconds, -1000, -1000);
  updateAmmoTexts();
  Gui.score = 0;
  level = newLevel;
  Spawn.waveTimer = 0;
  Spawn.enemyCounter = 0;
  Player.boost = false;
  zyr::SetTextVisible(Gui.boostedText, 0);
  zyr::SetTextVisible(Gui.boostSeconds, 0);
  zyr::SetSpriteColor(Gui.highlight, 255, 255, 255, 255);
  WaveTally.gameOverMode = false;
  WaveTally.wave = {};
  WaveTally.totals = {};
  Spawn.startWave(level);
  // A caller that wants another screen must set the state after this call.
  state = 3;
}

void gameOver() {
  playSoundIfEnabled(Audio.gameOver, 100);
  Gui.gameOverText = zyr::CreateText("GAME OVER!");
  zyr::SetTextSize(Gui.gameOverText, 150);
  zyr::SetTextSpacing(Gui.gameOverText, -15);
  zyr::SetTextAlignment(Gui.gameOverText, 1);
  zyr::SetTextPosition(Gui.gameOverText, 540, 900);
  zyr::PlayTweenText(Tweens.textFadeOut, Gui.gameOverText, 0);
  // Has to happen before gameOverStep calls resetGame, which sets the score to 0.
  storeHighScore(Gui.score);
  state = 9;
}
