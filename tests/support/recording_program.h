// A stand-in program: a shell script that records the arguments of every run (its own path
// first) in a file beside it, then does what the test asks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zyrtest {

class RecordingProgram {
 public:
  // Writes folder/name, executable; `then` runs after the recording (for example "exec sleep 30").
  RecordingProgram(const std::filesystem::path& folder, const std::string& name, const std::string& then = "");

  const std::filesystem::path& Path() const { return path_; }
  // The runs recorded so far, each its arguments with the program's path first.
  std::vector<std::vector<std::string>> Runs() const;
  // Waits (at most 30 seconds) until `count` runs are recorded, and returns the runs.
  std::vector<std::vector<std::string>> WaitForRuns(size_t count) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path record_;
};

}  // namespace zyrtest
