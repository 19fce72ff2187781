// The wave tally: the statistics screen after every wave and after the last life, counting its
// seven lines up one step per frame while the score grows.
#pragma once

#include <cstdint>

struct TallyCounters {
  int32_t enemiesKilled = 0;
  int32_t enemiesLeaked = 0;
  int32_t bulletsFired = 0;
  int32_t bulletsConnected = 0;
  int32_t asteroidsDestroyed = 0;
  int32_t powerupsCollected = 0;

  TallyCounters& operator+=(const TallyCounters& other);
};

enum { kTallyLines = 7 };

struct WaveTallyRecord {
  bool gameOverMode = false;  // counts the game's totals and ends the game on continue
  uint32_t box = 0, continueButton = 0;
  uint32_t title = 0;
  uint32_t lines[kTallyLines] = {};
  TallyCounters wave;  // this wave's, fed by the gameplay code
  float accuracy = 0;  // a whole percentage
  TallyCounters totals;
  uint32_t spriteFadeIn = 0, spriteFadeOut = 0, textFadeIn = 0, textFadeOut = 0;
  bool started = false;
  bool done[kTallyLines] = {};
  int32_t count = 0;  // the counting value of the current line
  bool skip = false;
};

extern WaveTallyRecord WaveTally;

// The half-second pause after some lines; tests replace it.
extern void (*tallySleep)(uint32_t milliseconds);

void setupWaveTally();
// The end of a wave or of the last life: sounds, music, the blocking opening and state 4.
void openWaveTally();
void showWaveTally();
void updateWaveTally();
void tallyInput();
void hideWaveTally();
void addWaveStats();
// State 4: a counting step or the continue input, then the skip controls.
void tallyStep();
