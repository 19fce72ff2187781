// What the joystick detection asks of the platform about a device.
#pragma once

#include <winapi/winapi_com.h>

namespace zyr {

// 1 when the product (the first 32 bits of its GUID: product << 16 | vendor) is a controller that
// XInput serves, so that the DirectInput enumeration leaves it to the XInput pads; 0 for a
// product the platform cannot identify.
int IsXInputDevice(const winapi::GUID& product);

}  // namespace zyr
