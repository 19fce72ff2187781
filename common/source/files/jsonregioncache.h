// Large regions that JSON trees gave back, kept for the next parse's arena. A kept region is reset:
// the system takes its pages only when it runs short of memory, and until then a parse that takes
// the region again writes pages still mapped, without the faults and the zeroing of fresh ones.
// The regions kept are bounded in bytes; beyond the bound a region goes back to the system.
// Any thread may keep and take regions.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace zyr {

class JSONRegionCache {
 public:
  explicit constexpr JSONRegionCache(size_t mostBytes) : m_iMostBytes(mostBytes) {}
  JSONRegionCache(const JSONRegionCache&) = delete;
  JSONRegionCache& operator=(const JSONRegionCache&) = delete;

  // A kept region of exactly this size, or null.
  void* Take(size_t bytes);
  // Keeps a region of the Windows layer's VirtualAlloc; false, keeping nothing, when it would
  // pass the bound or cannot be reset. The caller then releases it.
  bool Keep(void* region, size_t bytes);

 private:
  struct Region {
    void* address;
    size_t bytes;
  };

  std::mutex m_mutex;
  std::array<Region, 64> m_regions{};
  size_t m_iNumRegions = 0;
  size_t m_iBytes = 0;
  const size_t m_iMostBytes;
};

}  // namespace zyr
