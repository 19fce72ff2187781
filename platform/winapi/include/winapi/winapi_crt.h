// C runtime: thread start, files opened by wide-character path.
#pragma once

#include <cstdint>
#include <cstdio>

#include "winapi_types.h"

namespace winapi {

using ThreadStartRoutine = unsigned (*)(void* argument);

// Starts a thread; returns its handle as an integer (0 on failure). The handle is waitable
// and must be closed with CloseHandle; closing it never stops the thread.
uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start, void* argument,
                         unsigned flags, unsigned* threadId);

// Opens a file by its path in WCHAR; mode texts like "rb", "wb", "ab". The stream is closed
// on exec. A folder does not open (EACCES), as on Windows.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);

}  // namespace winapi
