// Catches the engine's error and warning reports as "E text" and "W text", in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "zyr.h"

namespace zyrtest {

class ReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    reports().clear();
    zyr::SetErrorCallback([](const char* text) { reports().push_back(std::string("E ") + text); });
    zyr::SetWarningCallback([](const char* text) { reports().push_back(std::string("W ") + text); });
  }
  void TearDown() override {
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
  }

  static std::vector<std::string> Reports() { return std::exchange(reports(), {}); }

 private:
  static std::vector<std::string>& reports() {
    static std::vector<std::string> list;
    return list;
  }
};

}  // namespace zyrtest
