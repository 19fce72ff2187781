/*
 * Makes uniquely named folders below the system's temporary directory and deletes them with their
 * contents on destruction. The paired read and write folders build on this, redirecting the
 * program path and XDG_DATA_HOME for the whole process, so two such pairs should not overlap.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <winapi/test.h>

namespace zyrtest {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zyr-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards the pattern holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failures there instead of throwing from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string TempFolder::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempReadWriteFolders::TempReadWriteFolders(const std::string& programName)
    : savedWorkingDirectory_(std::filesystem::current_path()) {
  if (const char* old = std::getenv("XDG_DATA_HOME")) savedDataHome_ = old;
  setenv("XDG_DATA_HOME", write_.Path().c_str(), 1);
  winapi::test::SetProgramPath((read_.Path() / programName).string());
}

TempReadWriteFolders::~TempReadWriteFolders() {
  winapi::test::SetProgramPath("");
  setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
  std::error_code ignored;
  // Runs before the members delete their folders, so the process has left them by then.
  std::filesystem::current_path(savedWorkingDirectory_, ignored);
}

}  // namespace zyrtest
