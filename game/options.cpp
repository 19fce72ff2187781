/*
 * Keeps the player's choices as one index per row, loads and saves them in "dat", and runs the
 * screen that edits them. kRows supplies each row's wording, default and height; loadOptions fills
 * the indices, setupOptions builds the hidden sprites and texts, and showOptions followed by
 * layoutOptions opens the screen. optionsInput then changes indices in Options, which other code
 * reads directly, and leaves through confirm or cancel to state 1. The high score has its own file
 * and helpers here.
 */
#include "options.h"

#include "audio.h"
#include "game.h"
#include "gui.h"
#include "zyr.h"

OptionsRecord Options;

namespace {

struct RowSpec {
  std::vector<const char*> choices;
  int32_t fallback;
  float y;
};

// The order must match OptionRowName, and it is also the order of the integers in "dat". The
// position of a choice has meaning too: audio choices 0 and 1 are the ones without music, and the
// weapon switch rule is compared by number.
const RowSpec kRows[kOptionRows] = {
    {{"easy", "normal", "hard"}, 1, 525},
    {{"off", "normal", "extra"}, 1, 705},
    {{"never", "upgrade only", "always"}, 1, 885},
    {{"off", "sound only", "music only", "on"}, 3, 1065},
    {{"windowed", "fullscreen"}, 1, 1245},
};

// The audio row has four choices, so 3 is kept while 4 or -1 becomes its default, 3. For
// difficulty, 3 is already out of range and becomes 1.
int32_t validIndex(int row, int32_t value) {
  const int32_t count = static_cast<int32_t>(kRows[row].choices.size());
  return value >= 0 && value < count ? value : kRows[row].fallback;
}

void playClick() { playSoundIfEnabled(Audio.buttonClick, 100); }

}  // namespace

// A stored index is user-writable: a missing or out-of-range value falls back to the row's
// default, so no choice list is ever indexed with it.
void loadOptions() {
  // On a first run the defaults go both into memory and into a new file, so later runs find all
  // five rows.
  if (!zyr::GetFileExists("dat")) {
    uint32_t file = zyr::OpenToWrite("dat");
    for (int row = 0; row < kOptionRows; ++row) {
      Options.rows[row].index = kRows[row].fallback;
      zyr::WriteInteger(file, kRows[row].fallback);
    }
    zyr::CloseFile(file);
    return;
  }
  uint32_t file = zyr::OpenToRead("dat");
  const int size = zyr::GetOpenFileSize(file);
  for (int row = 0; row < kOptionRows; ++row) {
    // Each row takes four bytes. In a 12-byte file row 2 passes (12 <= 12) and row 3 does not (16
    // > 12), so rows 3 and 4 take their defaults without reading past the end.
    const bool stored = (row + 1) * 4 <= size;
    Options.rows[row].index = stored ? validIndex(row, zyr::ReadInteger(file)) : kRows[row].fallback;
  }
  zyr::CloseFile(file);
}

// Writes the rows in the order loadOptions reads them; the file has no labels to tell them apart.
void saveOptions() {
  uint32_t file = zyr::OpenToWrite("dat");
  for (const OptionRow& row : Options.rows) zyr::WriteInteger(file, row.index);
  zyr::CloseFile(file);
}

// Run it once, after loadOptions: the choices are appended, so a second run would double every
// list, and the first text shown is picked by the loaded index.
void setupOptions() {
  Options.menu = zyr::CreateSprite(zyr::LoadImage("gui/options_menu.png"));
  zyr::SetSpritePositionByOffset(Options.menu, 540, 960);
  zyr::SetSpriteVisible(Options.menu, 0);
  Options.cancelButton = zyr::CreateSprite(zyr::LoadImage("gui/cancel_button.png"));
  zyr::SetSpriteScale(Options.cancelButton, 0.55f, 0.55f);
  zyr::SetSpritePositionByOffset(Options.cancelButton, 725, 1425);
  zyr::SetSpriteVisible(Options.cancelButton, 0);
  Options.confirmButton = zyr::CreateSprite(zyr::LoadImage("gui/confirm_button.png"));
  zyr::SetSpriteScale(Options.confirmButton, 0.55f, 0.55f);
  zyr::SetSpritePositionByOffset(Options.confirmButton, 405, 1425);
  zyr::SetSpriteVisible(Options.confirmButton, 0);

  for (int r = 0; r < kOptionRows; ++r) {
    OptionRow& row = Options.rows[r];
    for (size_t i = 0; i < kRows[r].choices.size(); ++i) {
      Options.scratch.text = kRows[r].choices[i];
      Options.scratch.value = static_cast<int32_t>(i);
      // push_back stores a copy, so the scratch entry can be overwritten for the next choice.
      row.choices.push_back(Options.scratch);
    }
    row.rightArrow = zyr::CreateSprite(zyr::LoadImage("gui/arrow.png"));
    row.leftArrow = zyr::CreateSprite(zyr::LoadImage("gui/arrow.png"));
    // Both arrows use one image; half a turn makes the left one.
    zyr::SetSpriteAngle(row.leftArrow, 180);
    zyr::SetSpriteVisible(row.rightArrow, 0);
    zyr::SetSpriteVisible(row.leftArrow, 0);
    row.text = zyr::CreateText(row.choices[row.index].text.c_str());
    zyr::SetTextAlignment(row.text, 1);
    zyr::SetTextVisible(row.text, 0);
    zyr::SetTextSize(row.text, 50);
    zyr::SetTextSpacing(row.text, -10);
    zyr::SetTextDepth(row.text, 1);
  }
}

