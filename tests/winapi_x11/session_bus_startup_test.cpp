// The README's program on the display, whatever stands where the session bus should be: it
// starts (SDL alone waited for a silent bus without end), and ends cleanly on a signal, with
// nothing of libdbus left behind (the sanitizer build's leak check decides its exit status).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_program.h"
#include "support/fake_session_bus.h"
#include "support/temp_folder.h"

namespace {

using zyrtest::BusManner;
using zyrtest::FakeSessionBus;

// Far beyond what start-up takes on a busy machine, even in the sanitizer build; SDL alone waited
// for a silent bus without end.
constexpr std::chrono::seconds kStartLimit(60);

std::string BusPath(const zyrtest::TempFolder& runtime) { return (runtime.Path() / "bus").string(); }

std::unique_ptr<FakeSessionBus> Bus(const std::string& name, BusManner manner, bool abstract = false) {
  return std::make_unique<FakeSessionBus>(name, manner, abstract);
}

TEST(SessionBusStartup, TheProgramStartsAndEndsWhateverStandsForTheBus) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  const std::string abstractName = "zyr-test-silent-bus-" + std::to_string(getpid());
  struct Case {
    const char* what;
    // Puts it in the runtime folder (a bus or what stands for one); may return a bus to keep.
    std::function<std::unique_ptr<FakeSessionBus>(const zyrtest::TempFolder& runtime)> make;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"no bus", [](const zyrtest::TempFolder&) { return nullptr; }, std::nullopt},
      {"a plain file named bus",
       [](const zyrtest::TempFolder& runtime) {
         runtime.Write("bus", "");
         return nullptr;
       },
       std::nullopt},
      {"a socket nobody listens on",
       [](const zyrtest::TempFolder& runtime) {
         zyrtest::LeaveEndedBus(BusPath(runtime));
         return nullptr;
       },
       std::nullopt},
      {"a bus that never answers",
       [](const zyrtest::TempFolder& runtime) { return Bus(BusPath(runtime), BusManner::kNeverAnswers); },
       std::nullopt},
      {"an abstract address that never answers",
       [&](const zyrtest::TempFolder&) { return Bus(abstractName, BusManner::kNeverAnswers, true); },
       "unix:abstract=" + abstractName},
  };
  // All at once: each waits for its display and renderer on its own.
  struct Run {
    zyrtest::TempFolder runtime;
    std::unique_ptr<FakeSessionBus> bus;
    std::unique_ptr<zyrtest::ChildProgram> program;
  };
  std::vector<Run> runs(std::size(cases));
  for (size_t i = 0; i < runs.size(); ++i) {
    runs[i].bus = cases[i].make(runs[i].runtime);
    runs[i].program = std::make_unique<zyrtest::ChildProgram>(
        ZYR_README_PROGRAM, zyrtest::ChildProgram::Environment{{"XDG_RUNTIME_DIR", runs[i].runtime.Path().string()},
                                                               {"DBUS_SESSION_BUS_ADDRESS", cases[i].address},
                                                               {"SDL_VIDEODRIVER", std::nullopt},
                                                               {"ZYR_VULKAN_VALIDATION", std::nullopt}});
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    zyrtest::ChildProgram& program = *runs[i].program;
    EXPECT_TRUE(program.WaitForOutput("Using OpenGL2", kStartLimit)) << program.Output();
    program.Signal(SIGTERM);  // closes the window
    EXPECT_EQ(program.WaitForExit(), 0) << program.Output();
  }
}

}  // namespace
