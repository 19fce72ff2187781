// Work in a forked copy of the process, fenced by a memory limit and a deadline. The parent reads
// the pipe while it waits, so a child blocked on a full pipe is never taken for a slow one, and
// it never waits past the deadline: then the child is killed and reaped. The memory limit is
// watched from the parent: a limit set inside the child makes its allocations fail there, and a
// sanitizer's allocator that meets it in small steps hangs reporting it, for want of memory. So
// the child's own limit stands a gigabyte further, for what it allocates without touching, which
// the watch does not see: a single allocation far past the limit fails there at once. (With a
// limit under a gigabyte that stays below a fuzzer's limit on single allocations, 2 GB, past
// which it would save its input as an out-of-memory finding.)
// The child also writes its exit status to a pipe of its own as it leaves: a program that
// ignores SIGCHLD, or reaps every child in its handler, takes the status from the parent, and
// then that byte, or its absence for a child ended by a signal, tells how it ended.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <winapi/host.h>

// A sanitizer's report ends by calling this; a fuzzer sets it to save its input as a crash.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace winapi {

using host::ChildProcessResult;
using host::ChildSend;

namespace {

using ChildClock = std::chrono::steady_clock;
using Ending = ChildProcessResult::Ending;

// The exit status of a child whose allocation failed: one that work's own statuses leave free.
constexpr int kOutOfMemoryStatus = 125;
// How often the parent looks at the child's memory while it waits.
constexpr int kWatchMs = 5;

// Of /proc/<process>/statm, in bytes: the anonymous resident memory (the resident set less its
// shared part, the pages of files), or with `data` the data and stack. 0 when unknown. process is
// "self" or a process ID.
uint64_t StatmBytes(const char* process, bool data = false) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%s/statm", process);
  std::FILE* statm = std::fopen(path, "re");
  unsigned long long resident = 0, shared = 0, dataPages = 0;
  const bool read = statm && std::fscanf(statm, "%*u %llu %llu %*u %*u %llu", &resident, &shared, &dataPages) == 3;
  if (statm) std::fclose(statm);
  if (!read) return 0;
  return (data ? dataPages : resident - std::min(shared, resident)) * uint64_t(sysconf(_SC_PAGESIZE));
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(size_t(written));
  }
  return true;
}

// The child's end of the status pipe.
int statusOut = -1;

[[noreturn]] void ExitChild(int status) {
  const unsigned char code = static_cast<unsigned char>(status);
  while (write(statusOut, &code, 1) < 0 && errno == EINTR) {
  }
  _exit(status);
}

// noexcept: an exception that work lets out must end the child, never unwind into the parent's
// code in it.
[[noreturn]] void RunChild(pid_t parent, int out, int status, const std::function<int(const ChildSend&)>& work,
                           uint64_t dataLimit) noexcept {
  // Ended with the parent's thread, so that no child outlives a parent that was killed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(EXIT_FAILURE);
  // The parent's crash handlers (a fuzzer's, a sanitizer's) would report the child's end as the
  // parent's: the child ends by the signal itself.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) std::signal(signal, SIG_DFL);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
  // Of the parent's descriptors only the pipes stay, above the standard streams; output goes
  // nowhere.
  const int null = open("/dev/null", O_WRONLY);
  out = fcntl(out, F_DUPFD, 3);
  statusOut = fcntl(status, F_DUPFD, out + 1);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  close_range(3, unsigned(out) - 1, 0);
  close_range(unsigned(out) + 1, unsigned(statusOut) - 1, 0);
  close_range(unsigned(statusOut) + 1, ~0u, 0);
  rlimit limit{};
  getrlimit(RLIMIT_DATA, &limit);
  limit.rlim_cur = std::min<rlim_t>(dataLimit, limit.rlim_max);
  setrlimit(RLIMIT_DATA, &limit);
  std::set_new_handler([] { ExitChild(kOutOfMemoryStatus); });
  ExitChild(work([out](std::string_view bytes) { return SendAll(out, bytes); }));
}

