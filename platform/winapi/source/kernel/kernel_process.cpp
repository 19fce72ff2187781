/*
 * Starts programs with posix_spawn and gives out waitable handles for them, or for other processes
 * by ID. SpawnProcess lists a new child in the children table and leaves a detached thread in Reap
 * to wait for its end. OpenProcess asks that table first and falls back to a process descriptor.
 * TerminateProcess takes childrenMutex before it signals a child, and Reap takes it before it
 * frees the child's ID, so the two cannot overlap.
 */
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <thread>

#include "kernel/handles.h"
#include "kernel/last_error.h"
#include "kernel/process.h"
#include "kernel/text.h"

extern char** environ;

namespace winapi {
namespace {

// A program this process started. It ends, and is reaped, in one step under childrenMutex.
struct Child final : HandleRecord {
  explicit Child(pid_t id) : pid(id) {}

  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex);
    return WaitUntil(lock, milliseconds, [this] { return ended; });
  }

  // The lock is dropped before the notification, so that a woken waiter can take it at once.
  void End() {
    {
      std::lock_guard lock(mutex);
      ended = true;
    }
    changed.notify_all();
  }

  bool Ended() {
    std::lock_guard lock(mutex);
    return ended;
  }

  // Names this child only until Reap has reaped it, after which the system may reuse the number;
  // check Ended() under childrenMutex before signalling it.
  const pid_t pid;
  bool ended = false;
};

// Any other process, through a process descriptor, which keeps naming it whatever becomes of
// its ID.
struct OtherProcess final : HandleRecord {
  // Owns the descriptor from here on.
  explicit OtherProcess(int descriptor) : fd(descriptor) {}
  ~OtherProcess() override { close(fd); }

  DWORD Wait(DWORD milliseconds) override {
    // A process descriptor becomes readable when its process ends.
    pollfd ended{fd, POLLIN, 0};
    // poll takes a signed int, negative for no limit; a wait above INT_MAX milliseconds, about
    // 24.8 days, becomes endless too.
    const int timeout = milliseconds == INFINITE || milliseconds > INT_MAX ? -1 : int(milliseconds);
    int ready;
    while ((ready = poll(&ended, 1, timeout)) < 0 && errno == EINTR) {
    }
    return ready > 0 ? WAIT_OBJECT_0 : ready == 0 ? WAIT_TIMEOUT : WAIT_FAILED;
  }

  const int fd;
};

// Running children, each holding one reference. Never destroyed: a child may end while the
// process exits, and its waiter then still takes the table.
std::mutex& childrenMutex = *new std::mutex;
std::map<pid_t, Child*>& children = *new std::map<pid_t, Child*>;

// Waits without reaping, so that the ID stays the child's until the lock is held.
void Reap(Child* child) {
  siginfo_t info;
  while (waitid(P_PID, id_t(child->pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(childrenMutex);
    children.erase(child->pid);
    int status;
    // Does not hold the lock for long, as waitid has already seen the exit.
    while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
    }
    child->End();
  }
  // The table's reference goes last, since child may be destroyed with it.
  child->Release();
}

// The C runtime's rules; see CreateProcessW.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  // For example, prog "a b" x\"y gives the three arguments prog, a b and x"y.
  std::vector<std::string> arguments;
  size_t i = 0;
  const size_t n = line.size();
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Trailing blanks add no empty argument, and a blank line gives no arguments at all, which
    // CreateProcessW refuses.
    if (i == n) return arguments;
    std::string argument;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        size_t backslashes = 0;
        while (i < n && line[i] == '\\') ++backslashes, ++i;
        const bool beforeQuote = i < n && line[i] == '"';
        // Backslashes are escapes only before a quote: three give one backslash and a literal
        // quote, two give one backslash and leave the quote to switch quoting. Elsewhere all are
        // kept, as in C:\dir.
        argument.append(beforeQuote ? backslashes / 2 : backslashes, '\\');
        if (beforeQuote && backslashes % 2 == 1) argument += line[i++];
      } else if (line[i] == '"') {
        // Inside quotes a doubled quote is one literal quote, and the quoted part goes on.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          argument += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument += line[i++];
      }
    }
    // Pushed even when empty, so a lone pair of quotes gives an empty argument.
    arguments.push_back(std::move(argument));
  }
}

}  // namespace

int SpawnProcess(const std::vector<std::string>& arguments, HANDLE& process, DWORD& processId) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // A signal mask and ignored signals survive exec, so both are reset for the new program.
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return failed;
  auto* child = new Child(pid);
  // This extra reference is the table's, given up at the end of Reap, so the record outlives a
  // caller that releases its handle early.
  child->AddRef();
  {
    std::lock_guard lock(childrenMutex);
    // Listed before the thread starts: Reap erases the entry, and an insert after that would leave
    // a dead child in the table.
    children[pid] = child;
  }
  std::thread(Reap, child).detach();
  process = child;
  processId = DWORD(pid);
  return 0;
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                    DWORD, LPVOID environment, LPCWSTR currentDirectory, STARTUPINFOW*,
                    PROCESS_INFORMATION* information) {
  if (applicationName || environment || currentDirectory || !commandLine || !information)
    return FailWith(ERROR_INVALID_PARAMETER);
  const std::vector<std::string> arguments = SplitCommandLine(Utf8FromWide(commandLine));
  if (arguments.empty()) return FailWith(ERROR_INVALID_PARAMETER);
  HANDLE process;
  DWORD id;
  if (const int error = SpawnProcess(arguments, process, id)) return FailWith(ErrorFromErrno(error, arguments[0]));
  // One record serves as both process and thread handle, so it needs a reference for each.
  process->AddRef();
  *information = {.hProcess = process, .hThread = process, .dwProcessId = id, .dwThreadId = id};
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  // pid_t is signed: a larger ID would turn negative.
  if (processId == 0 || processId > DWORD(INT_MAX)) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    std::lock_guard lock(childrenMutex);
    const auto child = children.find(pid_t(processId));
    if (child != children.end()) {
      // Taken under the lock, while the table's own reference still keeps the record alive.
      child->second->AddRef();
      return child->second;
    }
  }
  const int fd = int(syscall(SYS_pidfd_open, pid_t(processId), 0));
  if (fd < 0) {
    FailWith(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return new OtherProcess(fd);
}

BOOL TerminateProcess(HANDLE process, UINT) {
  if (auto* child = dynamic_cast<Child*>(process)) {
    // Held across the check and the kill, so the ID cannot be freed between them. A child that has
    // ended but is not yet reaped still occupies its ID.
    std::lock_guard lock(childrenMutex);
    if (child->Ended() || kill(child->pid, SIGKILL) != 0) return FailWith(ERROR_ACCESS_DENIED);
    return TRUE;
  }
  if (auto* other = dynamic_cast<OtherProcess*>(process)) {
    if (syscall(SYS_pidfd_send_signal, other->fd, SIGKILL, nullptr, 0) != 0) return FailWith(ERROR_ACCESS_DENIED);
    return TRUE;
  }
  return FailWith(ERROR_INVALID_HANDLE);
}

}  // namespace winapi
