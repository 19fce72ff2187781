// The Ogg Vorbis sound reader on arbitrary bytes: every input decodes or is refused with a
// report, within the memory its stream declares.
#include <cstdint>
#include <string>

#include "audio/csoundmgr.h"
#include "fuzz_file.h"
#include "vorbis_leak.h"
#include "zyr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    zyr::SetErrorMode(0);
    return true;
  }();
  (void)started;
  const std::string path = WriteFuzzFile(data, size, "sound.ogg");
  zyr::cSoundMgr::AddOGGFileWithID(1, ("raw:" + path).c_str());
  zyr::cSoundMgr::DeleteFile(1);
  return 0;
}
