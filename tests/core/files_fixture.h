// The engine's folders over temporary read and write folders, built as engine start-up builds
// them, with the error and warning output of each test captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filepaths.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace zyrtest {

// The text of a command's returned string, which is freed.
inline std::string Take(char* text) {
  std::string copy = text ? text : "<null>";
  zyr::DeleteString(text);
  return copy;
}

class EngineFolders : public testing::Test {
 protected:
  explicit EngineFolders(const std::string& programName = "zyrtest") : folders_(programName) {}

  void SetUp() override {
    zyr::SetCompanyName("");
    zyr::SetFolder("");
    testing::internal::CaptureStderr();
    zyr::PlatformCreateWritePath();
  }
  void TearDown() override { testing::internal::GetCapturedStderr(); }

  // Everything reported since the last call.
  std::string TakeReports() {
    std::string reports = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    return reports;
  }

  std::filesystem::path WriteFolder() const { return folders_.DataHome() / "ZYRApps" / "zyrtest"; }
  std::filesystem::path ReadFolder() const { return folders_.ReadFolder(); }
  void WriteRead(const std::string& relative, const std::string& bytes) const { folders_.WriteRead(relative, bytes); }
  void WriteWrite(const std::string& relative, const std::string& bytes) const {
    folders_.WriteData("ZYRApps/zyrtest/" + relative, bytes);
  }
  static std::string Read(const std::filesystem::path& file) { return TempFolder::Read(file); }

  TempReadWriteFolders folders_;
};

}  // namespace zyrtest
