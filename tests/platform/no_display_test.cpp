// The README's program without a display: it says that it found none, naming what it tried, and
// ends with status 1, instead of running unseen on an off-screen driver; on one that
// SDL_VIDEODRIVER names, it runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/child_program.h"

namespace {

using Environment = zyrtest::ChildProgram::Environment;

// Far beyond what start-up takes on a busy machine, even in the sanitizer build; the program
// without a display used to run until killed.
constexpr std::chrono::seconds kLimit(60);

// As a user's shell would start it: no message sink, whatever driver SDL finds, no validation.
Environment OnDisplay(std::optional<std::string> display) {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", std::nullopt},
          {"ZYR_MESSAGE_SINK", std::nullopt},
          {"ZYR_VULKAN_VALIDATION", std::nullopt}};
}

TEST(NoDisplay, TheProgramSaysWhatItTriedAndFails) {
  struct Case {
    std::optional<std::string> display;
    std::string x11;
  };
  const Case cases[] = {
      {std::nullopt, "X11: DISPLAY is not set"},
      {":55", "X11: cannot open display \":55\""},  // a display that does not exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x11);
    zyrtest::ChildProgram program(ZYR_README_PROGRAM, OnDisplay(c.display));
    ASSERT_EQ(program.WaitForExit(kLimit), 1) << program.Output();
    const std::string output = program.Output();
    EXPECT_NE(output.find("[Error] No display found. Tried " + c.x11 + "; Wayland: WAYLAND_DISPLAY is not set"),
              std::string::npos)
        << output;
  }
}

TEST(NoDisplay, AnOffscreenDriverWhenAskedFor) {
  Environment environment = OnDisplay(std::nullopt);
  environment.push_back({"SDL_VIDEODRIVER", "offscreen"});
  // Off-screen OpenGL runs on Mesa's EGL, which keeps what it allocates to the end: the sanitizer
  // build's leak check would count it against the program. Its rendering threads, built without
  // ThreadSanitizer, look racy to the thread-checking build.
  environment.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
  environment.push_back({"TSAN_OPTIONS", "report_bugs=0"});
  zyrtest::ChildProgram program(ZYR_README_PROGRAM, environment);
  ASSERT_TRUE(program.WaitForOutput("Using OpenGL2", kLimit)) << program.Output();
  program.Signal(SIGTERM);  // closes the window, as on a display
  EXPECT_EQ(program.WaitForExit(), 0) << program.Output();
}

}  // namespace
