// Memblocks: creating them under issued and chosen IDs, the size limit, deleting them and the
// queries about them.
#include <gtest/gtest.h>

#include <string>

#include "memblock_fixture.h"

namespace {

using zyrtest::Report;

// Memblocks are created under issued and chosen IDs, and the tests check what stops a creation and
// what the queries answer for IDs that hold nothing. A refused creation shows only in its report,
// so the cases pair the text taken with queries on the ID. Issued IDs can be written as 100001 and
// 100002 because the base empties the registry after each test.
class MemblockCreation : public zyrtest::Memblocks {};

TEST_F(MemblockCreation, IssuedIDsStartAboveTheBaseAndMemblocksStartZeroed) {
  const uint32_t first = zyr::CreateMemblock(1000);
  const uint32_t second = zyr::CreateMemblock(0);
  EXPECT_EQ(first, 100001u);
  EXPECT_EQ(second, 100002u);
  EXPECT_EQ(Bytes(first), std::string(1000, '\0'));
  EXPECT_EQ(zyr::GetMemblockSize(second), 0u);
  // Even an empty memblock has a pointer, so null is left to mean that no memblock exists, as
  // after the deletion further down.
  EXPECT_NE(zyr::GetMemblockPtr(second), nullptr);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(MemblockCreation, SizeLimitIsOneHundredMillionBytes) {
  const uint32_t largest = zyr::CreateMemblock(100000000);
  EXPECT_EQ(zyr::GetMemblockSize(largest), 100000000u);
  EXPECT_EQ(zyr::GetMemblockByte(largest, 99999999), 0);
  // This frees the 100 MB but not the ID: 100001 is not issued again, and the first case below
  // expects 100002.
  zyr::DeleteMemblock(largest);
  EXPECT_EQ(TakeReports(), "");

  struct Case {
    uint32_t id;  // 0 for the issued-ID form
    uint32_t size;
    std::string report;
  };
  // The creation reports print ID and size as signed numbers, so 0xFFFFFFFF appears as -1 and
  // 0x80000000 as -2147483648. The report of GetMemblockSize prints its ID unsigned.
  const Case cases[] = {
      {0, 100000001, Report("Failed to create memblock %d with size 100000001, max size is 100,000,000 bytes", 100002)},
      {7, 100000001, "Failed to create memblock 7 with size 100000001, max size is 100,000,000 bytes\n"},
      {7, 0xFFFFFFFF, "Failed to create memblock 7 with size -1, max size is 100,000,000 bytes\n"},
      {0x80000000, 100000001,
       "Failed to create memblock -2147483648 with size 100000001, max size is 100,000,000 bytes\n"},
  };
  for (const Case& c : cases) {
    uint32_t id = c.id;
    if (id)
      zyr::CreateMemblock(id, c.size);
    else
      id = zyr::CreateMemblock(c.size);
    EXPECT_EQ(TakeReports(), c.report) << c.size;
    EXPECT_EQ(zyr::GetMemblockExists(id), 0) << id;  // the issued form still returns the ID it took
  }
}

TEST_F(MemblockCreation, ChosenIDsAreCheckedInOrder) {
  zyr::CreateMemblock(5, 4);
  zyr::SetMemblockInt(5, 0, 1234);
  struct Case {
    uint32_t id;
    uint32_t size;
    const char* report;
  };
  // The size is checked before the ID. ID 0 with 100000001 bytes is reported for its size, and
  // only with 8 bytes for being 0; ID 5 shows the same order against the check for an existing
  // memblock.
  const Case cases[] = {
      {0, 100000001, "Failed to create memblock 0 with size 100000001, max size is 100,000,000 bytes\n"},
      {0, 8, "Failed to create memblock 0, ID must be greater than 0\n"},
      {5, 100000001, "Failed to create memblock 5 with size 100000001, max size is 100,000,000 bytes\n"},
      {5, 8, "Failed to create memblock 5 - ID already exists\n"},
      {4294967295u, 8, ""},
  };
  for (const Case& c : cases) {
    zyr::CreateMemblock(c.id, c.size);
    EXPECT_EQ(TakeReports(), c.report) << c.id << " " << c.size;
  }
  EXPECT_EQ(zyr::GetMemblockExists(0), 0);
  // Neither refused creation under ID 5 may replace the memblock that was there, so its size and
  // its stored value must remain.
  EXPECT_EQ(zyr::GetMemblockSize(5), 4u);
  EXPECT_EQ(zyr::GetMemblockInt(5, 0), 1234);
  EXPECT_EQ(zyr::GetMemblockSize(4294967295u), 8u);
}

TEST_F(MemblockCreation, DeletedAndUnknownMemblocks) {
  const uint32_t id = zyr::CreateMemblock(16);
  EXPECT_EQ(zyr::GetMemblockExists(id), 1);
  zyr::DeleteMemblock(id);
  zyr::DeleteMemblock(id);  // unknown IDs are ignored
  zyr::DeleteMemblock(0);
  EXPECT_EQ(TakeReports(), "");

  EXPECT_EQ(zyr::GetMemblockExists(id), 0);
  // Asking for a missing memblock's pointer is silent, while asking for its size reports.
  EXPECT_EQ(zyr::GetMemblockPtr(id), nullptr);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::GetMemblockSize(id), 0u);
  EXPECT_EQ(TakeReports(), Report("Failed to get memblock size, memblock %u does not exist", id));
  EXPECT_EQ(zyr::GetMemblockSize(4294967295u), 0u);
  EXPECT_EQ(TakeReports(), "Failed to get memblock size, memblock 4294967295 does not exist\n");
}

}  // namespace