// The title and the high score would show through the translucent box.
void showOptions() {
  showTitle(0);
  zyr::SetSpriteVisible(Options.menu, 1);
  zyr::SetSpriteDepth(Options.menu, 1);
  for (const OptionRow& row : Options.rows) {
    zyr::SetTextVisible(row.text, 1);
    // Depth 0 sets the arrows in front of the menu at depth 1, so the engine's own hit test finds
    // them and optionsInput needs no tie-breaking.
    for (uint32_t arrow : {row.leftArrow, row.rightArrow}) {
      zyr::SetSpriteVisible(arrow, 1);
      zyr::SetSpriteDepth(arrow, 0);
    }
  }
  for (uint32_t button : {Options.cancelButton, Options.confirmButton}) {
    zyr::SetSpriteVisible(button, 1);
    zyr::SetSpriteDepth(button, 0);
  }
}

void hideOptions() {
  // The counterpart of showOptions, which hid the title; the callers then bring back the main
  // menu.
  showTitle(1);
  zyr::SetSpriteVisible(Options.menu, 0);
  for (const OptionRow& row : Options.rows) {
    zyr::SetTextVisible(row.text, 0);
    for (uint32_t arrow : {row.leftArrow, row.rightArrow}) {
      zyr::SetSpriteVisible(arrow, 0);
      zyr::SetSpriteDepth(arrow, 5);
    }
  }
  for (uint32_t button : {Options.cancelButton, Options.confirmButton}) {
    zyr::SetSpriteVisible(button, 0);
    zyr::SetSpriteDepth(button, 5);
  }
}

void layoutOptions() {
  for (int r = 0; r < kOptionRows; ++r) {
    const OptionRow& row = Options.rows[r];
    const float y = kRows[r].y;
    // The string must be set before it is measured, because the arrows follow its width. A text
    // 200 wide puts them at 540 - 100 - 30 = 410 and 540 + 100 + 30 = 670. The text's y is its
    // top, hence half the height for the arrows.
    zyr::SetTextString(row.text, row.choices[row.index].text.c_str());
    zyr::SetTextPosition(row.text, 540, y);
    const float w = zyr::GetTextTotalWidth(row.text);
    const float h = zyr::GetTextTotalHeight(row.text);
    zyr::SetSpritePositionByOffset(row.leftArrow, 540 - w / 2 - 30, y + h / 2);
    zyr::SetSpritePositionByOffset(row.rightArrow, 540 + w / 2 + 30, y + h / 2);
  }
}

void optionsInput() {
  if (!zyr::GetPointerPressed()) return;
  const uint32_t hit = zyr::GetSpriteHit(zyr::GetPointerX(), zyr::GetPointerY());

  for (int r = 0; r < kDisplay; ++r) {
    OptionRow& row = Options.rows[r];
    // These rows stop at both ends and do not wrap; an arrow pressed at the end changes nothing
    // and makes no click.
    const int32_t last = static_cast<int32_t>(row.choices.size()) - 1;
    if (hit == row.leftArrow && row.index > 0) {
      --row.index;
      playClick();
    } else if (hit == row.rightArrow && row.index < last) {
      ++row.index;
      playClick();
    }
  }
  OptionRow& display = Options.rows[kDisplay];
  if (hit == display.leftArrow || hit == display.rightArrow) {
    playClick();
    // With just two choices either arrow flips between them: 1 - 0 = 1 and 1 - 1 = 0.
    display.index = 1 - display.index;
  }

  if (hit == Options.confirmButton) {
    playClick();
    saveOptions();
    hideOptions();
    showMainMenu();
    const int32_t audio = Options.rows[kAudio].index;
    // "off" and "sound only" silence the title music. For the other two it is started only if not
    // already playing, so confirming does not restart a running tune.
    if (audio <= 1) {
      zyr::StopMusicOGG(Audio.titleMusic);
    } else if (!zyr::GetMusicPlayingOGG(Audio.titleMusic)) {
      zyr::PlayMusicOGG(Audio.titleMusic, 1);
    }
    // The window changes only on confirm, not while the arrows are being pressed.
    placeWindow(display.index);
    state = 1;
  } else if (hit == Options.cancelButton) {
    playClick();
    hideOptions();
    showMainMenu();
    state = 1;
  }
  // Runs after every press, since a new choice has a new width. It moves things but never shows
  // them, so it is harmless after the screen has closed.
  layoutOptions();
}

// On false the score is left untouched, so callers set their own starting value.
bool readHighScore(int32_t& score) {
  if (!zyr::GetFileExists("highscore.dat")) return false;
  uint32_t file = zyr::OpenToRead("highscore.dat");
  score = zyr::ReadInteger(file);
  zyr::CloseFile(file);
  return true;
}

void storeHighScore(int32_t score) {
  int32_t stored = 0;
  // The stored value counts only if the read succeeded. With 500 stored, 500 is not written again
  // and 501 is.
  if (readHighScore(stored) && stored >= score) return;
  uint32_t file = zyr::OpenToWrite("highscore.dat");
  zyr::WriteInteger(file, score);
  zyr::CloseFile(file);
}
