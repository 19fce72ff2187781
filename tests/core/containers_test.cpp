// Shared containers and sort: cArray growth and insertion, cSparseArray slots and highest used index, and
// SortByKey as a stable ascending sort of 16-byte records.
#include "core/carray.h"
#include "core/csparsearray.h"
#include "core/sortbykey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

using zyr::cArray;
using zyr::cSparseArray;
using zyr::SortRecord;

// A full array grows to one and a half times its capacity, rounded down, and to at least 2. From 0
// that gives 2, 3, 4, 6, 9, 13, 19; a start of 1 would stay at 1 without the lower limit.
TEST(Array, GrowsByHalfFromTwo) {
  struct Case {
    uint32_t initialCapacity;
    std::vector<uint32_t> capacityAfterEachAdd;
  };
  const Case cases[] = {
      {0, {2, 2, 3, 4, 6, 6, 9, 9, 9, 13, 13, 13, 13, 19}},
      {1, {1, 2, 3, 4, 6}},
      {5, {5, 5, 5, 5, 5, 7}},
  };
  for (const Case& c : cases) {
    cArray<int> array(c.initialCapacity);
    // Sized once up front, so the addresses handed to the array stay valid through the loop.
    std::vector<int> objects(c.capacityAfterEachAdd.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      array.Add(&objects[i]);
      EXPECT_EQ(array.GetCapacity(), c.capacityAfterEachAdd[i]) << "from " << c.initialCapacity;
    }
    ASSERT_EQ(array.GetCount(), objects.size());
    for (uint32_t i = 0; i < objects.size(); ++i) EXPECT_EQ(array.GetItem(i), &objects[i]);
    // The index equal to the count reads as null, even where spare capacity exists.
    EXPECT_EQ(array.GetItem(array.GetCount()), nullptr);
  }
}

TEST(Array, InsertAtMovesLaterItemsUpAndIgnoresSlotsPastTheCount) {
  int a = 0, b = 0, c = 0, d = 0;
  cArray<int> array(1);
  // Steps: [b], [a b], [a b d], [a b c d]. An index equal to the count appends, as with d at 2,
  // while 5 is past the count of 4 and changes nothing.
  array.InsertAt(0, &b);
  array.InsertAt(0, &a);  // grows while moving
  array.InsertAt(2, &d);
  array.InsertAt(2, &c);
  array.InsertAt(5, &a);
  ASSERT_EQ(array.GetCount(), 4u);
  const int* expected[] = {&a, &b, &c, &d};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(array.GetItem(i), expected[i]) << i;
}

// The capacity becomes index + 1, here 4, and not a step of half as in cArray. Slots passed over
// on the way must read as null.
TEST(SparseArray, SettingASlotGrowsExactlyToIt) {
  cSparseArray<int> slots(1);
  int object = 0;
  slots.SetItem(3, &object);
  EXPECT_EQ(slots.GetCapacity(), 4u);
  EXPECT_EQ(slots.GetHighestUsed(), 3);
  EXPECT_EQ(slots.GetItem(3), &object);
  EXPECT_EQ(slots.GetItem(1), nullptr);
  EXPECT_EQ(slots.GetItem(2), nullptr);
  EXPECT_EQ(slots.GetItem(4), nullptr) << "beyond the capacity reads as empty";
  slots.SetItem(1, &object);
  EXPECT_EQ(slots.GetHighestUsed(), 3) << "a lower slot leaves the highest";
}

// Clearing the highest slot searches downwards for the next used one: with 0 and 3 set, clearing 3
// passes 2 and 1 and stops at 0. With nothing left the result is -1. Clearing a lower or empty
// slot leaves the highest as it was.
TEST(SparseArray, ClearingMovesTheHighestUsedDownPastEmptySlots) {
  struct Case {
    std::initializer_list<uint32_t> set;
    uint32_t cleared;
    int32_t highest;
  };
  const Case cases[] = {
      {{0, 3}, 3, 0}, {{3}, 3, -1}, {{0, 1, 3}, 1, 3}, {{3}, 7, 3}, {{3}, 0, 3}, {{}, 0, -1},
  };
  for (const Case& c : cases) {
    cSparseArray<int> slots(1);
    int object = 0;
    for (uint32_t index : c.set) slots.SetItem(index, &object);
    // Read before clearing, because the case that clears slot 7 of a table with 4 slots must not
    // grow it.
    const uint32_t capacity = slots.GetCapacity();
    slots.SetItem(c.cleared, nullptr);
    EXPECT_EQ(slots.GetHighestUsed(), c.highest) << "cleared " << c.cleared;
    EXPECT_EQ(slots.GetItem(c.cleared), nullptr);
    EXPECT_EQ(slots.GetCapacity(), capacity) << "clearing never grows";
  }
}

TEST(SparseArray, ResizeOnlyGrowsAndKeepsSlots) {
  cSparseArray<int> slots(2);
  int object = 0;
  slots.SetItem(1, &object);
  // A request below the present capacity is ignored, so slot 1 is not cut off.
  slots.Resize(1);
  EXPECT_EQ(slots.GetCapacity(), 2u);
  slots.Resize(6);
  EXPECT_EQ(slots.GetCapacity(), 6u);
  EXPECT_EQ(slots.GetItem(1), &object);
  EXPECT_EQ(slots.GetItem(5), nullptr);
}

