// Whether the session bus answers, as video start asks before SDL meets the bus: every address
// form, and each way a bus (or what stands where one should) fails to answer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/fake_session_bus.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <winapi/host.h>

namespace {

using zyrtest::BusManner;

class SessionBus : public testing::Test {
 protected:
  // The bus's place in the runtime folder, where clients look without an address.
  std::string BusPath() const { return (runtime.Path() / "bus").string(); }

  // The answer with the runtime folder and the address as given (none: unset).
  static bool AnswersWith(const std::string& runtimeFolder, std::optional<std::string> address) {
    const zyrtest::ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtimeFolder.c_str());
    const zyrtest::ScopedEnv busAddress("DBUS_SESSION_BUS_ADDRESS", address ? address->c_str() : nullptr);
    return winapi::host::SessionBusAnswers();
  }
  bool AnswersWith(std::optional<std::string> address) const {
    return AnswersWith(runtime.Path().string(), std::move(address));
  }

  zyrtest::TempFolder runtime;
};

TEST_F(SessionBus, AnAnsweringBusAtEachAddressForm) {
  const std::string abstractName = "zyr-test-bus-" + std::to_string(getpid());
  const zyrtest::FakeSessionBus atDefault(BusPath(), BusManner::kAnswers);
  const zyrtest::FakeSessionBus atAbstract(abstractName, BusManner::kAnswers, true);
  EXPECT_TRUE(AnswersWith(std::nullopt));
  EXPECT_TRUE(AnswersWith(""));  // an empty address counts as none
  EXPECT_TRUE(AnswersWith("unix:path=" + BusPath()));
  EXPECT_TRUE(AnswersWith("unix:path=" + BusPath() + ",guid=0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(AnswersWith("unix:abstract=" + abstractName));
  // Escaped bytes (%2f is "/"), and a list tried in order past entries that do not answer.
  std::string escaped = BusPath();
  escaped.replace(escaped.rfind('/'), 1, "%2f");
  EXPECT_TRUE(AnswersWith("unix:path=" + escaped));
  EXPECT_TRUE(AnswersWith("tcp:host=localhost,port=1;unix:path=/nonexistent/bus;unix:path=" + BusPath()));
}

TEST_F(SessionBus, WhatDoesNotAnswer) {
  struct Case {
    const char* what;
    std::optional<BusManner> bus;  // at the default place; none: nothing listens there
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"refuses the user", BusManner::kRejects, std::nullopt},
      {"another user's bus: OK, then hangs up", BusManner::kHangsUp, std::nullopt},
      {"no bus", std::nullopt, std::nullopt},
      {"disabled", BusManner::kAnswers, "disabled:"},
      {"other transports are not asked", BusManner::kAnswers, "tcp:host=localhost,port=1"},
      {"a broken escape", BusManner::kAnswers, "unix:path=%zz"},
      {"a path too long for a socket", BusManner::kAnswers, "unix:path=/" + std::string(200, 'b')},
      {"no path", BusManner::kAnswers, "unix:guid=0123456789abcdef0123456789abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<zyrtest::FakeSessionBus> bus;
    if (c.bus) bus.emplace(BusPath(), *c.bus);
    EXPECT_FALSE(AnswersWith(c.address));
  }
  EXPECT_FALSE(AnswersWith("", std::nullopt)) << "no runtime folder";
  zyrtest::LeaveEndedBus(BusPath());
  EXPECT_FALSE(AnswersWith(std::nullopt)) << "a socket nobody listens on";
  std::filesystem::remove(BusPath());
  runtime.Write("bus", "");
  EXPECT_FALSE(AnswersWith(std::nullopt)) << "a plain file named bus";
}

// Its callers wait in the backlog for an answer that never comes: the question gives up within
// a fraction of a second (the bound only keeps a question without end from passing).
TEST_F(SessionBus, ABusThatNeverAnswersIsGivenUpOn) {
  const zyrtest::FakeSessionBus bus(BusPath(), BusManner::kNeverAnswers);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(AnswersWith(std::nullopt));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
