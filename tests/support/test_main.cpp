// Test main: every test program runs in a fresh temporary home, with the message sink
// and audio driver of the headless test environment, Vulkan's validation layer asked for, and no
// proxy variables.
#include <gtest/gtest.h>

#include "zyr.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path MakeTemporaryHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zyr-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  std::filesystem::path home = pattern;
  for (const char* sub : {"runtime", "data", "config"}) std::filesystem::create_directory(home / sub);
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  return home;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path home = MakeTemporaryHome();
  setenv("ZYR_MESSAGE_SINK", "stderr", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ZYR_VULKAN_VALIDATION", "1", 0);
  for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                            "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(proxy);

  // Tests run as after engine start-up, which reports errors without throwing.
  zyr::SetErrorMode(1);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