TEST(SparseArray, SlotsBeyondTheSignedRangeAreIgnored) {
  // Slot 0xFFFFFFFF would resize to 0 slots and then be written out of bounds.
  cSparseArray<int> slots(1);
  int object = 0;
  // The first index wraps to 0 when 1 is added for the new size. The second is the smallest that
  // no longer fits the signed highest-used index.
  for (uint32_t index : {0xFFFFFFFFu, 0x80000000u}) {
    slots.SetItem(index, &object);
    EXPECT_EQ(slots.GetCapacity(), 1u) << index;
    EXPECT_EQ(slots.GetHighestUsed(), -1) << index;
    EXPECT_EQ(slots.GetItem(index), nullptr) << index;
  }
}

// Pairs each key with its 1-based input position, stored in the item pointer. The pointer is a
// label and must never be followed; it lets the tests see where a record came from after sorting.
std::vector<SortRecord> Records(const std::vector<uint32_t>& keys) {
  std::vector<SortRecord> records;
  for (size_t i = 0; i < keys.size(); ++i)
    records.push_back({keys[i], reinterpret_cast<void*>(i + 1)});
  return records;
}

// Compares items as well as keys, since equal keys in the wrong order would show only in the
// items. Different lengths end this function before the loop can index past the shorter list.
void ExpectSameOrder(const std::vector<SortRecord>& actual, const std::vector<SortRecord>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].key, expected[i].key) << "at " << i;
    EXPECT_EQ(actual[i].item, expected[i].item) << "at " << i;
  }
}

// A null array or a count of 0 returns 0, whereas the sorts below return 1, even for a single
// record.
TEST(SortByKey, NothingToSortGivesZero) {
  SortRecord record{1, nullptr};
  EXPECT_EQ(zyr::SortByKey(nullptr, 5), 0);
  EXPECT_EQ(zyr::SortByKey(&record, 0), 0);
}

TEST(SortByKey, MatchesStableSortOnRandomKeys) {
  struct Case {
    uint32_t count;
    uint32_t keyRange;  // 0: any 32-bit key
    uint32_t keyShift;
  };
  const Case cases[] = {
      {1, 0, 0},        {2, 0, 0},      {1000, 0, 0},
      {5000, 4, 0},                     // many equal keys
      {5000, 300, 0},   {3000, 0xFFFF, 8},
      {3000, 256, 24},                  // only the highest byte differs
  };
  for (const Case& c : cases) {
    // Seeded from the case itself, so a failure comes back with the same keys on the next run.
    std::mt19937 random(c.count + c.keyRange);
    std::vector<uint32_t> keys(c.count);
    // The shift chooses which bytes vary: 0xFFFF with shift 8 leaves the lowest and highest byte
    // zero, and 256 with shift 24 fills the highest alone. A range of 300 just spills into the
    // second byte.
    for (uint32_t& key : keys)
      key = uint32_t((c.keyRange ? random() % c.keyRange : random()) << c.keyShift);
    std::vector<SortRecord> sorted = Records(keys), expected = Records(keys);
    // The model compares keys only, so records with equal keys keep their input order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const SortRecord& a, const SortRecord& b) { return a.key < b.key; });
    EXPECT_EQ(zyr::SortByKey(sorted.data(), c.count), 1);
    SCOPED_TRACE(testing::Message() << c.count << " records, range " << c.keyRange);
    ExpectSameOrder(sorted, expected);
  }
}

// Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would come before 0. The first case
// expects 0 and 1 (positions 2 and 5), then 0x80000000 (3), then the two equal keys in input order
// (1, 4).
TEST(SortByKey, SortsUnsignedWithEqualKeysInInputOrder) {
  struct Case {
    std::vector<uint32_t> keys;
    std::vector<size_t> order;  // input positions, 1-based, in sorted order
  };
  const Case cases[] = {
      {{0xFFFFFFFF, 0, 0x80000000, 0xFFFFFFFF, 1}, {2, 5, 3, 1, 4}},
      {{7, 7, 7, 7}, {1, 2, 3, 4}},
      {{1, 2, 2, 0xFFFFFFFF}, {1, 2, 3, 4}},  // already ascending
      {{1, 2, 3, 0}, {4, 1, 2, 3}},           // in order but for the last key
      // Depths -5, 10, 0 mapped by adding 0x80000000.
      {{0x80000000u - 5, 0x80000000u + 10, 0x80000000u}, {1, 3, 2}},
  };
  for (const Case& c : cases) {
    std::vector<SortRecord> records = Records(c.keys);
    EXPECT_EQ(zyr::SortByKey(records.data(), uint32_t(records.size())), 1);
    std::vector<size_t> order;
    for (const SortRecord& record : records) order.push_back(reinterpret_cast<size_t>(record.item));
    EXPECT_EQ(order, c.order);
  }
}

}  // namespace
