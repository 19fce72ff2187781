// kernel32: time, sleeping, events, waits, critical sections, debug output, exit.
#pragma once

#include "winapi_types.h"

namespace winapi {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// 10 MHz, from CLOCK_MONOTONIC.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);

HANDLE CreateEventA(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Events and thread handles; a thread handle is signalled once its thread has ended.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();

inline constexpr DWORD STILL_ACTIVE = 259;

// Recursive lock; the spin count is how often a contended Enter retries before it blocks.
struct CRITICAL_SECTION {
  void* lock;
  DWORD spinCount;
};
BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount);
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// To stderr, or to the test hook.
void OutputDebugStringA(LPCSTR text);

// The engine's one exit point: flushes, then ends the process (or calls the test hook).
[[noreturn]] void ExitProcess(UINT exitCode);

}  // namespace winapi
