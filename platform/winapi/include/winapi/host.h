// Linux facts that no Windows call carries.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace winapi::host
