#include <malloc.h>

#include <winapi/host.h>

namespace winapi {

namespace {

constexpr int kMiB = 1 << 20;

}  // namespace

// A game frees and takes back the same large blocks (the driver's vertex and bin storage) every
// frame: they come from the heap and stay there, and only free memory above 128 MiB goes back.
void host::KeepHeapBetweenFrames() {
  mallopt(M_MMAP_THRESHOLD, 32 * kMiB);  // glibc's largest on 64-bit systems
  mallopt(M_TRIM_THRESHOLD, 128 * kMiB);
}

}  // namespace winapi
