// The sound tests: the engine's folders with captured reports, the sound manager started on the
// offline mixer, and sounds built from sample values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <winapi/test.h>

#include "core/files_fixture.h"
#include "audio/csoundmgr.h"
#include "zyr.h"

namespace zyrtest {

// Little-endian bytes.
inline std::string U16(uint32_t value) { return {char(value), char(value >> 8)}; }
inline std::string U32(uint32_t value) { return U16(value) + U16(value >> 16); }

// A WAV file's bytes: "RIFF", a size, "WAVE", then the chunks as given.
inline std::string Wav(const std::string& chunks) { return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }
inline std::string Chunk(const char* id, const std::string& body) {
  return std::string(id, 4) + U32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string FmtBody(uint32_t channels, uint32_t rate, uint32_t bits) {
  const uint32_t align = channels * bits / 8;
  return U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

// 16-bit samples, interleaved by channel.
inline std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string bytes;
  for (int16_t sample : samples) bytes += U16(uint16_t(sample));
  return bytes;
}

// Runs a shell command of fixed text in the folder; true when it exits with 0.
inline bool Shell(const std::filesystem::path& folder, const std::string& command) {
  return std::system(("cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

class Sounds : public EngineFolders {
 protected:
  void SetUp() override {
    EngineFolders::SetUp();
    winapi::test::UseOfflineAudio();
    zyr::cSoundMgr::Init();
    zyr::cSoundMgr::SetMasterVolume(100);
    TakeReports();
  }

  void TearDown() override {
    zyr::cSoundMgr::DeleteFile(0);
    zyr::cSoundMgr::PlatformCleanUp();
    winapi::test::UseOfflineAudio(false);
  }

  // A sound in the slot from 16-bit samples at the rate, through a sound memblock.
  static void MakeSound(uint32_t soundID, uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    const std::string bytes = U16(channels) + U16(16) + U32(rate) + U32(uint32_t(samples.size() / channels)) + Pcm16(samples);
    zyr::cSoundMgr::AddFileFromMemblockWithID(soundID, reinterpret_cast<const uint8_t*>(bytes.data()),
                                              uint32_t(bytes.size()));
  }

  // The sound's samples as bytes.
  static std::string Data(uint32_t soundID) {
    const zyr::cSoundFile* sound = zyr::cSoundMgr::m_pSounds[soundID];
    return sound ? std::string(reinterpret_cast<const char*>(sound->m_pRawData), sound->m_uDataSize) : "<none>";
  }

  // Frames of the mix, interleaved left and right.
  static std::vector<float> Render(uint32_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    winapi::test::RenderAudio(out.data(), frames);
    return out;
  }
};

}  // namespace zyrtest
