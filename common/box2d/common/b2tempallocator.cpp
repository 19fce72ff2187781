#include "common/b2tempallocator.h"

#include <cstdint>
#include <thread>

#include "box2d/b2_math.h"

b2TempAllocator::b2TempAllocator() : m_chunks(NewChunk(b2_tempChunkSize, nullptr)) {}

b2TempAllocator::~b2TempAllocator() {
  while (m_chunks) {
    Chunk* next = m_chunks->next;
    b2Free(m_chunks);
    m_chunks = next;
  }
}

// The chunk record and its memory are one block; the memory starts aligned after the record.
b2TempAllocator::Chunk* b2TempAllocator::NewChunk(int32 capacity, Chunk* next) {
  constexpr int32 header = (sizeof(Chunk) + b2_tempAlignment - 1) & ~(b2_tempAlignment - 1);
  auto* chunk = static_cast<Chunk*>(b2Alloc(header + capacity));
  chunk->memory = reinterpret_cast<char*>(chunk) + header;
  chunk->used = 0;
  chunk->capacity = capacity;
  chunk->next = next;
  return chunk;
}

void* b2TempAllocator::Allocate(int32 size) {
  size = (size + b2_tempAlignment - 1) & ~(b2_tempAlignment - 1);
  Lock();
  if (m_chunks->used + size > m_chunks->capacity)
    m_chunks = NewChunk(b2Max(size, b2_tempChunkSize), m_chunks);
  void* p = m_chunks->memory + m_chunks->used;
  m_chunks->used += size;
  Unlock();
  return p;
}

void b2TempAllocator::StartCacheLine() {
  Lock();
  const auto next = reinterpret_cast<uintptr_t>(m_chunks->memory + m_chunks->used);
  const int32 padding = int32(-next & (b2_cacheLineSize - 1));
  m_chunks->used = b2Min(m_chunks->used + padding, m_chunks->capacity);
  Unlock();
}

// Spins while the holder is likely running; after 4,000 looks it gives the processor away between
// tries, so a holder that was preempted gets to finish.
void b2TempAllocator::Lock() {
  int32 looks = 0;
  while (m_locked.exchange(true, std::memory_order_acquire)) {
    while (m_locked.load(std::memory_order_relaxed)) {
      if (++looks > 4000) std::this_thread::yield();
    }
  }
}

void b2TempAllocator::Reset() {
  while (m_chunks->next) {
    Chunk* next = m_chunks->next;
    b2Free(m_chunks);
    m_chunks = next;
  }
  m_chunks->used = 0;
}
