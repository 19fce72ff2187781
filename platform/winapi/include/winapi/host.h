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

}  // namespace winapi::host
