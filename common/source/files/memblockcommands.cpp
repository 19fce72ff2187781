// The memblock commands: creating, deleting and asking about memblocks.
#include <cstdarg>

#include "files/cmemblock.h"
#include "files/memblockcommon.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {

// Creates memblocks in memblockRegistry and finds, measures and deletes them there by ID. The
// CreateMemblock that takes only a size draws a free ID and passes it to the other, which checks
// size, ID and duplicates before AddMemblock allocates and registers. Failure messages are
// formatted here and end in Error.
void ReportMemblockError(const char* format, ...) {
  ZYRString message;
  va_list args;
  va_start(args, format);
  message.FormatV(format, args);
  va_end(args);
  Error(message.GetStr());
}

// Does not look whether the ID is taken, so callers ask the registry first. Registration follows a
// successful allocation, so a failed one leaves no entry behind.
cMemblock* AddMemblock(uint32_t id, uint32_t size) {
  cMemblock* memblock = cMemblock::Make(id, size);
  if (!memblock) {
    ReportMemblockError("Failed to create memblock %d, could not allocate %u bytes", int(id), size);
    return nullptr;
  }
  memblockRegistry.AddItem(memblock, id);
  return memblock;
}

uint32_t CreateMemblock(uint32_t size) {
  // 0 can stand for "none free" because it is not accepted as an ID.
  const uint32_t id = memblockRegistry.GetFreeID(cIdRegistry<cMemblock>::kMaxID);
  if (!id) {
    Error("Failed to create memblock - No free IDs found");
    return 0;
  }
  CreateMemblock(id, size);
  return id;
}

void CreateMemblock(uint32_t id, uint32_t size) {
  if (size > cMemblock::kMaxCreateSize) {
    ReportMemblockError("Failed to create memblock %d with size %d, max size is 100,000,000 bytes", int(id),
                        int(size));
    return;
  }
  if (!id) {
    Error("Failed to create memblock 0, ID must be greater than 0");
    return;
  }
  if (memblockRegistry.GetItem(id)) {
    ReportMemblockError("Failed to create memblock %u - ID already exists", id);
    return;
  }
  AddMemblock(id, size);
}

// The entry leaves the registry before the object is destroyed, so the registry does not keep a
// pointer to a deleted memblock.
void DeleteMemblock(uint32_t id) { delete memblockRegistry.RemoveItem(id); }

void DeleteAllMemblocks() { DeleteAllRegistered(memblockRegistry); }

int GetMemblockExists(uint32_t id) { return memblockRegistry.GetItem(id) ? 1 : 0; }

// An unknown ID gives null without a report, unlike in GetMemblockSize.
uint8_t* GetMemblockPtr(uint32_t id) {
  const cMemblock* memblock = memblockRegistry.GetItem(id);
  return memblock ? memblock->GetData() : nullptr;
}

uint32_t GetMemblockSize(uint32_t id) {
  const cMemblock* memblock = memblockRegistry.GetItem(id);
  if (!memblock) {
    ReportMemblockError("Failed to get memblock size, memblock %u does not exist", id);
    return 0;
  }
  return memblock->GetSize();
}

}  // namespace zyr
