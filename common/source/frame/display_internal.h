// What the display's own source files share: the writable state and the platform's size.
#pragma once

#include <cstdint>

#include "frame/display.h"

namespace zyr {

DisplayState& EditDisplayState();

// Device size and window size = the main window's client size, when there is a main window;
// the renderer follows it.
void PlatformUpdateDeviceSize();

// A pixel coordinate for the renderer's 16-bit rectangles: clamped to 0..65535 by explicit code,
// so that a position left of or above the target becomes 0 instead of wrapping.
inline uint16_t ToPixel16(int64_t value) {
  return value <= 0 ? uint16_t(0) : value >= 0xFFFF ? uint16_t(0xFFFF) : uint16_t(value);
}

}  // namespace zyr
