/*
 * Builds the title, menus and HUD in setupGui, keeps their handles in Gui, and afterwards shows,
 * hides, moves or rewrites those same objects. The input functions do nothing until the pointer is
 * pressed; then hitSprite names the sprite touched, and the function swaps screens, sets the
 * shared state number or returns the choice to its caller. updateHud copies Player and Gui.score
 * into the bars and texts and retires finished score popups. Assets must hold its sprites before
 * setupGui runs, because the weapon icons are cloned from them.
 */
#include "gui.h"

#include <initializer_list>
#include <string>

#include "assets.h"
#include "audio.h"
#include "game.h"
#include "options.h"
#include "player.h"
#include "zyr.h"

GuiRecord Gui;

namespace {

// Alignment 1 centres the text on x, so callers pass the middle of the text and not its left edge.
uint32_t makeText(const char* string, float x, float y, float size, float spacing) {
  const uint32_t text = zyr::CreateText(string);
  zyr::SetTextAlignment(text, 1);
  zyr::SetTextPosition(text, x, y);
  zyr::SetTextSize(text, size);
  zyr::SetTextSpacing(text, spacing);
  return text;
}

uint32_t hiddenText(const char* string, float y) {
  const uint32_t text = makeText(string, 540, y, 120, -30);
  zyr::SetTextDepth(text, 1);
  zyr::SetTextVisible(text, 0);
  return text;
}

uint32_t greenText(const char* string, float x, float y) {
  const uint32_t text = makeText(string, x, y, 40, -10);
  zyr::SetTextColor(text, 0, 255, 0, 255);
  return text;
}

uint32_t spriteAt(const char* image, float x, float y) {
  const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(image));
  zyr::SetSpritePositionByOffset(sprite, x, y);
  return sprite;
}

// Scaling keeps the top-left corner: the button is scaled first, so that its centre lands on the
// layout's point.
uint32_t button(const char* image, float y) {
  const uint32_t sprite = zyr::CreateSprite(zyr::LoadImage(image));
  zyr::SetSpriteScale(sprite, 0.7f, 0.7f);
  zyr::SetSpritePositionByOffset(sprite, 540, y);
  zyr::SetSpriteVisible(sprite, 0);
  return sprite;
}

// The size is that of a full bar. updateHud only scales it, and since scaling keeps the top-left
// corner, the bar shrinks toward its left end. Depth 11 puts it behind the frame at depth 10, as
// lower depths are drawn in front.
uint32_t bar(float y, int red, int green, int blue, int alpha) {
  const uint32_t sprite = zyr::CreateSprite(0);
  zyr::SetSpriteSize(sprite, 600, 25);
  zyr::SetSpritePosition(sprite, 20, y);
  zyr::SetSpriteColor(sprite, red, green, blue, alpha);
  zyr::SetSpriteDepth(sprite, 11);
  return sprite;
}

void show(uint32_t sprite, int depth) {
  zyr::SetSpriteVisible(sprite, 1);
  zyr::SetSpriteDepth(sprite, depth);
}

// Depth 5 takes a hidden sprite off the menus' depth 1; show must therefore set the depth again
// each time.
void hide(uint32_t sprite) {
  zyr::SetSpriteVisible(sprite, 0);
  zyr::SetSpriteDepth(sprite, 5);
}

void click() { playSoundIfEnabled(Audio.buttonClick, 70); }

// Each weapon slot's own icon.
constexpr uint32_t AssetsRecord::*kWeaponIcons[5] = {
    &AssetsRecord::singleWhitePowerup, &AssetsRecord::dualGreenPowerup, &AssetsRecord::dualYellowPowerup,
    &AssetsRecord::seekerMissilesPowerup, &AssetsRecord::dualSeekersPowerup};

// The temporary string lives until the call returns, so its c_str pointer is valid for the
// engine's use of it here.
void setText(uint32_t text, int32_t value) { zyr::SetTextString(text, std::to_string(value).c_str()); }

