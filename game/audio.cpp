/*
 * Loads the sounds and music into the shared Audio record and lets the audio option decide, at
 * each play call, whether anything is heard. loadAudio has to come first, because the ids that the
 * other functions look up or are handed are stored there. The level music functions work out the
 * track from the current level at each call and do not remember what was started, so a track has
 * to be stopped before the level changes.
 */
#include "audio.h"

#include <string>

#include "game.h"
#include "options.h"
#include "zyr.h"

AudioRecord Audio;

void loadAudio() {
  Audio.titleMusic = zyr::LoadMusicOGG("audio/title_screen_music.ogg");
  Audio.tallyMusic = zyr::LoadMusicOGG("audio/wave_tally_music.ogg");
  // Files count from 1 and the array from 0: music[0] holds music_1.ogg.
  for (int i = 0; i < 10; ++i)
    Audio.music[i] = zyr::LoadMusicOGG(("audio/music_" + std::to_string(i + 1) + ".ogg").c_str());

  // Pairs each field's address with its file so that one loop can load them; a new sound needs a
  // field in AudioRecord and a row here.
  const struct {
    uint32_t* id;
    const char* file;
  } sounds[] = {
      {&Audio.pause, "audio/pause_sound.wav"},
      {&Audio.nukeBomb, "audio/nuke_bomb_sound.wav"},
      {&Audio.bullet1, "audio/bullet_sound_1.wav"},
      {&Audio.bullet2, "audio/bullet_sound_2.wav"},
      {&Audio.bullet3, "audio/bullet_sound_3.wav"},
      {&Audio.bullet5, "audio/bullet_sound_5.wav"},
      {&Audio.bullet6, "audio/bullet_sound_6.wav"},
      {&Audio.bullet7, "audio/bullet_sound_7.wav"},
      {&Audio.fireball, "audio/fireball_sound.wav"},
      {&Audio.laser1, "audio/laser_sound_1.wav"},
      {&Audio.shieldPowerup, "audio/shield_powerup_sound.wav"},
      {&Audio.healthPowerup, "audio/health_powerup_sound.wav"},
      {&Audio.weaponPowerup, "audio/weapon_powerup_sound.wav"},
      {&Audio.extraLife, "audio/extra_life_sound.wav"},
      {&Audio.fireballPickup, "audio/fireball_pickup_sound.wav"},
      {&Audio.hit1, "audio/hit_sound_1.wav"},
      {&Audio.shieldHit, "audio/shield_hit_sound.wav"},
      {&Audio.explode1, "audio/explode_sound_1.wav"},
      {&Audio.gameOver, "audio/game_over_sound.wav"},
      {&Audio.lifeLost, "audio/life_lost_sound.wav"},
      {&Audio.waveTally, "audio/wave_tally_sound.wav"},
      {&Audio.waveEnd, "audio/wave_end_sound.wav"},
      {&Audio.buttonClick, "audio/button_click_sound.wav"},
      {&Audio.tallyClick, "audio/tally_click_sound.wav"},
  };
  for (const auto& sound : sounds) *sound.id = zyr::LoadSound(sound.file);
}

void playSoundIfEnabled(uint32_t sound, int volume) {
  const int32_t audio = Options.rows[kAudio].index;
  if (audio == 1 || audio == 3) zyr::PlaySound(sound, volume);
}

void playMusicIfEnabled(uint32_t music, int volume) {
  const int32_t audio = Options.rows[kAudio].index;
  if (audio != 2 && audio != 3) return;
  zyr::SetMusicVolumeOGG(music, volume);
  zyr::PlayMusicOGG(music, 1);
}

// Levels 1-9 play tracks 1-9, every tenth level track 10.
uint32_t levelMusic() {
  // Level 13 gives 3, so index 2 and track 3; level 20 gives 0, so index 9 and track 10.
  const int track = level % 10;
  return Audio.music[track == 0 ? 9 : track - 1];
}

void playLevelMusic() { playMusicIfEnabled(levelMusic(), 60); }
// Stop, pause and resume skip the option check, so they still reach a track that was started
// before the option was changed.
void stopLevelMusic() { zyr::StopMusicOGG(levelMusic()); }
void pauseLevelMusic() { zyr::PauseMusicOGG(levelMusic()); }
void resumeLevelMusic() { zyr::ResumeMusicOGG(levelMusic()); }
