// The game's sounds and music tracks, and the gate that the audio option keeps on them.
#pragma once

#include <cstdint>

struct AudioRecord {
  uint32_t pause = 0, nukeBomb = 0;
  uint32_t bullet1 = 0, bullet2 = 0, bullet3 = 0, bullet5 = 0, bullet6 = 0, bullet7 = 0;
  uint32_t fireball = 0, laser1 = 0, hit1 = 0, shieldHit = 0, explode1 = 0, lifeLost = 0;
  uint32_t shieldPowerup = 0, healthPowerup = 0, weaponPowerup = 0, extraLife = 0, fireballPickup = 0;
  uint32_t waveTally = 0, waveEnd = 0, gameOver = 0, buttonClick = 0, tallyClick = 0;
  uint32_t titleMusic = 0, tallyMusic = 0;
  uint32_t music[10] = {};  // music 1 to 10
};

extern AudioRecord Audio;

void loadAudio();
// Both read the audio option at each call: 0 off, 1 sound only, 2 music only, 3 on.
void playSoundIfEnabled(uint32_t sound, int volume);
void playMusicIfEnabled(uint32_t music, int volume);
uint32_t levelMusic();
void playLevelMusic();
void stopLevelMusic();
void pauseLevelMusic();
void resumeLevelMusic();
