// Streamed OGG music on the offline mixer, serviced by the frame on a fixed clock: passes, loop
// times and loop counts by what is heard when, seeking, pausing, the length rule, and the
// commands' reports.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "music_fixture.h"

namespace {

using zyr::ZYRMusicOGG;

// Fixture for tests on steps.ogg, whose tone grows louder with each second. The level of a
// rendered frame therefore tells which second of the file was heard, and StepAt computes the level
// to expect from the loop settings.
class MusicOGG : public zyrtest::Music {
 protected:
  uint32_t LoadSteps() {
    const uint32_t id = zyr::LoadMusicOGG(Clip("steps.ogg").c_str());
    EXPECT_NE(id, 0u);
    return id;
  }
};

// The tone step heard at t seconds: the first pass runs from 0 to the end, every later one from
// the start; passes past the count are silence.
int StepAt(double t, double start, double end, int passes) {
  // The first pass starts at 0 even when the loop start is later. At 2.5 s the third second is
  // heard, which is step 3.
  if (t < end) return int(t) + 1;
  const double later = end - start;
  // A count of 1 loops without end, so it has no limit. With 3 passes and loop times 2 to 5 the
  // sound ends at 5 + 3 * 2 = 11 s. A count of 0 is silent as soon as the first pass is over.
  if (passes != 1 && t >= end + later * (passes - 1)) return 0;
  // With loop times 2 to 5, 9.5 s is 4.5 s past the first pass, which wraps to 1.5 s after the
  // loop start. That is 3.5 s in the file, or step 4.
  return int(start + std::fmod(t - end, later)) + 1;
}

// Compares what each frame played with StepAt, away from the moments the step changes.
void ExpectSteps(const std::vector<int>& heard, double start, double end, int passes) {
  int compared = 0;
  for (size_t frame = 0; frame < heard.size(); ++frame) {
    const double from = double(frame) / 30, to = double(frame + 1) / 30;
    // A frame that touches a change mixes two levels and has no single right step. The margin of
    // 10 ms on each side drops frames 29 and 30 around the change at 1 s, for example.
    if (StepAt(from - 0.01, start, end, passes) != StepAt(to + 0.01, start, end, passes)) continue;
    EXPECT_EQ(heard[frame], StepAt(from, start, end, passes)) << "at " << from << " s";
    ++compared;
  }
  // Guards against a pass with hardly anything compared: of 200 frames, more than 133 must have
  // been checked.
  EXPECT_GT(compared, int(heard.size()) * 2 / 3);
}

TEST_F(MusicOGG, OnePassPlaysTheWholeFileThenStops) {
  const uint32_t id = LoadSteps();
  EXPECT_FLOAT_EQ(zyr::GetMusicDurationOGG(id), 6.0f);
  zyr::PlayMusicOGG(id);
  EXPECT_EQ(zyr::GetMusicPlayingOGG(id), 1);
  // 200 frames are about 6.67 s, so the last 20 or so also check that silence follows the file.
  ExpectSteps(PlayFrames(200), 0, 6, 0);
  EXPECT_EQ(zyr::GetMusicPlayingOGG(id), 0);
  EXPECT_EQ(zyr::GetMusicLoopCountOGG(id), 1);
  // The position returns to the start once the music has ended by itself.
  EXPECT_EQ(zyr::GetMusicPositionOGG(id), 0.0f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MusicOGG, LoopTimesWithLoopCounts) {
  const struct {
    int loop;
    int frames;
    int passesAfter;
    int playingAfter;
  } cases[] = {{1, 420, 0, 1}, {3, 420, 3, 0}};
  for (const auto& c : cases) {
    const uint32_t id = LoadSteps();
    zyr::SetMusicLoopTimesOGG(id, 2, 5);
    zyr::PlayMusicOGG(id, c.loop);
    const std::vector<int> heard = PlayFrames(c.frames);
    ExpectSteps(heard, 2, 5, c.loop);
    EXPECT_EQ(zyr::GetMusicPlayingOGG(id), c.playingAfter) << c.loop;
    if (c.loop == 3) {
      EXPECT_EQ(zyr::GetMusicLoopCountOGG(id), 3);
    } else {
      // The endless loop is still running, so only a lower bound on its finished passes is
      // checked.
      EXPECT_GE(zyr::GetMusicLoopCountOGG(id), 2);
    }
    // Removes the music before the next case, whose level would otherwise include it.
    zyr::DeleteMusicOGG(id);
  }
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MusicOGG, LoopTimeRules) {
  const uint32_t id = LoadSteps();
  ZYRMusicOGG* music = zyr::musicOGGRegistry.GetItem(id);
  const struct {
    float start, end;
    float storedStart, storedEnd;
    bool refused;
  } cases[] = {{2, 5, 2, 5, false}, {5, 2, 2, 5, true}, {5, -1, 5, -1, false}, {-3, 4, -1, 4, false}, {3, 3, 3, 3, false}};
  for (const auto& c : cases) {
    zyr::SetMusicLoopTimesOGG(id, c.start, c.end);
    EXPECT_EQ(music->m_fLoopStart, c.storedStart) << c.start << " " << c.end;
    EXPECT_EQ(music->m_fLoopEnd, c.storedEnd) << c.start << " " << c.end;
    EXPECT_EQ(TakeReports(), c.refused ? "Failed to set OGG loop times, end time must be greater than start time, or "
                                         "equal to -1 to play to the end\n"
                                       : "");
  }
  // An end of -1 stands for the end of the file, so after the first 6 s the music repeats from 4
  // to 6, twice within the 10 s played.
  zyr::SetMusicLoopTimesOGG(id, 4, -1);
  zyr::PlayMusicOGG(id, 1);
  ExpectSteps(PlayFrames(300), 4, 6, 1);
}

TEST_F(MusicOGG, MusicsShorterThanHalfASecondAreRefused) {
  EXPECT_EQ(zyr::LoadMusicOGG(Clip("clip0.4.ogg").c_str()), 0u);
  EXPECT_EQ(TakeReports(), "Failed to load music file, duration must be greater than 0.5 seconds, use LoadSoundOGG instead\n");
  // The refused music must not stay behind in the registry.
  EXPECT_EQ(zyr::musicOGGRegistry.GetItemCount(), 0u);
  const uint32_t id = zyr::LoadMusicOGG(Clip("clip0.5.ogg").c_str());
  EXPECT_NE(id, 0u);
  // Exactly half a second is accepted, so the limit itself is allowed.
  EXPECT_FLOAT_EQ(zyr::GetMusicDurationOGG(id), 0.5f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MusicOGG, SeekingMovesThePositionAndTheDecoder) {
  const uint32_t id = LoadSteps();
  zyr::SeekMusicOGG(id, 2, 0);
  EXPECT_FLOAT_EQ(zyr::GetMusicPositionOGG(id), 2.0f);
  // Mode 1 adds to the current position, giving 2 + 1.5 = 3.5 s, where mode 0 counts from the
  // start.
  zyr::SeekMusicOGG(id, 1.5f, 1);
  EXPECT_FLOAT_EQ(zyr::GetMusicPositionOGG(id), 3.5f);
  zyr::SeekMusicOGG(id, 60, 0);
  EXPECT_FLOAT_EQ(zyr::GetMusicPositionOGG(id), 3.5f) << "a target past the end is refused";
  zyr::PlayMusicOGG(id);
  const std::vector<int> heard = PlayFrames(10);
  // 3.5 s lies in the fourth second, so step 4 is expected. Ten frames last a third of a second
  // and do not reach the next step.
  EXPECT_EQ(heard[1], 4) << "a stopped music plays from where it was sought";

  zyr::SeekMusicOGG(id, 1, 0);
  EXPECT_EQ(PlayFrames(10)[2], 2) << "a playing one goes there at once";
  zyr::PlayMusicOGG(id);
  EXPECT_EQ(PlayFrames(10)[2], 1) << "play starts a playing music again from the beginning";
}

// Seeking a paused music used to start its voice again while it stayed marked paused.
TEST_F(MusicOGG, SeekingAPausedMusicKeepsItSilentUntilResumed) {
  const uint32_t id = LoadSteps();
  zyr::PlayMusicOGG(id);
  PlayFrames(5);
  zyr::PauseMusicOGG(id);
  EXPECT_EQ(PlayFrames(3), (std::vector<int>{0, 0, 0}));
  zyr::SeekMusicOGG(id, 4, 0);
  // Rendering after the seek is what would reveal a voice started by it.
  EXPECT_EQ(PlayFrames(3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(zyr::GetMusicPlayingOGG(id), 1);
  zyr::ResumeMusicOGG(id);
  // Step 5 is the second that begins at 4 s, so the seek made during the pause did take effect.
  EXPECT_EQ(PlayFrames(3)[1], 5);
}

TEST_F(MusicOGG, ApplicationPauseKeepsAUserPausedMusicPaused) {
  const uint32_t user = LoadSteps(), other = LoadSteps();
  zyr::PlayMusicOGG(user);
  zyr::PlayMusicOGG(other);
  zyr::PauseMusicOGG(user);
  ZYRMusicOGG::PauseAll();
  EXPECT_EQ(PlayFrames(2), (std::vector<int>{0, 0}));
  ZYRMusicOGG::ResumeAll();
  // Both musics play the same tone from the same place, so two sounding together would add up to
  // step 2. Step 1 means that just one of them resumed.
  EXPECT_EQ(PlayFrames(2)[1], 1) << "one music sounds again";
  EXPECT_EQ(zyr::musicOGGRegistry.GetItem(user)->m_iFlags & ZYRMusicOGG::kPaused, ZYRMusicOGG::kPaused);
  EXPECT_EQ(zyr::musicOGGRegistry.GetItem(other)->m_iFlags & ZYRMusicOGG::kPaused, 0u);
}

TEST_F(MusicOGG, VolumesMultiply) {
  const uint32_t id = LoadSteps();
  zyr::SetMusicVolumeOGG(id, 50);
  zyr::SetMusicSystemVolumeOGG(40);
  zyr::PlayMusicOGG(id);
  PlayFrames(1);
  double loud = 0;
  for (const float sample : Render(1470)) loud += std::fabs(sample);
  // The mean of a rectified sine is 2 / pi of its amplitude, here 0.1 for the first second. The
  // volumes give 0.5 * 0.4 = 0.2, so about 0.0127 is expected. The sum is divided by 2940 because
  // 1470 frames hold two channels.
  EXPECT_NEAR(loud / 2940, 0.1 * 2 / M_PI * 0.2, 0.002);
  zyr::SetMusicVolumeOGG(id, 300);
  // Volumes above the range are held at 100 instead of being refused.
  EXPECT_EQ(zyr::musicOGGRegistry.GetItem(id)->m_iVolume, 100);
}

TEST_F(MusicOGG, TheServiceThreadKeepsAMusicPlayingToItsEnd) {
  // SetUp stopped the service thread, so it is started here to run beside the calls to UpdateAll.
  // The deadline uses the real clock because the fixture's clock stands still.
  ZYRMusicOGG::g_pMusicThread->Start();
  const uint32_t id = zyr::LoadMusicOGG(Clip("clip0.6.ogg").c_str());
  zyr::PlayMusicOGG(id);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (zyr::GetMusicPlayingOGG(id) && std::chrono::steady_clock::now() < deadline) {
    Render(1470);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ZYRMusicOGG::UpdateAll();
  }
  EXPECT_EQ(zyr::GetMusicPlayingOGG(id), 0);
  EXPECT_EQ(zyr::GetMusicLoopCountOGG(id), 1);
  // The thread is stopped and joined before TearDown deletes all music, returning to the state the
  // fixture set up.
  ZYRMusicOGG::g_pMusicThread->Stop();
  ZYRMusicOGG::g_pMusicThread->Join();
}

TEST_F(MusicOGG, LoadingReportsAndIDs) {
  WriteRead("text.ogg", "not ogg");
  const uint32_t first = zyr::LoadMusicOGG(Clip("clip0.5.ogg").c_str());
  // Ids the engine picks itself start here, well apart from the small ones chosen by the caller
  // below.
  EXPECT_EQ(first, 100001u);
  zyr::LoadMusicOGG(5, Clip("clip0.5.ogg").c_str());
  zyr::LoadMusicOGG(5, Clip("clip0.5.ogg").c_str());
  // The id is checked before the file, so the report names the id although text.ogg could not be
  // read either.
  zyr::LoadMusicOGG(0, "text.ogg");
  zyr::LoadMusicOGG(6, "text.ogg");
  // The backslash appears as a slash in the reports, and a missing file gives two of them.
  zyr::LoadMusicOGG(7, "sub\\none.ogg");
  EXPECT_EQ(TakeReports(),
            "Failed to load music 5 - ID already exists\n"
            "Failed to load music 0, ID must be greater than 0\n"
            "Failed to read OGG file: text.ogg\n"
            "Could not find file sub/none.ogg\nFailed to open OGG music file: sub/none.ogg\n");
  // The refused second load leaves the first music with id 5 in place.
  EXPECT_EQ(zyr::GetMusicExistsOGG(5), 1);
  EXPECT_EQ(zyr::GetMusicExistsOGG(6) + zyr::GetMusicExistsOGG(7), 0);
  zyr::DeleteMusicOGG(5);
  // Deleting an id that is already gone reports nothing, as the empty reports at the end confirm.
  zyr::DeleteMusicOGG(5);
  EXPECT_EQ(zyr::GetMusicExistsOGG(5), 0);
  ZYRMusicOGG::DeleteAll();
  EXPECT_EQ(zyr::GetMusicExistsOGG(first), 0) << "no registered music outlives the deletion of all";
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MusicOGG, UnknownIDsAreReportedByEveryCommand) {
  const struct {
    void (*call)();
    const char* report;
  } cases[] = {
      {[] { zyr::PlayMusicOGG(42, 1); }, "Failed to play music - music 42 does not exist"},
      {[] { zyr::PauseMusicOGG(42); }, "Failed to pause music - music 42 does not exist"},
      {[] { zyr::ResumeMusicOGG(42); }, "Failed to resume music - music 42 does not exist"},
      {[] { zyr::StopMusicOGG(42); }, "Failed to stop music - music 42 does not exist"},
      {[] { EXPECT_EQ(zyr::GetMusicPlayingOGG(42), 0); }, "Failed to get music playing - music 42 does not exist"},
      {[] { EXPECT_EQ(zyr::GetMusicDurationOGG(42), 0.0f); }, "Failed to get music duration - music 42 does not exist"},
      {[] { EXPECT_EQ(zyr::GetMusicPositionOGG(42), 0.0f); }, "Failed to get music position - music 42 does not exist"},
      {[] { EXPECT_EQ(zyr::GetMusicLoopCountOGG(42), 0); }, "Failed to get music loop count - music 42 does not exist"},
      {[] { zyr::SeekMusicOGG(42, 1, 0); }, "Failed to seek music - music 42 does not exist"},
      {[] { zyr::SetMusicLoopCountOGG(42, 2); }, "Failed to set music loop count - music 42 does not exist"},
      {[] { zyr::SetMusicLoopTimesOGG(42, 1, 2); }, "Failed to set music loop time - music 42 does not exist"},
      {[] { zyr::SetMusicVolumeOGG(42, 5); }, "Failed to set music volume - music 42 does not exist"},
      {[] { zyr::DeleteMusicOGG(42); }, ""},
      {[] { EXPECT_EQ(zyr::GetMusicExistsOGG(42), 0); }, ""},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_EQ(TakeReports(), *c.report ? std::string(c.report) + "\n" : "");
  }
}

}  // namespace
