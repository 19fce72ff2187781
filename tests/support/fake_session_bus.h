// A stand-in for the user's session bus on a unix socket, behaving in one of the ways a real bus
// (or what stands where one should) is met.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace zyrtest {

enum class BusManner {
  kAnswers,        // takes the user and answers Hello
  kRejects,        // refuses the authentication
  kHangsUp,        // takes the authentication, then hangs up at BEGIN, as another user's bus does
  kNeverAnswers,   // accepts connections and never says a word
};

class FakeSessionBus {
 public:
  // Listens at the path, or under the abstract name.
  FakeSessionBus(const std::string& name, BusManner manner, bool abstract = false);
  ~FakeSessionBus();
  FakeSessionBus(const FakeSessionBus&) = delete;
  FakeSessionBus& operator=(const FakeSessionBus&) = delete;

 private:
  void Serve();

  int listener_ = -1;
  BusManner manner_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// A socket file that nobody listens on any more, as a bus that ended leaves it.
void LeaveEndedBus(const std::string& path);

}  // namespace zyrtest
