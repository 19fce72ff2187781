// Temporary folders for tests, removed with everything in them when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace zyrtest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file below the folder (creating its folders) and returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  // The whole file, or an empty string when it cannot be read.
  static std::string Read(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

// A read folder and a write folder for one test, for the object's life: the program seems to
// run from the read folder under programName, and XDG_DATA_HOME points into the write side.
// The working directory is restored at the end.
class TempReadWriteFolders {
 public:
  explicit TempReadWriteFolders(const std::string& programName = "zyrtest");
  ~TempReadWriteFolders();
  TempReadWriteFolders(const TempReadWriteFolders&) = delete;
  TempReadWriteFolders& operator=(const TempReadWriteFolders&) = delete;

  const std::filesystem::path& ReadFolder() const { return read_.Path(); }
  const std::filesystem::path& DataHome() const { return write_.Path(); }
  // Writes a file below the read folder, or below the data home.
  std::filesystem::path WriteRead(const std::string& relative, const std::string& bytes) const {
    return read_.Write(relative, bytes);
  }
  std::filesystem::path WriteData(const std::string& relative, const std::string& bytes) const {
    return write_.Write(relative, bytes);
  }

 private:
  TempFolder read_;
  TempFolder write_;
  std::string savedDataHome_;
  std::filesystem::path savedWorkingDirectory_;
};

}  // namespace zyrtest
