// The JSON trees' cache of large regions: what it keeps and gives back, its bound, and which
// regions it resets.
#include <gtest/gtest.h>

#include <winapi/winapi_kernel.h>

#include <cstring>
#include <fstream>
#include <string>

#include "files/jsonregioncache.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

char* NewRegion(size_t bytes) {
  return static_cast<char*>(winapi::VirtualAlloc(nullptr, bytes, winapi::MEM_COMMIT | winapi::MEM_RESERVE,
                                                 winapi::PAGE_READWRITE));
}

// Bytes of this process that the system may take back without writing them anywhere (a few pages
// of a reset region may not count).
size_t LazyFreeBytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string field; rollup >> field;) {
    size_t kiB = 0;
    if (field == "LazyFree:" && rollup >> kiB) return kiB * 1024;
  }
  return 0;
}

TEST(JsonRegionCache, GivesAKeptRegionBackForItsSizeOnly) {
  zyr::JSONRegionCache cache(16 * kMiB, 0);
  char* small = NewRegion(2 * kMiB);
  char* large = NewRegion(4 * kMiB);
  ASSERT_TRUE(small && large);
  std::memset(small, 1, 2 * kMiB);
  EXPECT_TRUE(cache.Keep(small, 2 * kMiB));
  EXPECT_TRUE(cache.Keep(large, 4 * kMiB));
  EXPECT_EQ(cache.Take(6 * kMiB), nullptr);
  EXPECT_EQ(cache.Take(2 * kMiB), small);
  EXPECT_EQ(cache.Take(2 * kMiB), nullptr);
  // The kept region was reset; written again, it holds what was written.
  std::memset(small, 2, 2 * kMiB);
  EXPECT_EQ(small[0], 2);
  EXPECT_EQ(small[2 * kMiB - 1], 2);
  EXPECT_EQ(cache.Take(4 * kMiB), large);
  EXPECT_TRUE(winapi::VirtualFree(small, 0, winapi::MEM_RELEASE));
  EXPECT_TRUE(winapi::VirtualFree(large, 0, winapi::MEM_RELEASE));
}

// A region the cache refuses stays the caller's; a region taken out makes room again.
TEST(JsonRegionCache, KeepsNoMoreThanItsBound) {
  zyr::JSONRegionCache cache(6 * kMiB, 0);
  char* regions[] = {NewRegion(4 * kMiB), NewRegion(4 * kMiB), NewRegion(8 * kMiB)};
  for (char* region : regions) ASSERT_NE(region, nullptr);
  EXPECT_TRUE(cache.Keep(regions[0], 4 * kMiB));
  EXPECT_FALSE(cache.Keep(regions[1], 4 * kMiB));
  EXPECT_FALSE(cache.Keep(regions[2], 8 * kMiB));
  EXPECT_EQ(cache.Take(4 * kMiB), regions[0]);
  EXPECT_TRUE(cache.Keep(regions[1], 4 * kMiB));
  EXPECT_EQ(cache.Take(4 * kMiB), regions[1]);
  for (char* region : regions) EXPECT_TRUE(winapi::VirtualFree(region, 0, winapi::MEM_RELEASE));
}

// The regions kept last stay as they are up to the smaller bound; older ones are reset, and a
// reset region taken again holds what is written to it.
TEST(JsonRegionCache, ResetsTheOldestRegionsBeyondItsUnresetBound) {
  zyr::JSONRegionCache cache(32 * kMiB, 8 * kMiB);
  const size_t sizes[] = {4 * kMiB, 4 * kMiB, 2 * kMiB, 4 * kMiB};
  char* regions[4];
  for (int i = 0; i < 4; ++i) {
    regions[i] = NewRegion(sizes[i]);
    ASSERT_NE(regions[i], nullptr);
    std::memset(regions[i], 1, sizes[i]);
  }
  const size_t lazyFreeBefore = LazyFreeBytes();
  const auto resetMiB = [lazyFreeBefore] { return (LazyFreeBytes() - lazyFreeBefore + kMiB / 2) / kMiB; };
  EXPECT_TRUE(cache.Keep(regions[0], sizes[0]));
  EXPECT_TRUE(cache.Keep(regions[1], sizes[1]));
  EXPECT_EQ(resetMiB(), 0u);
  EXPECT_TRUE(cache.Keep(regions[2], sizes[2]));
  EXPECT_EQ(resetMiB(), 4u);
  EXPECT_TRUE(cache.Keep(regions[3], sizes[3]));
  EXPECT_EQ(resetMiB(), 8u);
  // The most recently kept region of a size comes first.
  EXPECT_EQ(cache.Take(4 * kMiB), regions[3]);
  EXPECT_EQ(cache.Take(4 * kMiB), regions[1]);
  std::memset(regions[1], 2, sizes[1]);
  EXPECT_EQ(regions[1][0], 2);
  EXPECT_EQ(regions[1][sizes[1] - 1], 2);
  EXPECT_EQ(cache.Take(4 * kMiB), regions[0]);
  EXPECT_EQ(cache.Take(2 * kMiB), regions[2]);
  for (char* region : regions) EXPECT_TRUE(winapi::VirtualFree(region, 0, winapi::MEM_RELEASE));
}

}  // namespace
