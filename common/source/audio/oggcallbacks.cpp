/*
 * Lets vorbisfile read, seek and close an open cFile, and gathers its short decoded pieces into
 * one full buffer.
 */
#include "audio/oggcallbacks.h"

#include "files/cfile.h"

namespace zyr {
namespace {

size_t OggRead(void* buffer, size_t size, size_t count, void* source) {
  const int read = static_cast<cFile*>(source)->ReadData(static_cast<char*>(buffer), uint32_t(size * count));
  return read > 0 ? size_t(read) : 0;
}

// Any other origin does nothing and reports success.
int OggSeek(void* source, ogg_int64_t offset, int origin) {
  cFile* file = static_cast<cFile*>(source);
  if (origin == SEEK_SET) file->Seek(int(offset));
  else if (origin == SEEK_CUR) file->Seek(int(file->GetPos() + offset));
  else if (origin == SEEK_END) file->Seek(int(file->GetSize() + offset));
  return 0;
}

int OggClose(void* source) {
  // ov_clear closes the file through here, so a user of these callbacks closes the file itself
  // only when ov_open_callbacks fails.
  static_cast<cFile*>(source)->Close();
  return 0;
}

long OggTell(void* source) { return static_cast<cFile*>(source)->GetPos(); }

}  // namespace

const ov_callbacks oggFileCallbacks = {OggRead, OggSeek, OggClose, OggTell};

int DecodeOGG(OggVorbis_File* decoder, char* buffer, int length, long& lastResult) {
  int filled = 0;
  lastResult = 1;
  while (filled < length) {
    int section = 0;
    // One ov_read may give far less than asked, hence the loop. The arguments 0, 2, 1 ask for
    // little-endian, 16-bit, signed samples.
    lastResult = ov_read(decoder, buffer + filled, length - filled, 0, 2, 1, &section);
    if (lastResult <= 0) break;
    filled += int(lastResult);
  }
  return filled;
}

}  // namespace zyr