// The sprite pressed, where a button wins over the menu box that shares its depth: the engine
// settles such ties by the order of its registry, which the sprite IDs decide.
uint32_t hitSprite(std::initializer_list<uint32_t> buttons) {
  const float x = zyr::GetPointerX(), y = zyr::GetPointerY();
  const uint32_t hit = zyr::GetSpriteHit(x, y);
  // A button replaces the engine's answer only if it is visible, at the same depth and under the
  // pointer. With the box and the start button both at depth 1, a hit on the box becomes a hit on
  // the button; a press beside the buttons still returns the box.
  for (uint32_t button : buttons)
    if (button != hit && zyr::GetSpriteVisible(button) && zyr::GetSpriteDepth(button) == zyr::GetSpriteDepth(hit) &&
        zyr::GetSpriteHitTest(button, x, y))
      return button;
  return hit;
}

// Swaps the confirm menu in for the pause menu under the given question.
void askConfirm(uint32_t question, int32_t next) {
  // The menu box is left alone, as both menus are drawn on it. The next state tells the caller
  // which question is open: 8 for restart, 7 for quit.
  click();
  zyr::SetTextVisible(Gui.pausedText, 0);
  for (uint32_t b : {Gui.resumeButton, Gui.restartButton, Gui.quitButton}) hide(b);
  show(Gui.confirmButton, 1);
  show(Gui.cancelButton, 1);
  zyr::SetTextVisible(question, 1);
  state = next;
}

// Shared by both answers, so it leaves the menu box visible and the state unchanged; each caller
// settles those for itself.
void closeConfirm(uint32_t question) {
  click();
  hide(Gui.confirmButton);
  hide(Gui.cancelButton);
  zyr::SetTextVisible(question, 0);
}

// The buttons need no new positions, since pauseGame already placed the quit button for this menu.
void backToPause(uint32_t question) {
  closeConfirm(question);
  zyr::SetTextVisible(Gui.pausedText, 1);
  for (uint32_t b : {Gui.resumeButton, Gui.restartButton, Gui.quitButton}) show(b, 1);
  state = 6;
}

}  // namespace

// The comparison is exact: any other name, an empty one included, gets the touch panel.
bool isDesktop(const std::string& device) { return device == "windows" || device == "linux"; }

