// Thread-safe bump allocator for everything an island needs during one step. Nothing is freed
// singly; Reset empties it once no worker is solving.
#pragma once

#include <atomic>

#include "common/b2allocator.h"

inline constexpr int32 b2_tempChunkSize = 1000000;
// Every request is rounded up to this, so pointer and float arrays stay aligned.
inline constexpr int32 b2_tempAlignment = 16;
inline constexpr int32 b2_cacheLineSize = 64;

class b2TempAllocator : public b2Allocator {
 public:
  b2TempAllocator();
  ~b2TempAllocator() override;
  b2TempAllocator(const b2TempAllocator&) = delete;
  b2TempAllocator& operator=(const b2TempAllocator&) = delete;

  void* Allocate(int32 size) override;
  // The next allocation starts on a cache line of its own, so that what one thread writes there
  // shares no line with what another writes in the memory before it.
  void StartCacheLine();
  void Free(void*) override {}
  // Frees every chunk but the oldest and empties that one. Only while no worker runs.
  void Reset();

  struct Chunk {
    char* memory;
    int32 used;
    int32 capacity;
    Chunk* next;
  };
  // Newest first.
  const Chunk* GetChunks() const { return m_chunks; }

 private:
  static Chunk* NewChunk(int32 capacity, Chunk* next);
  void Lock();
  void Unlock() { m_locked.store(false, std::memory_order_release); }

  // Held for a few instructions (a bump, now and then a new chunk), so a spinning lock: taking it
  // uncontended is one atomic exchange, where a blocking lock costs two calls into the platform.
  std::atomic<bool> m_locked = false;
  Chunk* m_chunks;
};
