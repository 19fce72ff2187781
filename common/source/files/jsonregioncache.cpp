// The kept regions of JSON trees.
#include "files/jsonregioncache.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

void* JSONRegionCache::Take(size_t bytes) {
  std::lock_guard lock(m_mutex);
  for (size_t i = m_iNumRegions; i-- > 0;) {
    if (m_regions[i].bytes != bytes) continue;
    void* region = m_regions[i].address;
    m_regions[i] = m_regions[--m_iNumRegions];
    m_iBytes -= bytes;
    return region;
  }
  return nullptr;
}

bool JSONRegionCache::Keep(void* region, size_t bytes) {
  if (bytes > m_iMostBytes) return false;
  // Reset before it is kept: once kept, another thread may take it and write it.
  if (!winapi::VirtualAlloc(region, bytes, winapi::MEM_RESET, winapi::PAGE_READWRITE)) return false;
  std::lock_guard lock(m_mutex);
  if (m_iNumRegions == m_regions.size() || m_iBytes + bytes > m_iMostBytes) return false;
  m_regions[m_iNumRegions++] = {region, bytes};
  m_iBytes += bytes;
  return true;
}

}  // namespace zyr
