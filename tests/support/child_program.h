// A program run as a child of the test, in the test's environment with some variables changed;
// its standard output and error are kept in a file. It is killed if the test leaves it running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace zyrtest {

class ChildProgram {
 public:
  // Each change sets a variable, or removes it when it has no value.
  using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

  ChildProgram(const std::string& path, const Environment& changes);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The exit status once the program has ended, waiting for at most limit (a default far beyond
  // what a busy machine delays: it only keeps a program that never ends from hanging the test);
  // nothing while it runs on. An end by a signal gives 128 + the signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Whether the output shows text, waiting for at most limit; false once the program has ended
  // without it.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30));
  void Signal(int number) const;
  std::string Output() const;

 private:
  TempFolder folder_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace zyrtest
