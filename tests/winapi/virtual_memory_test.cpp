// Virtual memory: large-page regions, the calls' checks, reset, release.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <winapi/winapi.h>

using namespace winapi;

// Takes regions through allocation, use, reset and release, and checks what is refused at each
// stage. A refused allocation or reset returns null and a refused release returns false, with
// ERROR_INVALID_PARAMETER as the last error. Each successful allocation is released in its own
// test. The two flags are combined here because either one alone is refused.
constexpr DWORD kCommitReserve = MEM_COMMIT | MEM_RESERVE;

TEST(VirtualMemory, LargePageRegionIsAlignedWritableAndZeroed) {
  const SIZE_T pageBytes = GetLargePageMinimum();
  ASSERT_EQ(pageBytes, SIZE_T(2 * 1024 * 1024));
  auto* region = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 2 * pageBytes, kCommitReserve | MEM_LARGE_PAGES, PAGE_READWRITE));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(region) % pageBytes, 0u);
  EXPECT_EQ(region[0], 0);
  // The last byte of two pages, at offset 4194303, shows that the zeroing covers the whole region.
  EXPECT_EQ(region[2 * pageBytes - 1], 0);
  std::memset(region, 0xA5, 2 * pageBytes);
  EXPECT_EQ(region[2 * pageBytes - 1], 0xA5);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(VirtualMemory, RefusesWhatTheLayerDoesNotDo) {
  const SIZE_T pageBytes = GetLargePageMinimum();
  // Supplies a non-null address that VirtualAlloc never returned.
  char somewhere = 0;
  struct Case {
    const char* what;
    LPVOID address;
    SIZE_T size;
    DWORD type;
    DWORD protect;
  } cases[] = {
      {"large pages, not a whole number of them", nullptr, pageBytes + 4096, kCommitReserve | MEM_LARGE_PAGES,
       PAGE_READWRITE},
      {"large pages, size 0", nullptr, 0, kCommitReserve | MEM_LARGE_PAGES, PAGE_READWRITE},
      {"reserve alone", nullptr, pageBytes, MEM_RESERVE, PAGE_READWRITE},
      {"commit alone", nullptr, pageBytes, MEM_COMMIT, PAGE_READWRITE},
      {"release as a type", nullptr, pageBytes, kCommitReserve | MEM_RELEASE, PAGE_READWRITE},
      {"read-only", nullptr, pageBytes, kCommitReserve, 0x02},
      {"a chosen address", &somewhere, pageBytes, kCommitReserve, PAGE_READWRITE},
      {"reset of no region", &somewhere, pageBytes, MEM_RESET, PAGE_READWRITE},
      {"reset without an address", nullptr, pageBytes, MEM_RESET, PAGE_READWRITE},
  };
  for (const Case& c : cases) {
    // All rows expect the same code, so it must be cleared for each row to prove that its own call
    // set it.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(VirtualAlloc(c.address, c.size, c.type, c.protect), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
  }
}

// A reset region stays the caller's: written again, it holds what was written.
TEST(VirtualMemory, ResetRegionStaysWritableUpToItsSize) {
  const SIZE_T pageBytes = GetLargePageMinimum();
  auto* region = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 2 * pageBytes, kCommitReserve | MEM_LARGE_PAGES, PAGE_READWRITE));
  ASSERT_NE(region, nullptr);
  std::memset(region, 0xA5, 2 * pageBytes);
  // One byte past the region, 4194305 of 4194304, is refused.
  EXPECT_EQ(VirtualAlloc(region, 2 * pageBytes + 1, MEM_RESET, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Reset takes a size that is not a whole number of pages, here 2097153 bytes, though a
  // large-page allocation would not.
  EXPECT_EQ(VirtualAlloc(region, pageBytes + 1, MEM_RESET, PAGE_READWRITE), region);
  EXPECT_EQ(VirtualAlloc(region, 2 * pageBytes, MEM_RESET, PAGE_READWRITE), region);
  // Fresh values are written before reading, because the old contents cannot be relied on after a
  // reset.
  std::memset(region, 0x5A, 2 * pageBytes);
  EXPECT_EQ(region[0], 0x5A);
  EXPECT_EQ(region[2 * pageBytes - 1], 0x5A);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  // Once released, the address no longer names a region. It is only passed as a value here, not
  // read through.
  EXPECT_EQ(VirtualAlloc(region, pageBytes, MEM_RESET, PAGE_READWRITE), nullptr);
}

TEST(VirtualMemory, ReleaseFreesTheWholeRegionOnce) {
  // Not a multiple of 4096, so the write to byte 9999 checks that the last, partly used page is
  // there.
  void* region = VirtualAlloc(nullptr, 10000, kCommitReserve, PAGE_READWRITE);
  ASSERT_NE(region, nullptr);
  static_cast<char*>(region)[9999] = 1;
  // Only the whole region, by its address, with size 0.
  EXPECT_FALSE(VirtualFree(region, 10000, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(VirtualFree(region, 0, 0x4000));  // MEM_DECOMMIT
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // An address inside the region does not stand for it; only its start does.
  EXPECT_FALSE(VirtualFree(static_cast<char*>(region) + 4096, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Success here shows that the three refused calls left the region in place.
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  // The refusals above left the very code expected below, so it is cleared first.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(VirtualFree(region, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
