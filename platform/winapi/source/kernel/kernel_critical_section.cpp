/*
 * Builds critical sections on a heap-allocated recursive mutex, so the owning thread may enter
 * again and must leave as often as it entered. A section must be initialized before use, and
 * deleted only when no thread holds it.
 */
#include <mutex>

#include <winapi/winapi_kernel.h>

namespace winapi {
namespace {

std::recursive_mutex* Lock(CRITICAL_SECTION* section) {
  return static_cast<std::recursive_mutex*>(section->lock);
}

}  // namespace

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount) {
  section->lock = new std::recursive_mutex;
  section->spinCount = spinCount;
  return TRUE;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  InitializeCriticalSectionAndSpinCount(section, 0);
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  // A spin count of 0 skips the loop and blocks at once.
  for (DWORD spin = 0; spin < section->spinCount; ++spin)
    if (Lock(section)->try_lock()) return;
  Lock(section)->lock();
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) { return Lock(section)->try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(CRITICAL_SECTION* section) { Lock(section)->unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  delete Lock(section);
  section->lock = nullptr;
}

}  // namespace winapi
