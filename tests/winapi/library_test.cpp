// Modules and environment variables: only the modules the engine loads exist; the Vulkan loader
// module answers vkGetInstanceProcAddr with the layer's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/scoped_env.h"

#include <winapi/test.h>
#include <winapi/winapi.h>

using namespace winapi;

// Checks loading modules by name, finding exports in them and reading environment variables into
// buffers of a given size. A failure is a null or zero result plus a last-error code, which is
// read before another call can replace it. The Vulkan test hides the module through a hook and has
// to show it again afterwards.
TEST(Modules, UnknownModulesAndExportsFailWithTheirCodes) {
  // Clears any older code, so the one read below comes from this load.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("opengl32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "vkGetInstanceProcAddr"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

TEST(Modules, TheVulkanLoaderIsOneModuleThatTheHookCanHide) {
  HMODULE loader = LoadLibraryA("vulkan-1.dll");
  if (!loader) GTEST_SKIP() << "no Vulkan loader on this machine";
  // Names match without regard to case, and a second load gives the same handle.
  EXPECT_EQ(LoadLibraryA("Vulkan-1.DLL"), loader);
  EXPECT_NE(GetProcAddress(loader, "vkGetInstanceProcAddr"), nullptr);
  EXPECT_EQ(GetProcAddress(loader, "vkNoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  test::HideModule("vulkan-1.dll");
  EXPECT_EQ(LoadLibraryA("vulkan-1.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  test::ShowAllModules();
  EXPECT_EQ(LoadLibraryA("vulkan-1.dll"), loader);
}

TEST(Environment, VariablesReadIntoBuffersOfAnySize) {
  const zyrtest::ScopedEnv set("ZYR_LIBRARY_TEST", "value");
  const zyrtest::ScopedEnv unset("ZYR_LIBRARY_TEST_UNSET", nullptr);
  struct Case {
    const char* name;
    DWORD size;
    DWORD result;
    std::string text;
  } cases[] = {
      {"ZYR_LIBRARY_TEST", 16, 5, "value"},
      {"ZYR_LIBRARY_TEST", 6, 5, "value"},
      {"ZYR_LIBRARY_TEST", 5, 6, ""},  // too small: the size needed
      {"ZYR_LIBRARY_TEST_UNSET", 16, 0, ""},
  };
  // "value" needs 6 bytes with its terminator: sizes 16 and 6 return the length 5, while size 5
  // returns the 6 needed and leaves the buffer empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " into " << c.size);
    char buffer[16] = {};
    EXPECT_EQ(GetEnvironmentVariableA(c.name, buffer, c.size), c.result);
    EXPECT_EQ(std::string(buffer), c.text);
  }
  // Holds only while the unset variable is the last case in the table.
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}
