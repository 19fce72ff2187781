/*
 * Writes a shell script that appends its arguments to a record file, and parses that file back
 * into runs. Each run ends with a marker argument, so Runs can tell where one stops and the next
 * begins, even when runs have different numbers of arguments.
 */
#include "support/recording_program.h"

#include <fstream>

#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace zyrtest {
namespace {

constexpr char kEndOfRun[] = "<end of run>";

}  // namespace

RecordingProgram::RecordingProgram(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& then)
    : path_(folder / name), record_(folder / (name + ".runs")) {
  std::filesystem::create_directories(folder);
  // One printf per run, each argument ended by a 0 byte.
  std::ofstream(path_) << "#!/bin/sh\nprintf '%s\\000' \"$0\" \"$@\" '" << kEndOfRun << "' >> '"
                       << record_.string() << "'\n"
                       << then << "\n";
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

std::vector<std::vector<std::string>> RecordingProgram::Runs() const {
  const std::string bytes = TempFolder::Read(record_);
  std::vector<std::vector<std::string>> runs;
  std::vector<std::string> run;
  // Only text closed by a 0 byte counts as an argument, and a run without its end marker yet is
  // left out.
  for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    std::string argument = bytes.substr(start, end - start);
    if (argument == kEndOfRun) runs.push_back(std::move(run)), run.clear();
    else run.push_back(std::move(argument));
  }
  return runs;
}

std::vector<std::vector<std::string>> RecordingProgram::WaitForRuns(size_t count) const {
  std::vector<std::vector<std::string>> runs;
  // When the wait runs out, the last reading is returned, which may hold fewer than count runs.
  WaitUntil([&] { return (runs = Runs()).size() >= count; });
  return runs;
}

}  // namespace zyrtest
