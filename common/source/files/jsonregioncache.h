// Large regions that JSON trees gave back, kept for the next parse's arena, so that parsing large
// documents one after another does not fault and zero the same amount of fresh memory each time.
// The regions kept are bounded in bytes; beyond the bound a region goes back to the system.
// The most recently kept regions stay as they are, up to a smaller bound, like free heap memory
// that the C library keeps; older ones are reset: the system takes their pages only when it runs
// short of memory, and until then a parse that takes such a region writes pages still mapped.
// Any thread may keep and take regions.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace zyr {

class JSONRegionCache {
 public:
  constexpr JSONRegionCache(size_t mostBytes, size_t mostUnresetBytes)
      : m_iMostBytes(mostBytes), m_iMostUnresetBytes(mostUnresetBytes) {}
  JSONRegionCache(const JSONRegionCache&) = delete;
  JSONRegionCache& operator=(const JSONRegionCache&) = delete;

  // A kept region of exactly this size, the most recently kept first, or null.
  void* Take(size_t bytes);
  // Keeps a whole region of the Windows layer's VirtualAlloc, bytes being its size; false, keeping
  // nothing, when it would pass the bound. The caller then releases it.
  bool Keep(void* region, size_t bytes);

 private:
  struct Region {
    void* address;
    size_t bytes;
    bool reset;
  };

  void ResetOldestBeyondTheBound();

  std::mutex m_mutex;
  std::array<Region, 64> m_regions{};  // the oldest first
  size_t m_iNumRegions = 0;
  size_t m_iBytes = 0;
  size_t m_iUnresetBytes = 0;
  const size_t m_iMostBytes;
  const size_t m_iMostUnresetBytes;
};

}  // namespace zyr
