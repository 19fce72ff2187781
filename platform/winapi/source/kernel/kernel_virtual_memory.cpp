/*
 * Hands out private, zero-filled memory from mmap under the Windows allocation calls. VirtualAlloc
 * records each region's rounded size in regionBytes; Reset and VirtualFree look the address up
 * there, so they accept only the exact start of a live region. regionMutex guards that table, not
 * the memory itself.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <unordered_map>

#include <winapi/winapi_kernel.h>

#include "kernel/last_error.h"

namespace winapi {
namespace {

// Must stay a power of two, as the mask in MapAlignedToLargePages relies on it.
constexpr SIZE_T kLargePageBytes = 2 * 1024 * 1024;

// The mapped size of each live region, by its address.
std::mutex regionMutex;
std::unordered_map<void*, SIZE_T> regionBytes;

// Maps a large page more than asked, then unmaps the room around the aligned part.
char* MapAlignedToLargePages(SIZE_T bytes) {
  const SIZE_T slackBytes = bytes + kLargePageBytes;
  void* mapping = mmap(nullptr, slackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(mapping);
  // A mapping that starts 1 MiB past a large page boundary moves up 1 MiB, leaving 1 MiB to unmap
  // on each side.
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kLargePageBytes - 1) &
                                          ~uintptr_t(kLargePageBytes - 1));
  // Skipped when already aligned, since munmap refuses a length of 0. The room behind is never
  // empty.
  if (aligned > start) munmap(start, SIZE_T(aligned - start));
  munmap(aligned + bytes, SIZE_T(start + slackBytes - (aligned + bytes)));
  // Only a hint: if it fails, the region still works with ordinary pages.
  madvise(aligned, bytes, MADV_HUGEPAGE);
  return aligned;
}

SIZE_T PageRoundUp(SIZE_T bytes) {
  const SIZE_T pageBytes = SIZE_T(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 5000 becomes 8192.
  return (bytes + pageBytes - 1) / pageBytes * pageBytes;
}

// The pages are freed lazily: a huge page covered whole stays whole.
LPVOID Reset(LPVOID address, SIZE_T size) {
  {
    std::lock_guard lock(regionMutex);
    const auto region = regionBytes.find(address);
    if (size == 0 || region == regionBytes.end() || size > region->second) {
      FailWith(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  // Rounding up cannot leave the region, whose recorded size is itself whole pages. Until written
  // again, a page may read as its old contents or as zeros.
  if (madvise(address, PageRoundUp(size), MADV_FREE) != 0) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return address;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  // Handled first, because a reset names an existing address, which the check below refuses.
  if (allocationType == MEM_RESET) return Reset(address, size);
  const bool largePages = allocationType & MEM_LARGE_PAGES;
  if (address || size == 0 || (allocationType & ~MEM_LARGE_PAGES) != (MEM_COMMIT | MEM_RESERVE) ||
      protect != PAGE_READWRITE || (largePages && size % kLargePageBytes != 0)) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const SIZE_T bytes = PageRoundUp(size);
  char* region = nullptr;
  if (largePages) {
    region = MapAlignedToLargePages(bytes);
  } else {
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping != MAP_FAILED) region = static_cast<char*>(mapping);
  }
  if (!region) {
    FailWith(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    std::lock_guard lock(regionMutex);
    regionBytes.emplace(region, bytes);
  } catch (const std::bad_alloc&) {
    // A region missing from the table could never be freed, so it is unmapped again.
    munmap(region, bytes);
    FailWith(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return region;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  if (size != 0 || freeType != MEM_RELEASE) return FailWith(ERROR_INVALID_PARAMETER);
  SIZE_T bytes = 0;
  {
    std::lock_guard lock(regionMutex);
    const auto region = regionBytes.find(address);
    if (region == regionBytes.end()) return FailWith(ERROR_INVALID_PARAMETER);
    bytes = region->second;
    // Erased before the unmapping: afterwards another thread could be given the same address, and
    // its emplace would find the old entry and keep the old size.
    regionBytes.erase(region);
  }
  munmap(address, bytes);
  return TRUE;
}

SIZE_T GetLargePageMinimum() { return kLargePageBytes; }

}  // namespace winapi
