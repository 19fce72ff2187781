// Asks for the cache lines of memory that will be read soon, so that a walk over scattered items
// does not wait for each in turn. Changes nothing but timing. Always inlined: a function that
// only prefetches counts as free of effects to the compiler, which may drop its calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr {

inline constexpr uintptr_t kCacheLineBytes = 64;

// Every cache line that holds part of the bytes at .. at + bytes - 1.
[[gnu::always_inline]] inline void PrefetchBytes(const void* at, size_t bytes) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(at) & ~(kCacheLineBytes - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(at) + bytes - 1) & ~(kCacheLineBytes - 1);
  for (uintptr_t line = first; line <= last; line += kCacheLineBytes)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace zyr
