// Music and sounds against the threads that serve them: every music and sound command issued from
// the main thread while the music service thread refills and the mixer plays, and a report the
// service thread makes while another thread, inside a report of its own, issues a music command.
#include <chrono>
#include <cstdio>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "music_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class MusicThreads : public zyrtest::Music {
 protected:
  void SetUp() override {
    Music::SetUp();
    // The audio device's mixer (SDL's dummy driver under test) plays on a thread of its own.
    zyr::cSoundMgr::PlatformCleanUp();
    winapi::test::UseOfflineAudio(false);
    zyr::cSoundMgr::Init();
    zyr::ZYRMusicOGG::g_pMusicThread->Start();
    TakeReports();
  }
  void TearDown() override {
    zyr::SetErrorCallback(nullptr);
    winapi::test::RefuseSourceBuffers(0);
    zyr::ZYRMusicOGG::g_pMusicThread->Stop();
    zyr::ZYRMusicOGG::g_pMusicThread->Join();
    Music::TearDown();
  }
};

TEST_F(MusicThreads, EveryCommandWhileTheServiceThreadAndTheMixerRun) {
  const std::string files[] = {Clip("steps.ogg"), Clip("clip0.6.ogg")};
  const uint32_t musics[] = {zyr::LoadMusicOGG(files[0].c_str()), zyr::LoadMusicOGG(files[1].c_str())};
  const std::vector<int16_t> tone(2 * 22050, 3000);
  MakeSound(1, 2, 44100, tone);
  std::mt19937 random(37);
  uint32_t instance = 0;
  const auto end = Clock::now() + std::chrono::milliseconds(1500);
  for (int round = 1; Clock::now() < end; ++round) {
    const int pick = int(random() % 2);
    const uint32_t music = musics[pick];
    const int value = int(random() % 101);
    switch (random() % 20) {
      case 0: zyr::PlayMusicOGG(music, value % 3); break;
      case 1: zyr::PauseMusicOGG(music); break;
      case 2: zyr::ResumeMusicOGG(music); break;
      case 3: zyr::StopMusicOGG(music); break;
      case 4: zyr::SeekMusicOGG(music, float(value) / 20, value % 2); break;
      case 5: zyr::SetMusicLoopCountOGG(music, value % 3); break;
      case 6: zyr::SetMusicLoopTimesOGG(music, float(value % 20) / 10, float(value % 7)); break;
      case 7: zyr::SetMusicVolumeOGG(music, value); break;
      case 8: zyr::SetMusicSystemVolumeOGG(value); break;
      case 9:
        zyr::GetMusicPlayingOGG(music), zyr::GetMusicPositionOGG(music), zyr::GetMusicLoopCountOGG(music);
        zyr::GetMusicDurationOGG(music), zyr::GetMusicExistsOGG(music);
        break;
      case 10:
        zyr::DeleteMusicOGG(music);
        zyr::LoadMusicOGG(music, files[pick].c_str());
        break;
      case 11: zyr::ZYRMusicOGG::UpdateAll(); break;  // the frame's part
      case 12:
        zyr::ZYRMusicOGG::PauseAll();  // the app going to the background and back
        zyr::ZYRMusicOGG::ResumeAll();
        break;
      case 13: instance = zyr::PlaySound(1, value, value % 3); break;
      case 14:
        zyr::SetSoundInstanceVolume(instance, value);
        zyr::SetSoundInstanceRate(instance, float(value + 1) / 50);
        zyr::SetSoundInstanceBalance(instance, float(value - 50) / 50);
        break;
      case 15:
        zyr::GetSoundInstancePlaying(instance), zyr::GetSoundInstanceVolume(instance);
        zyr::GetSoundInstanceRate(instance), zyr::GetSoundInstanceLoop(instance), zyr::GetSoundInstances(1);
        break;
      case 16: value % 2 ? zyr::StopSoundInstance(instance) : zyr::StopSound(value % 4 ? 1 : 0); break;
      case 17: zyr::SetSoundSystemVolume(value); break;
      case 18: MakeSound(1, 2, 44100, tone); break;  // new samples: its instances stop
      case 19:
        zyr::DeleteSound(1);
        MakeSound(1, 2, 44100, tone);
        break;
    }
    if (round % 64 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (uint32_t music : musics) EXPECT_EQ(zyr::GetMusicExistsOGG(music), 1);
  TakeReports();  // the refused loop times
}

// The service thread's report must not wait for the error lock while it holds the music locks:
// the thread that holds the error lock (here inside its own report's callback) may be waiting
// for a music lock.
TEST_F(MusicThreads, TheServiceReportsOnceItHasReleasedTheMusicLocks) {
  static uint32_t music = 0;
  static thread_local bool probing = false;
  music = zyr::LoadMusicOGG(Clip("steps.ogg").c_str());
  zyr::PlayMusicOGG(music, 1);
  ASSERT_EQ(zyr::GetMusicPlayingOGG(music), 1);
  zyr::SetErrorCallback([](const char*) {
    if (!probing) return;
    // The service's next refill is refused while this thread holds the error lock.
    winapi::test::RefuseSourceBuffers(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    zyr::GetMusicPositionOGG(music);
  });
  auto probe = std::async(std::launch::async, [] {
    probing = true;
    zyr::Error("probe");
  });
  if (probe.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    std::fprintf(stderr, "the music service thread and a report wait for each other\n");
    std::_Exit(1);
  }
  // The service's next refill comes within a buffer's length, later on a busy machine under a
  // sanitizer: wait for its report up to 30 s.
  std::string reports;
  for (const auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
    reports += TakeReports();
    if (reports.find("Failed to submit music source voice") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(reports.find("Failed to submit music source voice"), std::string::npos) << reports;
  EXPECT_EQ(zyr::GetMusicPlayingOGG(music), 0);
}

}  // namespace
