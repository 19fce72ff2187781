// The music tests: the sound fixture with its offline mixer, the music service run by the frame
// (the service thread stopped), a fixed clock, and music files made once per test program.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>

#include "frame/frametiming.h"
#include "core/registries.h"
#include "sound_fixture.h"
#include "support/fixed_clock.h"
#include "audio/zyrmusicogg.h"

namespace zyrtest {

class Music : public Sounds {
 protected:
  static constexpr uint32_t kFramesPerUpdate = 1470;  // a thirtieth of a second

  // Six seconds of stereo at 44.1 kHz whose n-th second (from 0) is a tone of amplitude 0.1 (n + 1),
  // and clips of given lengths.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    std::string steps;
    for (int second = 0; second < 6; ++second) {
      const std::string part = "p" + std::to_string(second) + ".wav";
      Shell(folder_->Path(), "sox -n -b 16 -r 44100 -c 2 " + part + " synth 1 sine 440 vol 0." +
                               std::to_string(second + 1));
      steps += " " + part;
    }
    Shell(folder_->Path(), "sox" + steps + " steps.wav && oggenc -Q -o steps.ogg steps.wav");
    for (const char* length : {"0.4", "0.5", "0.6"})
      Shell(folder_->Path(), std::string("sox -n -b 16 -r 44100 -c 2 c.wav synth ") + length +
                               " sine 440 vol 0.3 && oggenc -Q -o clip" + length + ".ogg c.wav");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string Clip(const std::string& name) { return "raw:" + (folder_->Path() / name).string(); }

  void SetUp() override {
    Sounds::SetUp();
    clock_ = std::make_unique<FixedClock>();
    zyr::PlatformResetTimer();
    delete new zyr::ZYRMusicOGG;  // the first music makes the service thread
    zyr::ZYRMusicOGG::g_pMusicThread->Stop();
    zyr::ZYRMusicOGG::g_pMusicThread->Join();
    zyr::SetMusicSystemVolumeOGG(100);
  }

  void TearDown() override {
    zyr::ZYRMusicOGG::DeleteAll();
    clock_.reset();
    Sounds::TearDown();
  }

  // Plays frames of the mix a frame's worth at a time, with the frame's music service after each,
  // and returns the mean loudness of every such frame in tone steps: 1 for the first second of
  // steps.ogg, 6 for its last, 0 for silence.
  std::vector<int> PlayFrames(int count) {
    std::vector<int> steps;
    for (int i = 0; i < count; ++i) {
      double sum = 0;
      for (const float sample : Render(kFramesPerUpdate)) sum += std::fabs(sample);
      steps.push_back(int(std::lround(sum / (2.0 * kFramesPerUpdate) / (0.1 * 2 / M_PI))));
      clock_->Advance(double(kFramesPerUpdate) / 44100.0);
      zyr::ZYRMusicOGG::UpdateAll();
    }
    return steps;
  }

  std::unique_ptr<FixedClock> clock_;
  static inline TempFolder* folder_ = nullptr;
};

}  // namespace zyrtest
