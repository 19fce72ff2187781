// The audio engine on a real SDL device (the dummy driver, which runs in real time), and the
// start-up without one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sound_fixture.h"
#include "support/scoped_env.h"

namespace {

using zyr::cSoundMgr;

class AudioDevice : public zyrtest::EngineFolders {
 protected:
  void TearDown() override {
    cSoundMgr::DeleteFile(0);
    cSoundMgr::PlatformCleanUp();
  }
};

TEST_F(AudioDevice, ASoundPlaysOutOnTheDummyDevice) {
  zyrtest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  cSoundMgr::Init();
  EXPECT_EQ(zyr::GetSoundMaxRate(), 1024.0f);
  const std::string header = zyrtest::U16(1) + zyrtest::U16(16) + zyrtest::U32(44100) + zyrtest::U32(2205);
  const std::string bytes = header + std::string(4410, '\x20');
  cSoundMgr::AddFileFromMemblockWithID(1, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  const uint32_t instance = zyr::PlaySound(1, 100, 2);
  ASSERT_NE(instance, 0u);
  // Two passes of 50 ms; the device's thread plays them while this thread runs the frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (zyr::GetSoundInstancePlaying(instance) && std::chrono::steady_clock::now() < deadline) {
    cSoundMgr::Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(zyr::GetSoundInstancePlaying(instance), 0);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(AudioDevice, WithoutADeviceTheEngineWarnsAndStaysSilent) {
  zyrtest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  cSoundMgr::Init();
  EXPECT_EQ(TakeReports(), "Failed to create XAudio2 Mastering Voice from DLL\n");
  EXPECT_EQ(zyr::GetSoundMinRate(), 1.0f);
  const std::string bytes = zyrtest::U16(1) + zyrtest::U16(8) + zyrtest::U32(8000) + zyrtest::U32(1) + "x";
  cSoundMgr::AddFileFromMemblockWithID(1, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  EXPECT_EQ(zyr::PlaySound(1), 0u);
  cSoundMgr::Update();
  EXPECT_EQ(TakeReports(), "");
}

}  // namespace