void setupGui() {
  GuiRecord& g = Gui;
  g.title = makeText("Nebulox!", 540, 270, 300, -80);
  showHighScore();
  g.controlsPanel = isDesktop(deviceName) ? spriteAt("gui/pc_controls_panel.png", 540, 960)
                                          : spriteAt("gui/controls_panel.png", 540, 1650);
  zyr::SetSpriteVisible(g.controlsPanel, 0);
  g.hudBar = zyr::CreateSprite(zyr::LoadImage("gui/hud_bar.png"));
  zyr::SetSpritePosition(g.hudBar, 0, 1770);
  zyr::SetSpriteDepth(g.hudBar, 4);
  g.healthBarBackground = zyr::CreateSprite(zyr::LoadImage("gui/health_bar_background.png"));
  zyr::SetSpritePosition(g.healthBarBackground, 10, 10);
  zyr::SetSpriteDepth(g.healthBarBackground, 10);
  g.healthBar = bar(27, 0, 255, 0, 180);
  g.armourBar = bar(57, 0, 0, 255, 255);
  g.menuBox = spriteAt("gui/menu_box.png", 540, 900);
  zyr::SetSpriteDepth(g.menuBox, 2);
  zyr::SetSpriteVisible(g.menuBox, 0);
  g.resumeButton = button("gui/resume_button.png", 800);
  g.restartButton = button("gui/restart_button.png", 950);
  g.startButton = button("gui/start_button.png", 675);
  g.controlsButton = button("gui/controls_button.png", 825);
  g.optionsButton = button("gui/options_button.png", 975);
  g.quitButton = button("gui/quit_button.png", 1125);
  g.confirmButton = button("gui/confirm_button.png", 950);
  g.cancelButton = button("gui/cancel_button.png", 1100);
  g.pausedText = hiddenText("Paused", 600);
  g.quitText = hiddenText("Quit?", 700);
  g.restartText = hiddenText("Restart?", 700);
  for (int k = 0; k < 5; ++k) {
    // Slots 0 to 4 stand at x = 400, 500, 600, 700 and 800. updateHud and the weapon boost use the
    // same formula, so a change here must be made there too.
    const float x = 400.0f + 100.0f * k;
    g.weaponIcon[k] = zyr::CloneSprite(Assets.*kWeaponIcons[k]);
    zyr::SetSpritePositionByOffset(g.weaponIcon[k], x, 1840);
    zyr::SetSpriteVisible(g.weaponIcon[k], 1);
    g.ammoText[k] = makeText("", x, 1880, 40, -10);
    zyr::SetTextDepth(g.ammoText[k], 4);
  }
  g.highlight = zyr::CreateSprite(zyr::LoadImage("powerups/highlight.png"));
  // Parked off screen until updateHud moves it onto the current weapon's icon.
  zyr::SetSpritePosition(g.highlight, -1000, -1000);
  zyr::SetSpriteScale(g.highlight, 0.5f, 0.5f);

  // Every text from here on, in the whole game, uses the game's bitmap font.
  zyr::SetTextDefaultFontImage(zyr::LoadImage("fonts/nebulox_font_72.png"));
  // Created without makeText, so it keeps the engine's default alignment and is not centred on 675
  // as the other texts would be.
  g.scoreText = zyr::CreateText("");
  zyr::SetTextPosition(g.scoreText, 675, 20);
  zyr::SetTextSize(g.scoreText, 65);
  zyr::SetTextSpacing(g.scoreText, -15);
  g.boostedText = greenText("BOOSTED!", -1000, -1000);
  g.boostSeconds = greenText("", 0, 0);
  g.reflectorSeconds = greenText("", 0, 0);
}

void showHighScore() {
  int32_t best = 0;
  // Without a stored score the handle keeps its value, 0 at first, which is what showTitle tests.
  if (!readHighScore(best)) return;
  Gui.highScore = makeText(("High Score: " + std::to_string(best)).c_str(), 540, 1300, 100, -20);
  zyr::SetTextColor(Gui.highScore, 255, 255, 0, 255);
}

// A first-time player has no high-score text.
void showTitle(int visible) {
  zyr::SetTextVisible(Gui.title, visible);
  if (Gui.highScore) zyr::SetTextVisible(Gui.highScore, visible);
}

// Positions follow from the index alone: three icons stand at x = 70, 170 and 270. Run it again
// after adding an icon, or the new one has no place in the row.
void placeLifeIcons() {
  for (size_t i = 0; i < Player.lifeIcons.size(); ++i)
    zyr::SetSpritePositionByOffset(Player.lifeIcons[i], 70.0f + 100.0f * i, 150);
}

// Only the total changes here; the score text catches up at the next updateHud. The fade must
// start before updateHud sees the popup, because a popup whose tween is not playing is deleted.
void addScorePopup(int32_t points, float x, float y) {
  Gui.score += points;
  const uint32_t text = makeText(("+" + std::to_string(points)).c_str(), x, y, 70, -17);
  zyr::SetTextColor(text, 0, 255, 0, 255);
  zyr::PlayTweenText(Tweens.textFadeOut, text, 0);
  Gui.popups.push_back(text);
}

// Rewrites the score text at once, so the new total shows even when no updateHud follows.
void addScore(int32_t points) {
  Gui.score += points;
  zyr::SetTextString(Gui.scoreText, ("Score: " + std::to_string(Gui.score)).c_str());
}

