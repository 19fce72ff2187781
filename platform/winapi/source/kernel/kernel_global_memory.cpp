#include <new>

#include "kernel/global_memory.h"
#include "kernel/last_error.h"

namespace winapi {

// Blocks are always zero-filled, which GMEM_ZEROINIT asks for and does no harm otherwise.
HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  try {
    auto* memory = new GlobalRecord;
    memory->bytes.resize(bytes);
    return memory;
  } catch (const std::bad_alloc&) {
    FailWith(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

void* GlobalLock(HGLOBAL memory) {
  if (!memory || memory->bytes.empty()) return nullptr;
  ++memory->locks;
  return memory->bytes.data();
}

// FALSE once the block is no longer locked, with error 0, as on Windows.
BOOL GlobalUnlock(HGLOBAL memory) {
  if (!memory) return FailWith(ERROR_INVALID_HANDLE);
  if (memory->locks > 0) --memory->locks;
  if (memory->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  delete memory;
  return nullptr;
}

}  // namespace winapi
