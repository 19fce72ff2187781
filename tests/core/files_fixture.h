// The engine's folders over temporary read and write folders, built as engine start-up builds
// them, with the error and warning output of each test captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "files/filepaths.h"
#include "support/message_sink.h"
#include "support/take_text.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace zyrtest {

class EngineFolders : public testing::Test {
 protected:
  explicit EngineFolders(const std::string& programName = "zyrtest") : folders_(programName) {}

  void SetUp() override {
    zyr::SetCompanyName("");
    zyr::SetFolder("");
    zyr::SetErrorMode(1);
    zyr::PlatformCreateWritePath();
  }

  // Every error and warning reported since the last call, one line each.
  std::string TakeReports() {
    std::string reports;
    std::istringstream lines(sink_.Take());
    for (std::string line; std::getline(lines, line);)
      reports += line.substr(line.rfind("    > ", 0) == 0 ? 6 : 0) + "\n";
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
  MessageSink sink_;
};

}  // namespace zyrtest
