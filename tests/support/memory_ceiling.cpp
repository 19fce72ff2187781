#include "support/memory_ceiling.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

namespace zyrtest {
namespace {

// The process's address space in bytes, from /proc.
size_t AddressSpaceNow() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    size_t kilobytes = 0;
    if (std::sscanf(line.c_str(), "VmSize: %zu kB", &kilobytes) == 1) return kilobytes * 1024;
  }
  return 0;
}

}  // namespace

bool RunsWithin(size_t bytes, const std::function<bool()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const rlim_t ceiling = AddressSpaceNow() + bytes;
    const rlimit limit{ceiling, ceiling};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    const bool ok = work();
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  pid_t waited;
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zyrtest
