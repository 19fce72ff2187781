// Sound instances on the offline mixer: levels from the volumes and the balance, rates, loop
// counts and the end of an instance, and the recycling of instance records.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/frametiming.h"
#include "core/registries.h"
#include "sound_fixture.h"
#include "support/fixed_clock.h"

namespace {

using zyr::cSoundMgr;

// Checks what a playing sound does to the mix and to the manager's lists. Tests build sounds from
// constant or sine samples, play them and pull frames by hand from the offline mixer, so levels
// and lengths come out as predictable numbers. Render moves the sound on, and cSoundMgr::Update
// does the per-frame work, such as freeing records that have idled too long. A stopped instance
// leaves m_pPlaying, and its record waits in m_pFree for the next play.
class SoundInstances : public zyrtest::Sounds {
 protected:
  // Plays frames of the mix in blocks of 50, with the per-frame update after each block, and
  // returns how many frames sounded.
  static int AudibleFrames(uint32_t frames) {
    // Looks at the left channel, at the even indices, so a frame counts once. A sample of exactly
    // zero is taken as silence, so the sounds measured here need nonzero samples. Whole blocks are
    // rendered: asking for 120 frames plays 150.
    int audible = 0;
    for (uint32_t done = 0; done < frames; done += 50) {
      for (size_t i = 0; const float sample : Render(50))
        if (i++ % 2 == 0 && sample != 0.0f) ++audible;
      cSoundMgr::Update();
    }
    return audible;
  }
};

TEST_F(SoundInstances, LevelIsSystemVolumeTimesInstanceVolume) {
  MakeSound(1, 1, 44100, std::vector<int16_t>(64, 16384));  // 0.5
  // The level is 0.5 * system / 100 * volume / 100, so 50 and 50 give 0.125. An instance volume of
  // 150 plays as 100, a system volume of -20 as 0.
  const struct {
    int system, volume;
    float level;
  } cases[] = {{100, 100, 0.5f}, {50, 50, 0.125f}, {100, 150, 0.5f}, {0, 100, 0.0f}, {-20, 100, 0.0f}, {25, 100, 0.125f}};
  for (const auto& c : cases) {
    zyr::SetSoundSystemVolume(100);
    const uint32_t instance = zyr::PlaySound(1, c.volume);
    // Set after the sound has started, so the new system volume has to reach an instance that is
    // already playing.
    zyr::SetSoundSystemVolume(c.system);
    const std::vector<float> out = Render(4);
    EXPECT_EQ(out[0], c.level) << c.system << " " << c.volume;
    EXPECT_EQ(out[1], c.level) << c.system << " " << c.volume;
    EXPECT_EQ(zyr::GetSoundInstanceVolume(instance), std::min(c.volume, 100));
    zyr::StopSoundInstance(instance);
  }
  zyr::SetSoundSystemVolume(100);
  const uint32_t instance = zyr::PlaySound(1);
  zyr::SetSoundInstanceVolume(instance, 25);
  EXPECT_EQ(Render(1)[0], 0.125f);
}

TEST_F(SoundInstances, BalanceMovesChannelsAcross) {
  MakeSound(1, 2, 44100, {16384, 8192, 16384, 8192});
  MakeSound(2, 1, 44100, {16384, 16384});
  // Sound 1 has 0.5 on the left and 0.25 on the right. A positive balance moves that share of the
  // left channel across: 0.5 leaves 0.25 on the left and makes 0.25 + 0.25 = 0.5 on the right. A
  // negative one does the reverse. Mono loses level on the far side and gains none on the near
  // one. Values beyond 1 or -1 act as 1 or -1.
  const struct {
    uint32_t sound;
    float balance;
    float left, right;
  } cases[] = {
      {1, 0.0f, 0.5f, 0.25f},  {1, 1.0f, 0.0f, 0.75f},  {1, -1.0f, 0.75f, 0.0f}, {1, 0.5f, 0.25f, 0.5f},
      {1, -0.5f, 0.625f, 0.125f}, {1, 7.0f, 0.0f, 0.75f}, {2, 0.0f, 0.5f, 0.5f},   {2, 0.5f, 0.25f, 0.5f},
      {2, -0.5f, 0.5f, 0.25f}, {2, -3.0f, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    const uint32_t instance = zyr::PlaySound(c.sound);
    zyr::SetSoundInstanceBalance(instance, c.balance);
    const std::vector<float> out = Render(1);
    EXPECT_EQ(out[0], c.left) << c.sound << " " << c.balance;
    EXPECT_EQ(out[1], c.right) << c.sound << " " << c.balance;
    zyr::StopSoundInstance(instance);
  }
}

// Sign changes of the left channel over frames of the mix.
int ZeroCrossings(const std::vector<float>& out) {
  int crossings = 0;
  // Starts at the second frame and steps over the right channel. Zero counts as not negative, so
  // going from plus to minus through an exact zero is one crossing.
  for (size_t i = 2; i < out.size(); i += 2)
    if ((out[i] < 0) != (out[i - 2] < 0)) ++crossings;
  return crossings;
}

TEST_F(SoundInstances, RateChangesPitchWithinTheLimits) {
  EXPECT_EQ(zyr::GetSoundMinRate(), 1.0f / 1024.0f);
  EXPECT_EQ(zyr::GetSoundMaxRate(), 1024.0f);
  std::vector<int16_t> sine(44100);  // 441 Hz for a second
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = int16_t(std::lround(16000 * std::sin(2 * M_PI * 441 * double(i) / 44100)));
  MakeSound(1, 1, 44100, sine);
  // At 441 Hz a cycle takes 100 samples, so 4410 frames hold 44.1 cycles and about 88 crossings,
  // doubled or halved with the rate. At 1/1024 the same frames cover little more than 4 samples,
  // and no sign changes. -1 skips the count where the rate is cut to 1024.
  const struct {
    float rate, stored;
    int crossings;  // in a tenth of a second
  } cases[] = {{1.0f, 1.0f, 88}, {2.0f, 2.0f, 176}, {0.5f, 0.5f, 44}, {5000.0f, 1024.0f, -1}, {0.0f, 1.0f / 1024.0f, 0}};
  for (const auto& c : cases) {
    const uint32_t instance = zyr::PlaySound(1);
    zyr::SetSoundInstanceRate(instance, c.rate);
    EXPECT_EQ(zyr::GetSoundInstanceRate(instance), c.stored);
    if (c.crossings >= 0) {
      EXPECT_NEAR(ZeroCrossings(Render(4410)), c.crossings, 1) << c.rate;
    }
    zyr::StopSoundInstance(instance);
  }
}

TEST_F(SoundInstances, ASoundAtHalfTheOutputRateTakesTwiceAsLong) {
  MakeSound(1, 1, 22050, std::vector<int16_t>(100, 1000));
  zyr::PlaySound(1);
  // 100 frames at 22050 Hz fill 200 at 44100 Hz; rendering 400 also shows the silence after the
  // end.
  EXPECT_EQ(AudibleFrames(400), 200);
}

TEST_F(SoundInstances, LoopCountsPlayTheirPassesAndTheInstanceThenEnds) {
  MakeSound(1, 1, 44100, std::vector<int16_t>(100, 1000));
  // A loop count of 2 or more is the number of passes, 0 and below play once, and 1, tried after
  // the table, repeats without end.
  const struct {
    int loop;
    int audible;
    int passes;  // completed, read while it still plays
  } cases[] = {{0, 100, 0}, {-5, 100, 0}, {2, 200, 1}, {3, 300, 2}};
  for (const auto& c : cases) {
    const uint32_t instance = zyr::PlaySound(1, 100, c.loop);
    EXPECT_EQ(zyr::GetSoundInstances(1), 1u);
    // Stops 50 frames short of the end, while the instance still plays: with loop 3 that is 250
    // frames, two passes done and the third half played.
    EXPECT_EQ(AudibleFrames(uint32_t(c.audible) - 50), c.audible - 50) << c.loop;
    EXPECT_EQ(zyr::GetSoundInstanceLoop(instance), c.passes) << c.loop;
    EXPECT_EQ(AudibleFrames(500), 50) << c.loop;
    EXPECT_EQ(zyr::GetSoundInstancePlaying(instance), 0) << c.loop;
    EXPECT_EQ(zyr::GetSoundInstances(1), 0u) << c.loop;
    EXPECT_EQ(zyr::GetSoundInstanceLoop(instance), 0) << c.loop;
  }
  const uint32_t forever = zyr::PlaySound(1, 100, 1);
  EXPECT_EQ(AudibleFrames(1000), 1000);
  EXPECT_EQ(zyr::GetSoundInstanceLoop(forever), 10);
  EXPECT_EQ(zyr::GetSoundInstancePlaying(forever), 1);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SoundInstances, StoppingBySoundOrAll) {
  MakeSound(1, 1, 44100, std::vector<int16_t>(100, 1000));
  MakeSound(2, 1, 44100, std::vector<int16_t>(100, 1000));
  const uint32_t a = zyr::PlaySound(1, 100, 1), b = zyr::PlaySound(1, 100, 1), c = zyr::PlaySound(2, 100, 1);
  EXPECT_EQ(zyr::GetSoundsPlaying(1), 2u);
  zyr::StopSound(1);
  EXPECT_EQ(zyr::GetSoundInstancePlaying(a) + zyr::GetSoundInstancePlaying(b), 0);
  EXPECT_EQ(zyr::GetSoundInstancePlaying(c), 1);
  EXPECT_EQ(zyr::GetSoundsPlaying(1), 0u);
  // 0 is valid here because it stops all sounds, so the reported range starts at 0, unlike that of
  // PlaySound.
  zyr::StopSound(300);
  EXPECT_EQ(TakeReports(), "Could not stop sound file 300 - ID must be between 0 and 299\n");
  zyr::StopSound(0);
  EXPECT_EQ(zyr::GetSoundInstancePlaying(c), 0);
  EXPECT_EQ(Render(1)[0], 0.0f);
  zyr::PlaySound(2, 100, 1);
  zyr::DeleteSound(0);
  EXPECT_EQ(cSoundMgr::m_pPlaying, nullptr) << "deleting the sounds stops their instances";
}

TEST_F(SoundInstances, PlayReportsBadSoundIDs) {
  // 4 is in range but its slot is empty, which has a report of its own; 300 and 0 fail the range
  // check.
  EXPECT_EQ(zyr::PlaySound(4), 0u);
  EXPECT_EQ(zyr::PlaySound(300), 0u);
  EXPECT_EQ(zyr::PlaySound(0), 0u);
  EXPECT_EQ(zyr::GetSoundInstances(300), 0u);
  EXPECT_EQ(TakeReports(),
            "Could not play sound file - ID 4 does not exist\n"
            "Could not play sound file 300 - ID must be between 1 and 299\n"
            "Could not play sound file 0 - ID must be between 1 and 299\n"
            "Could not count sound instances 300 - ID must be between 1 and 299\n");
  // Unknown instances are ignored without a report.
  zyr::SetSoundInstanceVolume(123, 5);
  zyr::SetSoundInstanceRate(123, 2);
  zyr::SetSoundInstanceBalance(123, 1);
  zyr::StopSoundInstance(123);
  EXPECT_EQ(zyr::GetSoundInstanceVolume(123) + zyr::GetSoundInstanceLoop(123), 0);
  EXPECT_EQ(zyr::GetSoundInstanceRate(123), 0.0f);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SoundInstances, RecordsAreReusedThenFreedAfterTenIdleSeconds) {
  zyrtest::FixedClock clock;
  zyr::PlatformResetTimer();
  MakeSound(1, 1, 44100, std::vector<int16_t>(100, 1000));
  const uint32_t first = zyr::PlaySound(1);
  EXPECT_EQ(first, 100001u);
  zyr::StopSoundInstance(first);
  const zyr::cSoundInst* record = cSoundMgr::m_pFree;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_pSourceVoice, nullptr);
  const uint32_t second = zyr::PlaySound(1);
  EXPECT_EQ(second, 100002u) << "a reused record gets a new ID";
  EXPECT_EQ(cSoundMgr::m_pPlaying, record);
  EXPECT_EQ(cSoundMgr::m_pFree, nullptr);

  zyr::StopSoundInstance(second);
  clock.Advance(10.9);
  cSoundMgr::Update();
  EXPECT_EQ(cSoundMgr::m_pFree, record) << "ten whole seconds are not more than ten";
  // Brings the idle time to 11 whole seconds, the first count above ten. The next Update frees the
  // record, so the pointer must not be read after it.
  clock.Advance(0.1);
  cSoundMgr::Update();
  EXPECT_EQ(cSoundMgr::m_pFree, nullptr);
}

TEST_F(SoundInstances, WithoutAnAudioEngineSoundsLoadButDoNotPlay) {
  cSoundMgr::PlatformCleanUp();
  // The engine that SetUp started is shut down first, so Init has to create one again and fails
  // without the module. The modules come back right after, before other code needs them.
  winapi::test::HideModule("XAudio2_9.dll");
  cSoundMgr::Init();
  winapi::test::ShowAllModules();
  const char* warning = "Failed to create XAudio2, make sure you have the \"DirectX End-User Runtime\" installed.";
  ASSERT_EQ(sink_.Boxes().size(), 1u);
  EXPECT_EQ(sink_.Boxes()[0].text, warning);
  EXPECT_EQ(TakeReports(), std::string(warning) + "\n");
  EXPECT_EQ(zyr::GetSoundMinRate(), 1.0f);
  EXPECT_EQ(zyr::GetSoundMaxRate(), 1.0f);
  MakeSound(1, 1, 44100, {1, 2});
  EXPECT_EQ(zyr::GetSoundExists(1), 1);
  EXPECT_EQ(zyr::PlaySound(1), 0u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SoundInstances, FormatsTheMixerRefusesFailThePlay) {
  MakeSound(1, 1, 44100, {1, 2});
  // Changed in the loaded sound itself, so the refusal comes from the play and not from a check on
  // loading.
  cSoundMgr::m_pSounds[1]->m_fmt.nChannels = 3;
  EXPECT_EQ(zyr::PlaySound(1), 0u);
  EXPECT_EQ(TakeReports(), "Failed to create instance\n");
  EXPECT_EQ(cSoundMgr::m_pFree, nullptr) << "the failed play deletes its record";
  EXPECT_EQ(zyr::GetSoundInstances(1), 0u);
}

}  // namespace
