// The JSON trees' cache of large regions: what it keeps and gives back, and its bound.
#include <gtest/gtest.h>

#include <winapi/winapi_kernel.h>

#include <cstring>

#include "files/jsonregioncache.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

char* NewRegion(size_t bytes) {
  return static_cast<char*>(winapi::VirtualAlloc(nullptr, bytes, winapi::MEM_COMMIT | winapi::MEM_RESERVE,
                                                 winapi::PAGE_READWRITE));
}

TEST(JsonRegionCache, GivesAKeptRegionBackForItsSizeOnly) {
  zyr::JSONRegionCache cache(16 * kMiB);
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
  zyr::JSONRegionCache cache(6 * kMiB);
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

}  // namespace
