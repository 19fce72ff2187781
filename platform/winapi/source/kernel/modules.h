// The layer's pseudo-modules.
#pragma once

#include <winapi/winapi_kernel.h>

namespace winapi {

// The name a module was loaded by ("wininet.dll"), or null.
const char* ModuleName(HMODULE module);

}  // namespace winapi
