// LIFO allocator over a fixed buffer, for the island search of one step; requests that do not fit
// come from the heap. Main thread only.
#pragma once

#include "common/b2allocator.h"

inline constexpr int32 b2_stackSize = 100 * 1024;
inline constexpr int32 b2_maxStackEntries = 32;

struct b2StackEntry {
  char* data;
  int32 size;
  bool usedMalloc;
};

class b2StackAllocator : public b2Allocator {
 public:
  b2StackAllocator() = default;
  ~b2StackAllocator() override;

  void* Allocate(int32 size) override;
  // p must be the newest allocation.
  void Free(void* p) override;

  int32 GetMaxAllocation() const { return m_maxAllocation; }

 private:
  char m_data[b2_stackSize];
  int32 m_index = 0;
  int32 m_allocation = 0;
  int32 m_maxAllocation = 0;
  b2StackEntry m_entries[b2_maxStackEntries];
  int32 m_entryCount = 0;
};
