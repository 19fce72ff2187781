// The five option rows, the options screen, and the game's two files ("dat" and "highscore.dat").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct option_struct {
  std::string text;
  int32_t value = 0;
};

struct OptionRow {
  std::vector<option_struct> choices;
  uint32_t text = 0;
  int32_t index = 0;
  uint32_t leftArrow = 0;
  uint32_t rightArrow = 0;
};

enum OptionRowName { kDifficulty, kAsteroids, kWeaponSwitch, kAudio, kDisplay, kOptionRows };

struct OptionsRecord {
  option_struct scratch;
  uint32_t menu = 0;
  uint32_t cancelButton = 0;
  uint32_t confirmButton = 0;
  OptionRow rows[kOptionRows];
};

extern OptionsRecord Options;

void loadOptions();
void saveOptions();
void setupOptions();
void showOptions();
void hideOptions();
void layoutOptions();
void optionsInput();

// The best score, when "highscore.dat" exists.
bool readHighScore(int32_t& score);
// Writes the score when there is no stored score or the stored one is lower.
void storeHighScore(int32_t score);