void updateHud() {
  GuiRecord& g = Gui;
  const float health = Player.health;
  zyr::SetSpriteScale(g.healthBar, health / 100, 1);
  // From 75 up the bar is green. Below that the green part falls with health: 50 gives 50 + 100 =
  // 150, and 10 gives 70, so the bar slides from yellow to red. Staying under 75 keeps the value
  // below 200, within the colour range.
  if (health >= 75)
    zyr::SetSpriteColor(g.healthBar, 0, 255, 0, 180);
  else
    zyr::SetSpriteColor(g.healthBar, 235, 50 + static_cast<int>(2 * health), 50, 180);
  zyr::SetSpriteScale(g.armourBar, Player.armour / 100, 1);

  // Pixels per frame for a climb of 60 pixels a second: 1 at 60 FPS, 2 at 30.
  const float rise = 60 / zyr::ScreenFPS();
  // The predicate does the work as well as the choice: it lifts a popup that is still fading, and
  // deletes the engine's text before the handle leaves the list.
  std::erase_if(g.popups, [rise](uint32_t text) {
    if (zyr::GetTweenTextPlaying(Tweens.textFadeOut, text)) {
      zyr::SetTextY(text, zyr::GetTextY(text) - rise);
      return false;
    }
    zyr::DeleteText(text);
    return true;
  });

  zyr::SetTextString(g.scoreText, ("Score: " + std::to_string(g.score)).c_str());
  const int32_t slot = Player.currentWeapon;
  // Slot 5, the fireballs, has no icon of its own, so the highlight stays on the icon it last
  // marked.
  if (slot != 5) zyr::SetSpritePositionByOffset(g.highlight, 400.0f + 100.0f * slot, 1840);
  if (Player.boost) {
    // The cast drops the fraction: 14.9 seconds show as 14, and the last second shows as 0.
    setText(g.boostSeconds, static_cast<int32_t>(Player.boostTime));
    zyr::SetTextX(g.boostedText, 400.0f + 100.0f * slot);
    zyr::SetTextX(g.boostSeconds, 400.0f + 100.0f * slot);
    zyr::SetSpriteAngle(g.highlight, zyr::GetSpriteAngle(g.highlight) + 5);
  }
  // The sprite's visibility is the reflector's on/off flag; there is no separate bool.
  if (zyr::GetSpriteVisible(Player.reflectorSprite)) {
    setText(g.reflectorSeconds, static_cast<int32_t>(Player.reflectorTime));
    zyr::SetTextPosition(g.reflectorSeconds, Player.ship.position.x, Player.ship.position.y - 100);
  }
}

// Only the images are exchanged, so the icons keep their handles and places.
void showWeaponIcons(bool fireballs) {
  for (int k = 0; k < 5; ++k)
    zyr::SetSpriteImage(Gui.weaponIcon[k],
                        zyr::GetSpriteImageID(fireballs ? Assets.fireballPowerup : Assets.*kWeaponIcons[k]));
}

// With the fireballs active all five texts show slot 5's ammunition, matching the five fireball
// icons; otherwise each shows its own slot's.
void updateAmmoTexts() {
  for (int k = 0; k < 5; ++k) setText(Gui.ammoText[k], Player.weapons[Player.currentWeapon == 5 ? 5 : k].ammo);
}

void showMainMenu() {
  show(Gui.menuBox, 1);
  const uint32_t buttons[4] = {Gui.startButton, Gui.controlsButton, Gui.optionsButton, Gui.quitButton};
  for (int i = 0; i < 4; ++i) {
    // Placed anew on every showing, because pauseGame moves the shared quit button to 1100 and
    // this menu needs it at 675 + 450 = 1125.
    zyr::SetSpritePositionByOffset(buttons[i], 540, 675.0f + 150.0f * i);
    show(buttons[i], 1);
  }
}

