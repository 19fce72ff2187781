// Linux facts that no Windows call carries.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace winapi::host {

// The running kernel's release (uname -r), such as "6.1.0-13-amd64"; empty when unknown.
std::string KernelRelease();

// Sets the allocator to keep a frame's large blocks for the next frame; called first at start-up.
void KeepHeapBetweenFrames();

// Whether SDL's controller database knows a device of this vendor and product as a game
// controller, the kind XInput serves here.
bool IsGameControllerProduct(uint16_t vendor, uint16_t product);

// Whether the user's session bus answers: the bus that DBUS_SESSION_BUS_ADDRESS names (its
// unix path= and abstract= entries, in order; other transports are not asked), else
// $XDG_RUNTIME_DIR/bus, takes this user and answers its Hello, all within a quarter of a second.
bool SessionBusAnswers();

// Why the last window could not be made, for the user: the displays that SDL tried and why each
// failed, or SDL's own reason; empty once a window was made.
std::string WindowFailure();

// How work run by RunInChildProcess ended, and what it sent.
struct ChildProcessResult {
  // kNotStarted: no child could be made, or waited for.
  enum class Ending { kNotStarted, kExited, kSignalled, kOutOfMemory, kTimedOut };
  Ending ending = Ending::kNotStarted;
  // The exit status (kExited) or the signal (kSignalled), 0 when the program reaped the child
  // itself (a SIGCHLD handler, SIGCHLD ignored) and so took the signal's number.
  int code = 0;
  std::string output;  // every byte sent, also when it ended otherwise
};

// Hands the child's bytes to the parent; false when they could not all be written.
using ChildSend = std::function<bool(std::string_view bytes)>;

// Runs work in a copy of this process made by fork, and waits for it while reading what it
// sends. The copy has one thread: `heldLock`, a lock that work takes, is held across the fork so
// that no other thread holds it there. It is killed when its resident memory grows memoryLimit
// bytes beyond what this process holds (kOutOfMemory), or at timeLimitMs (kTimedOut). An
// allocation that would take its data a gigabyte further fails there: kOutOfMemory too, but under
// a sanitizer, whose allocator reports the failure itself, an exit with a status of its own. Its
// exit status is what work returns; it leaves by _exit, so nothing of the parent's (exit
// handlers, buffered output, crash reports) runs there, and its output streams are dropped.
ChildProcessResult RunInChildProcess(const std::function<int(const ChildSend& send)>& work, std::mutex& heldLock,
                                     uint64_t memoryLimit, uint32_t timeLimitMs);

}  // namespace winapi::host
