/*
 * Runs the open-file dialog as a zenity child process and turns its output and exit code into the
 * results GetOpenFileNameA callers expect. DialogArguments builds the command line, RunCaptured
 * runs it and collects standard output, and GetOpenFileNameA copies the chosen path into the
 * caller's buffer. Each outcome is left in a per-thread error value that CommDlgExtendedError
 * returns. A hook set by a test takes the place of the child process.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <winapi/test.h>
#include <winapi/winapi_shell.h>

#include "shell/dialog_error.h"
#include "kernel/process.h"

extern char** environ;

namespace winapi {
namespace {

thread_local DWORD dialogError = 0;
std::function<std::string(HWND owner)> dialogHook;

// One --file-filter per pair: "Name | *.a *.b".
std::vector<std::string> DialogArguments(const OPENFILENAMEA* dialog) {
  std::vector<std::string> arguments{"zenity", "--file-selection"};
  // The slash added at the end makes zenity open inside the folder instead of preselecting it.
  if (dialog->lpstrInitialDir && *dialog->lpstrInitialDir)
    arguments.push_back(std::string("--filename=") + dialog->lpstrInitialDir + "/");
  LPCSTR filter = dialog->lpstrFilter;
  // The filter is a run of zero-terminated name and pattern strings ended by an empty name:
  // "Text\0*.txt;*.md\0\0" gives "--file-filter=Text | *.txt *.md".
  while (filter && *filter) {
    const char* patterns = filter + std::strlen(filter) + 1;
    std::string spaced = patterns;
    for (char& c : spaced)
      if (c == ';') c = ' ';
    arguments.push_back(std::string("--file-filter=") + filter + " | " + spaced);
    filter = patterns + std::strlen(patterns) + 1;
  }
  return arguments;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, size_t(got));
  }
}

}  // namespace

int RunCaptured(const std::vector<std::string>& arguments, std::string& output) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy dup2 makes as its standard
  // output stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  pid_t child;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or ReadAll would never see the end of
  // the pipe.
  close(pipeFds[1]);
  // Reading comes before waitpid, since a child that fills the pipe cannot exit until someone
  // drains it.
  if (!failed) output = ReadAll(pipeFds[0]);
  close(pipeFds[0]);
  if (failed) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) {
  // Set first, so every early failure return below reports an error unless a later step replaces
  // it.
  dialogError = CDERR_INITIALIZATION;
  if (!dialog || !dialog->lpstrFile || dialog->nMaxFile == 0) return FALSE;
  std::string chosen;
  int status;  // as zenity's: 0 chosen, 1 cancelled
  if (dialogHook) {
    chosen = dialogHook(dialog->hwndOwner);
    status = chosen.empty() ? 1 : 0;
  } else {
    status = RunCaptured(DialogArguments(dialog), chosen);
  }
  if (!chosen.empty() && chosen.back() == '\n') chosen.pop_back();
  if (status == 1) dialogError = 0;  // cancelled
  if (status != 0 || chosen.empty()) return FALSE;
  // The terminating zero needs room too: with nMaxFile 260, a path of 259 bytes fits and one of
  // 260 does not.
  if (chosen.size() >= dialog->nMaxFile) {
    dialogError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(dialog->lpstrFile, chosen.c_str(), chosen.size() + 1);
  dialogError = 0;
  return TRUE;
}

DWORD CommDlgExtendedError() { return dialogError; }

void SetDialogError(DWORD error) { dialogError = error; }

void test::SetOpenFileDialog(std::function<std::string(HWND owner)> fn) { dialogHook = std::move(fn); }

}  // namespace winapi
