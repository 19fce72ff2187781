// Checks of what the engine keeps once per process (messages said once, records never freed,
// the app name): the statement runs in a new run of the test program that executes only the
// current test, so it sees that state as a program sees it at start, whatever ran before or is
// repeated. The statement's own expectations decide the result; a failure shows its output.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zyrtest {

// The new run's temporary home goes with it (test_main removes it only on a normal return).
inline void RemoveFreshHome() {
  std::error_code ignored;
  const char* home = std::getenv("HOME");
  if (home && std::filesystem::path(home).filename().string().starts_with("zyr-test-"))
    std::filesystem::remove_all(home, ignored);
}

[[noreturn]] inline void EndFreshProcess() {
  RemoveFreshHome();
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace zyrtest

#define ZYR_IN_FRESH_PROCESS(...)                                                        \
  do {                                                                                  \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                     \
    EXPECT_EXIT(                                                                        \
        {                                                                               \
          __VA_ARGS__;                                                                  \
          zyrtest::EndFreshProcess();                                                   \
        },                                                                              \
        testing::ExitedWithCode(0), "");                                                \
  } while (0)
