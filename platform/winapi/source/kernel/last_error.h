// Setting the per-thread error code from errno.
#pragma once

#include <string>

#include <winapi/winapi_kernel.h>

namespace winapi {

// The error code for errno `error` met on `path`: ENOENT is 3 when the path's parent folder is
// missing, else 2.
DWORD ErrorFromErrno(int error, const std::string& path);
// Sets the error from errno and returns FALSE, for the calls that fail with it.
BOOL FailWithErrno(const std::string& path);
BOOL FailWith(DWORD error);

}  // namespace winapi
