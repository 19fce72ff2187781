// The Ogg Vorbis sound reader on arbitrary bytes: every input decodes or is refused with a
// report, within the memory its stream declares.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/csoundmgr.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zyr_ogg_fuzz_" + std::to_string(getpid()) + ".ogg";
  static const bool started = [] {
    zyr::SetErrorMode(0);
    return true;
  }();
  (void)started;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  zyr::cSoundMgr::AddOGGFileWithID(1, ("raw:" + path).c_str());
  zyr::cSoundMgr::DeleteFile(1);
  return 0;
}