void hideMainMenu() {
  for (uint32_t sprite : {Gui.menuBox, Gui.startButton, Gui.controlsButton, Gui.optionsButton, Gui.quitButton})
    hide(sprite);
}

// Also closes the controls panel, without a state of its own: while the panel is up the menu
// buttons are hidden, so the next press matches none of them and falls through to the end, which
// hides the panel and shows the menu again.
uint32_t mainMenuInput() {
  if (!zyr::GetPointerPressed()) return 0;
  // A hidden button counts as nothing.
  uint32_t hit = hitSprite({Gui.startButton, Gui.controlsButton, Gui.optionsButton, Gui.quitButton});
  if (!zyr::GetSpriteVisible(hit)) hit = 0;
  if (hit && hit == Gui.startButton) {
    click();
    showTitle(0);
    zyr::StopMusicOGG(Audio.titleMusic);
    hideMainMenu();
    return hit;
  } else if (hit == Gui.controlsButton) {
    click();
    hideMainMenu();
    show(Gui.controlsPanel, 0);
    return hit;
  } else if (hit == Gui.optionsButton) {
    click();
    hideMainMenu();
    showOptions();
    // Needed on opening, since optionsInput lays the rows out only after a press and the arrows
    // would otherwise not be beside their texts.
    layoutOptions();
    state = 2;
    return hit;
  } else if (hit == Gui.quitButton) {
    click();
    hideMainMenu();
    return hit;
  }
  // A press that hits no button ends here too; with the menu already open, this only shows it
  // again unchanged.
  zyr::SetSpriteVisible(Gui.controlsPanel, 0);
  zyr::SetSpriteDepth(Gui.controlsPanel, 50);
  showMainMenu();
  return 0;
}

void pauseGame() {
  zyr::SetTextVisible(Gui.pausedText, 1);
  zyr::SetSpriteVisible(Gui.menuBox, 1);
  show(Gui.resumeButton, 1);
  show(Gui.restartButton, 1);
  // Follows resume at 800 and restart at 950 in steps of 150. The main menu puts this same sprite
  // elsewhere.
  zyr::SetSpritePositionByOffset(Gui.quitButton, 540, 1100);
  show(Gui.quitButton, 1);
  playSoundIfEnabled(Audio.pause, 70);
  pauseLevelMusic();
  state = 6;
}

// Undoes pauseGame step by step and returns to state 3; the quit button's position is left for
// showMainMenu to correct.
void resumeGame() {
  zyr::SetTextVisible(Gui.pausedText, 0);
  zyr::SetSpriteVisible(Gui.menuBox, 0);
  for (uint32_t b : {Gui.resumeButton, Gui.restartButton, Gui.quitButton}) hide(b);
  resumeLevelMusic();
  state = 3;
}

void pauseMenuInput() {
  if (!zyr::GetPointerPressed()) return;
  const uint32_t hit = hitSprite({Gui.resumeButton, Gui.restartButton, Gui.quitButton});
  if (hit == Gui.resumeButton) {
    click();
    resumeGame();
  } else if (hit == Gui.restartButton) {
    askConfirm(Gui.restartText, 8);
  } else if (hit == Gui.quitButton) {
    askConfirm(Gui.quitText, 7);
  }
}

// True means confirmed, and the state stays at 7 or 8 for the caller to act on. Cancel goes back
// to state 6 through backToPause. A press anywhere else leaves the question open.
bool confirmInput(uint32_t question) {
  if (!zyr::GetPointerPressed()) return false;
  const uint32_t hit = hitSprite({Gui.confirmButton, Gui.cancelButton});
  if (hit == Gui.confirmButton) {
    closeConfirm(question);
    // Hidden here and not in closeConfirm, because after a cancel the pause menu still needs the
    // box.
    zyr::SetSpriteVisible(Gui.menuBox, 0);
    return true;
  }
  if (hit == Gui.cancelButton) backToPause(question);
  return false;
}
