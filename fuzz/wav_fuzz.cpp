// The WAV sound reader on arbitrary bytes: every input loads or is refused with a report, and a
// loaded sound converts to a memblock within its own bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/csoundmgr.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zyr_wav_fuzz_" + std::to_string(getpid()) + ".wav";
  static const bool started = [] {
    zyr::SetErrorMode(0);
    return true;
  }();
  (void)started;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  zyr::cSoundMgr::AddFileWithID(1, ("raw:" + path).c_str());
  if (const zyr::cSoundFile* sound = zyr::cSoundMgr::GetFile(1)) {
    std::vector<uint8_t> memblock(12 + size_t(sound->m_uDataSize));
    zyr::cSoundMgr::WriteToMemblock(sound, memblock.data());
  }
  zyr::cSoundMgr::DeleteFile(1);
  return 0;
}
