/*
 * Hands out blocks by moving an offset through a fixed buffer, or from the heap when the rest is
 * too small, and records each so that Free can undo the newest.
 */
#include "common/b2stackallocator.h"

#include "box2d/b2_math.h"

b2StackAllocator::~b2StackAllocator() {
  b2Assert(m_index == 0);
  b2Assert(m_entryCount == 0);
}

void* b2StackAllocator::Allocate(int32 size) {
  b2Assert(m_entryCount < b2_maxStackEntries);
  b2StackEntry* entry = m_entries + m_entryCount;
  entry->size = size;
  // At index 102,000 of 102,400, 400 bytes still fit; 500 go to the heap and leave m_index alone.
  if (m_index + size > b2_stackSize) {
    entry->data = static_cast<char*>(b2Alloc(size));
    entry->usedMalloc = true;
  } else {
    entry->data = m_data + m_index;
    entry->usedMalloc = false;
    m_index += size;
  }
  m_allocation += size;
  m_maxAllocation = b2Max(m_maxAllocation, m_allocation);
  ++m_entryCount;
  return entry->data;
}

void b2StackAllocator::Free(void* p) {
  b2Assert(m_entryCount > 0);
  b2StackEntry* entry = m_entries + m_entryCount - 1;
  b2Assert(p == entry->data);
  if (entry->usedMalloc) {
    b2Free(p);
  } else {
    m_index -= entry->size;
  }
  m_allocation -= entry->size;
  --m_entryCount;
}
