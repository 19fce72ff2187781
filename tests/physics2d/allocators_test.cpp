// The 2D world's allocators and the islands' static-body table:
// - the temporary allocator's chunks: exact chunks for big requests, Reset keeps the first;
// - its requests are rounded to 16 bytes, so arrays stay aligned; a cache line can be started;
// - the stack allocator falls back to the heap beyond its buffer and frees back to it;
// - the bisection lookup finds every entry and gives -1 for an absent body or an empty table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "box2d/box2d.h"
#include "common/b2stackallocator.h"
#include "common/b2tempallocator.h"
#include "dynamics/b2staticbodytable.h"

namespace {

std::vector<int32> ChunkCapacities(const b2TempAllocator& allocator) {
  std::vector<int32> capacities;
  for (const auto* c = allocator.GetChunks(); c; c = c->next) capacities.push_back(c->capacity);
  return capacities;
}

TEST(TempAllocator, LargeRequestGetsExactChunkAndResetKeepsTheFirst) {
  b2TempAllocator allocator;
  EXPECT_EQ(ChunkCapacities(allocator), std::vector<int32>{1000000});
  allocator.Allocate(100);
  void* big = allocator.Allocate(2000000);
  EXPECT_EQ(ChunkCapacities(allocator), (std::vector<int32>{2000000, 1000000}));
  EXPECT_EQ(allocator.GetChunks()->memory, big);
  // A request that no longer fits the newest chunk opens a standard one.
  allocator.Allocate(16);
  EXPECT_EQ(ChunkCapacities(allocator), (std::vector<int32>{1000000, 2000000, 1000000}));

  allocator.Reset();
  EXPECT_EQ(ChunkCapacities(allocator), std::vector<int32>{1000000});
  EXPECT_EQ(allocator.GetChunks()->used, 0);
}

TEST(TempAllocator, RequestsAreRoundedToSixteenBytes) {
  b2TempAllocator allocator;
  auto* a = static_cast<char*>(allocator.Allocate(12));
  auto* b = static_cast<char*>(allocator.Allocate(8));
  auto* c = static_cast<char*>(allocator.Allocate(1));
  EXPECT_EQ(b - a, 16);
  EXPECT_EQ(c - b, 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  allocator.StartCacheLine();
  allocator.StartCacheLine();  // at the start of a line already: nothing more skipped
  auto* d = static_cast<char*>(allocator.Allocate(4));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 64, 0u);
  EXPECT_GT(d, c);
  EXPECT_LE(d - c, 64);
}

TEST(StackAllocator, RequestBeyondTheBufferComesFromTheHeap) {
  b2StackAllocator allocator;
  auto* inBuffer = static_cast<char*>(allocator.Allocate(100000));
  auto* onHeap = static_cast<char*>(allocator.Allocate(4000));
  auto* next = static_cast<char*>(allocator.Allocate(100));
  // The heap block lies outside the buffer; the buffer goes on after the first block.
  EXPECT_TRUE(onHeap < inBuffer || onHeap >= inBuffer + b2_stackSize);
  EXPECT_EQ(next, inBuffer + 100000);
  EXPECT_EQ(allocator.GetMaxAllocation(), 104100);
  allocator.Free(next);
  allocator.Free(onHeap);
  allocator.Free(inBuffer);
  // Everything went back: the buffer serves from its start again.
  EXPECT_EQ(allocator.Allocate(10), inBuffer);
  allocator.Free(inBuffer);
}

TEST(StaticBodyTable, BisectionFindsEveryEntryAndNothingElse) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  std::vector<b2StaticBodyEntry> table;
  for (int i = 0; i < 7; ++i) table.push_back({world.CreateBody(&def), 10 + i});
  std::sort(table.begin(), table.end(), [](const b2StaticBodyEntry& a, const b2StaticBodyEntry& b) {
    return reinterpret_cast<uintptr_t>(a.body) < reinterpret_cast<uintptr_t>(b.body);
  });
  for (int32 count = 1; count <= 7; ++count) {
    for (int32 i = 0; i < count; ++i) {
      EXPECT_EQ(b2FindStaticBody(table.data(), count, table[i].body), table[i].index) << count << " " << i;
    }
  }
  const b2Body* absent = world.CreateBody(&def);
  EXPECT_EQ(b2FindStaticBody(table.data(), 7, absent), -1);
  EXPECT_EQ(b2FindStaticBody(table.data(), 0, table[0].body), -1);
  EXPECT_EQ(b2FindStaticBody(nullptr, 0, absent), -1);
}

}  // namespace
