// The audio option gates every sound and music start at the moment of the call; stopping,
// pausing and resuming never are. The level picks its track.
#include "game_fixture.h"

namespace {

using gametest::Game;

TEST_F(Game, AudioOptionGatesSoundsAndMusic) {
  const struct {
    int audio;
    bool sound, music;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  RunFromMenu([&] {
    zyr::StopMusicOGG(Audio.titleMusic);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.audio);
      Options.rows[kAudio].index = c.audio;
      const uint32_t before = zyr::GetSoundInstances(Audio.buttonClick);
      playSoundIfEnabled(Audio.buttonClick, 70);
      EXPECT_EQ(zyr::GetSoundInstances(Audio.buttonClick) > before, c.sound);
      playMusicIfEnabled(Audio.tallyMusic, 40);
      EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.tallyMusic), c.music);
      zyr::StopMusicOGG(Audio.tallyMusic);
    }
    // With everything off, a playing track still pauses, resumes and stops (a paused track
    // counts as playing).
    Options.rows[kAudio].index = 3;
    level = 4;
    playLevelMusic();
    Options.rows[kAudio].index = 0;
    pauseLevelMusic();
    resumeLevelMusic();
    EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.music[3]), 1);
    stopLevelMusic();
    EXPECT_EQ(zyr::GetMusicPlayingOGG(Audio.music[3]), 0);
    return false;
  });
}

TEST_F(Game, LevelMusicCyclesThroughTenTracks) {
  RunFromMenu([&] {
    for (const auto& [lvl, track] : {std::pair{1, 1}, {9, 9}, {10, 10}, {11, 1}, {20, 10}, {30, 10}}) {
      level = lvl;
      EXPECT_EQ(levelMusic(), Audio.music[track - 1]) << "level " << lvl;
    }
    EXPECT_NE(Audio.music[0], Audio.music[9]);
    return false;
  });
}

}  // namespace
