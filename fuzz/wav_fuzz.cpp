// The WAV sound reader on arbitrary bytes: every input loads or is refused with a report, and a
// loaded sound converts to a memblock within its own bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/csoundmgr.h"
#include "fuzz_file.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    zyr::SetErrorMode(0);
    return true;
  }();
  (void)started;
  const std::string path = WriteFuzzFile(data, size, "sound.wav");
  zyr::cSoundMgr::AddFileWithID(1, ("raw:" + path).c_str());
  if (const zyr::cSoundFile* sound = zyr::cSoundMgr::GetFile(1)) {
    std::vector<uint8_t> memblock(12 + size_t(sound->m_uDataSize));
    zyr::cSoundMgr::WriteToMemblock(sound, memblock.data());
  }
  zyr::cSoundMgr::DeleteFile(1);
  return 0;
}
