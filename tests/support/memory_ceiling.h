// Work run in a child process whose address space may grow only so far: a loader that asks for
// more than the ceiling sees its allocations fail there instead of swapping the machine.
#pragma once

#include <cstddef>
#include <functional>

namespace zyrtest {

// AddressSanitizer reserves terabytes of address space, so an address-space ceiling cannot work
// under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryCeilingWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMemoryCeilingWorks = false;
#else
inline constexpr bool kMemoryCeilingWorks = true;
#endif
#else
inline constexpr bool kMemoryCeilingWorks = true;
#endif

// Runs work in a forked child allowed `bytes` of address space beyond what the process holds
// now. True when the child ran it to the end and it answered true; a crash, an uncaught
// exception or a false answer give false.
bool RunsWithin(size_t bytes, const std::function<bool()>& work);

// The peak of the process's resident memory starts again from what it holds now; the growth is
// how far the peak has risen above that since.
void ResetPeakMemory();
size_t PeakMemoryGrowth();

}  // namespace zyrtest
