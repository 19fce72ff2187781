// Programs started by the layer. Each is reaped in the background as soon as it ends, so that
// none stays a zombie; a signal goes to it only while it has not been reaped, so it never
// reaches a process that took over the ID.
#pragma once

#include <string>
#include <vector>

#include <winapi/winapi_kernel.h>

namespace winapi {

// Starts arguments[0] (searched on PATH unless it holds a "/") with the arguments, no shell,
// with the default signal handling and only descriptors 0-2 inherited. Returns 0 with the
// process's waitable handle, or the errno of the failed start.
int SpawnProcess(const std::vector<std::string>& arguments, HANDLE& process, DWORD& processId);

// Runs arguments[0], first on PATH, with its standard output captured, and waits for it; its exit
// status, or -1 when it could not run or did not exit.
int RunCaptured(const std::vector<std::string>& arguments, std::string& output);

}  // namespace winapi
