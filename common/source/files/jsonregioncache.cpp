// The kept regions of JSON trees.
#include "files/jsonregioncache.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

void* JSONRegionCache::Take(size_t bytes) {
  std::lock_guard lock(m_mutex);
  for (size_t i = m_iNumRegions; i-- > 0;) {
    if (m_regions[i].bytes != bytes) continue;
    const Region region = m_regions[i];
    for (size_t j = i + 1; j < m_iNumRegions; ++j) m_regions[j - 1] = m_regions[j];
    --m_iNumRegions;
    m_iBytes -= bytes;
    if (!region.reset) m_iUnresetBytes -= bytes;
    return region.address;
  }
  return nullptr;
}

bool JSONRegionCache::Keep(void* region, size_t bytes) {
  std::lock_guard lock(m_mutex);
  if (m_iNumRegions == m_regions.size() || m_iBytes + bytes > m_iMostBytes) return false;
  m_regions[m_iNumRegions++] = {region, bytes, false};
  m_iBytes += bytes;
  m_iUnresetBytes += bytes;
  ResetOldestBeyondTheBound();
  return true;
}

// Under the lock: a region is reset before any thread may take it and write it. The reset of a
// whole region of VirtualAlloc does not fail.
void JSONRegionCache::ResetOldestBeyondTheBound() {
  for (size_t i = 0; m_iUnresetBytes > m_iMostUnresetBytes; ++i) {
    Region& region = m_regions[i];
    if (region.reset) continue;
    winapi::VirtualAlloc(region.address, region.bytes, winapi::MEM_RESET, winapi::PAGE_READWRITE);
    region.reset = true;
    m_iUnresetBytes -= region.bytes;
  }
}

}  // namespace zyr
