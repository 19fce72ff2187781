// The bytes the process holds in live allocations: glibc's count, or the sanitizer's when one
// replaces the allocator. Unlike the resident size, it falls as soon as memory is freed.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZYR_TEST_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZYR_TEST_SANITIZER_HEAP 1
#endif
#endif
#ifdef ZYR_TEST_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace zyrtest {

inline size_t LiveHeapBytes() {
#ifdef ZYR_TEST_SANITIZER_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace zyrtest
