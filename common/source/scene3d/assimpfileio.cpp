// Assimp reads and writes through these like fread and fwrite: results are item counts. Opening
// reports nothing, because Assimp probes for companion files that may well be missing.
#include "scene3d/assimpfileio.h"

#include <assimp/cfileio.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "files/cfile.h"

namespace zyr {
namespace {

// UserData holds the cFile that Open stored there. The callbacks treat a null result as a failed
// operation.
cFile* FileOf(aiFile* file) { return file ? reinterpret_cast<cFile*>(file->UserData) : nullptr; }

// Counts only whole items: with 10 bytes left, a request for 3 items of 4 bytes reads all 10 and
// returns 2.
size_t ReadItems(aiFile* file, char* buffer, size_t size, size_t count) {
  cFile* f = FileOf(file);
  if (!f || !size || !count) return 0;
  // A product too large for size_t is capped instead of wrapping round to a small request.
  const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
  size_t done = 0;
  while (done < wanted) {
    // Pieces of at most 1 GiB keep each result within the int that ReadData returns.
    const uint32_t part = uint32_t(std::min<size_t>(wanted - done, 1u << 30));
    const int read = f->ReadData(buffer + done, part);
    if (read <= 0) break;
    done += size_t(read);
    if (uint32_t(read) < part) break;
  }
  return done / size;
}

// Unlike ReadItems it does not split large requests: a total that does not fit in 32 bits is
// refused with 0 before anything is written.
size_t WriteItems(aiFile* file, const char* buffer, size_t size, size_t count) {
  cFile* f = FileOf(file);
  if (!f || !size || !count || count > UINT32_MAX / size) return 0;
  f->WriteData(buffer, uint32_t(size * count));
  return count;
}

size_t Tell(aiFile* file) {
  cFile* f = FileOf(file);
  return f ? size_t(std::max(f->GetPos(), 0)) : 0;
}

size_t FileSize(aiFile* file) {
  cFile* f = FileOf(file);
  return f ? f->GetSize() : 0;
}

// In a file of 100 bytes, an offset of -10 from the end gives target 90. The end itself is a valid
// target; anything beyond it, or before the start, fails and leaves the position alone.
aiReturn Seek(aiFile* file, size_t offset, aiOrigin origin) {
  cFile* f = FileOf(file);
  if (!f) return aiReturn_FAILURE;
  // Offsets relative to the position or the end arrive as wrapped negative numbers.
  const int64_t size = f->GetSize();
  int64_t base;
  switch (origin) {
    case aiOrigin_SET: base = 0; break;
    case aiOrigin_CUR: base = f->GetPos(); break;
    case aiOrigin_END: base = size; break;
    default: return aiReturn_SUCCESS;
  }
  const int64_t target = base + int64_t(offset);
  if (target < 0 || target > size || target > INT_MAX) return aiReturn_FAILURE;
  f->Seek(int(target));
  return aiReturn_SUCCESS;
}

void Flush(aiFile* file) {
  if (cFile* f = FileOf(file)) f->Flush();
}

// Append is looked for before write, and any other mode opens for reading. Null tells Assimp that
// the file could not be opened.
aiFile* Open(aiFileIO*, const char* path, const char* mode) {
  cFile* f = new cFile;
  bool opened;
  if (std::strchr(mode, 'a'))
    opened = f->OpenToWrite(path, true);
  else if (std::strchr(mode, 'w'))
    opened = f->OpenToWrite(path, false);
  else
    opened = cFile::Exists(path) && f->OpenToRead(path);
  if (!opened) {
    delete f;
    return nullptr;
  }
  return new aiFile{ReadItems, WriteItems, Tell, FileSize, Seek, Flush, reinterpret_cast<char*>(f)};
}

// The cFile goes first, because its pointer is stored in the aiFile.
void Close(aiFileIO*, aiFile* file) {
  if (!file) return;
  delete FileOf(file);
  delete file;
}

}  // namespace

// The table is static, so callers must not free it.
aiFileIO* GetAssimpFileIO() {
  static aiFileIO io{Open, Close, nullptr};
  return &io;
}

}  // namespace zyr
