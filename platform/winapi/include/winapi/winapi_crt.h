// C runtime: thread start.
#pragma once

#include <cstdint>

#include "winapi_types.h"

namespace winapi {

using ThreadStartRoutine = unsigned (*)(void* argument);

// Starts a thread; returns its handle as an integer (0 on failure). The handle is waitable
// and must be closed with CloseHandle; closing it never stops the thread.
uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start, void* argument,
                         unsigned flags, unsigned* threadId);

}  // namespace winapi