// Appends what the pipe holds now; false at its end (every writer gone) or on an error.
bool ReadAvailable(int in, std::string& output) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t read = ::read(in, buffer, sizeof buffer);
    if (read > 0) output.append(buffer, size_t(read));
    else if (read == 0 || errno != EINTR) return read < 0 && errno == EAGAIN;
  }
}

int RemainingMs(ChildClock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ChildClock::now()).count();
  return left > 0 ? int(left) : 0;
}

// Reads the child's output until the pipe ends (kExited stands for any end of the child's own);
// kTimedOut at the deadline, kOutOfMemory when the child's anonymous resident memory or its
// output grows past residentLimit bytes.
Ending ReadUntilEnd(int in, pid_t child, ChildClock::time_point deadline, uint64_t residentLimit,
                    std::string& output) {
  char process[16];
  std::snprintf(process, sizeof process, "%d", int(child));
  fcntl(in, F_SETFL, O_NONBLOCK);
  for (;;) {
    if (StatmBytes(process) > residentLimit || output.size() > residentLimit) return Ending::kOutOfMemory;
    const int left = RemainingMs(deadline);
    if (left == 0) return Ending::kTimedOut;
    pollfd readable{in, POLLIN, 0};
    const int ready = poll(&readable, 1, std::min(left, kWatchMs));
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    if (ready < 0 || !ReadAvailable(in, output)) return Ending::kExited;
  }
}

// Waits for the child's end, killing it at the deadline; false when it cannot be waited for (a
// program that ignores SIGCHLD has its children reaped for it, a handler may reap them all).
bool ReapChild(pid_t child, ChildClock::time_point deadline, Ending& ending, int& status) {
  for (;;) {
    const pid_t waited = waitpid(child, &status, ending == Ending::kExited ? WNOHANG : 0);
    if (waited == child) return true;
    if (waited < 0 && errno != EINTR) return false;
    if (waited == 0 && RemainingMs(deadline) == 0) {
      kill(child, SIGKILL);
      ending = Ending::kTimedOut;
    } else if (waited == 0) {
      usleep(100);  // the pipe has ended: the child is on its way out
    }
  }
}

}  // namespace

ChildProcessResult host::RunInChildProcess(const std::function<int(const ChildSend&)>& work, std::mutex& heldLock,
                                           uint64_t memoryLimit, uint32_t timeLimitMs) {
  ChildProcessResult result;
  int pipe[2], statusPipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(statusPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(pipe[0]);
    close(pipe[1]);
    return result;
  }
  const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeLimitMs);
  // The child starts with the parent's anonymous pages, shared until one of them writes.
  const uint64_t residentLimit = StatmBytes("self") + memoryLimit;
  const uint64_t dataLimit = StatmBytes("self", true) + memoryLimit + (uint64_t(1) << 30);
  const pid_t parent = getpid();
  heldLock.lock();
  const pid_t child = fork();
  heldLock.unlock();  // in the child too, where the forking thread held it
  if (child == 0) {
    close(pipe[0]);
    close(statusPipe[0]);
    RunChild(parent, pipe[1], statusPipe[1], work, dataLimit);
  }
  close(pipe[1]);
  close(statusPipe[1]);
  if (child < 0) {
    close(pipe[0]);
    close(statusPipe[0]);
    return result;
  }
  // The pipe ends when the child does: nothing else holds its writing end.
  Ending ending = ReadUntilEnd(pipe[0], child, deadline, residentLimit, result.output);
  close(pipe[0]);
  if (ending != Ending::kExited) kill(child, SIGKILL);
  int status = 0;
  const bool reaped = ReapChild(child, deadline, ending, status);
  unsigned char code = 0;
  const bool codeSent = read(statusPipe[0], &code, 1) == 1;
  close(statusPipe[0]);
  result.ending = ending;
  if (ending != Ending::kExited) return result;
  if (reaped ? WIFSIGNALED(status) : !codeSent) {
    result.ending = Ending::kSignalled;
    result.code = reaped ? WTERMSIG(status) : 0;
  } else if ((reaped ? WEXITSTATUS(status) : code) == kOutOfMemoryStatus) {
    result.ending = Ending::kOutOfMemory;
  } else {
    result.code = reaped ? WEXITSTATUS(status) : code;
  }
  return result;
}

}  // namespace winapi
