/*
 * Starts a program with posix_spawn, its output going to a file in a temporary folder, then polls
 * for its end or for text in that file. The methods share status_: once it holds a value the child
 * was reaped or never started, and its pid is neither waited for nor signalled again.
 */
#include "support/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/wait_until.h"

extern char** environ;

namespace zyrtest {
namespace {

constexpr const char* kOutputFile = "output.txt";

// The '=' test keeps a change to HOME from also matching an entry such as HOMEDIR=x.
bool Changed(const char* entry, const ChildProgram::Environment& changes) {
  for (const auto& [name, value] : changes)
    if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=') return true;
  return false;
}

}  // namespace

ChildProgram::ChildProgram(const std::string& path, const Environment& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    if (!Changed(*entry, changes)) entries.emplace_back(*entry);
  // The old entries of changed names were left out above, so each name given a value here does not
  // appear beside its old one.
  for (const auto& [name, value] : changes)
    if (value) entries.push_back(name + "=" + *value);
  std::vector<char*> environment;
  // These pointers lead into the strings of entries, which must stay untouched until the spawn.
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);

  const std::string output = (folder_.Path() / kOutputFile).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Done after the open, so that both streams share one file offset and do not overwrite each
  // other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  // A program that cannot start counts as one that ended as the shell reports it: 127.
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environment.data()) != 0) status_ = 127;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> ChildProgram::WaitForExit(std::chrono::milliseconds limit) {
  WaitUntil(
      [&] {
        int status = 0;
        if (status_ || waitpid(pid_, &status, WNOHANG) != pid_) return status_.has_value();
        // A child ended by SIGKILL (9) gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      limit);
  return status_;
}

bool ChildProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  const auto shown = [&] { return Output().find(text) != std::string::npos; };
  WaitUntil([&] { return shown() || WaitForExit(std::chrono::milliseconds(0)); }, limit);
  // Looked up once more, because the program may write the text just before it ends.
  return shown();
}

void ChildProgram::Signal(int number) const {
  if (pid_ > 0 && !status_) kill(pid_, number);
}

std::string ChildProgram::Output() const { return TempFolder::Read(folder_.Path() / kOutputFile); }

}  // namespace zyrtest
