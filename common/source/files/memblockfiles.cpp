// Memblocks to and from files: a raw copy of the bytes, with no header.
#include "files/cfile.h"
#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// Loads a whole file into a new memblock and writes a whole memblock out to a file. Both
// directions find the memblock through memblockRegistry and move the bytes through a local cFile.
// A null path is replaced by an empty text in the reports, since "%s" must not be given null.
const char* Shown(const char* path) { return path ? path : ""; }

}  // namespace

uint32_t CreateMemblockFromFile(const char* path) {
  const uint32_t id = memblockRegistry.GetFreeID(cIdRegistry<cMemblock>::kMaxID);
  if (!id) {
    Error("Failed to create memblock from file - No free IDs found");
    return 0;
  }
  CreateMemblockFromFile(id, path);
  return id;
}

void CreateMemblockFromFile(uint32_t id, const char* path) {
  if (memblockRegistry.GetItem(id)) {
    ReportMemblockError("Failed to create memblock %d from file %s, memblock already exists", int(id), Shown(path));
    return;
  }
  cFile file;
  if (!file.OpenToRead(path)) {
    ReportMemblockError("Failed to create memblock %d from file %s, file does not exist", int(id), Shown(path));
    return;
  }
  // One size serves both the allocation and the read, so the read cannot run past the memblock's
  // bytes.
  const uint32_t size = file.GetSize();
  // A failed allocation has already been reported by AddMemblock.
  if (cMemblock* memblock = AddMemblock(id, size))
    file.ReadData(reinterpret_cast<char*>(memblock->GetData()), size);
}

void CreateFileFromMemblock(const char* path, uint32_t id) {
  // Looked up before the file is opened for writing, so an unknown ID leaves any file at the path
  // untouched.
  const cMemblock* memblock = memblockRegistry.GetItem(id);
  if (!memblock) {
    ReportMemblockError("Failed to create file %s from memblock %d, memblock does not exist", Shown(path), int(id));
    return;
  }
  cFile file;
  if (!file.OpenToWrite(path)) {
    ReportMemblockError("Failed to create file %s from memblock %d, could not open file for writing", Shown(path),
                        int(id));
    return;
  }
  file.WriteData(reinterpret_cast<const char*>(memblock->GetData()), memblock->GetSize());
}

}  // namespace zyr
