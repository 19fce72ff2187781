/*
 * Reads the process's sizes from /proc/self/status, to measure how far resident memory peaks and
 * to cap a forked child's address space. ResetPeakMemory comes before the measured work, as it
 * stores the base that PeakMemoryGrowth subtracts.
 */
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

// A size of /proc/self/status in bytes, such as "VmSize".
size_t StatusBytes(const char* field) {
  const std::string format = std::string(field) + ": %zu kB";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    size_t kilobytes = 0;
    if (std::sscanf(line.c_str(), format.c_str(), &kilobytes) == 1) return kilobytes * 1024;
  }
  return 0;
}

size_t peakStart = 0;

}  // namespace

void ResetPeakMemory() {
  // Writing 5 resets VmHWM; the temporary stream closes with this statement, so the write is done
  // before VmRSS is read.
  std::ofstream("/proc/self/clear_refs") << "5";
  peakStart = StatusBytes("VmRSS");
}

size_t PeakMemoryGrowth() {
  const size_t peak = StatusBytes("VmHWM");
  return peak > peakStart ? peak - peakStart : 0;
}

bool RunsWithin(size_t bytes, const std::function<bool()>& work) {
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const rlim_t ceiling = StatusBytes("VmSize") + bytes;
    const rlimit limit{ceiling, ceiling};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    // Nothing may leave the child but its exit code: not even an allocation failure thrown.
    bool ok = false;
    try {
      ok = work();
    } catch (...) {
    }
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors copied from the parent.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  pid_t waited;
  // A signal can interrupt the wait, which is then repeated.
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zyrtest
