// Key repeat for the line editors: a held key acts on its press, again 0.5 s later, then every
// 0.05 s, checked once a frame. Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

// The key codes of the keys the line editors handle.
inline constexpr uint32_t kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27, kKeyEnd = 35, kKeyHome = 36;
inline constexpr uint32_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyDelete = 46;

struct KeyRepeat {
  float timer = 0;
  // True when the key's action runs this frame.
  bool Fires(uint32_t key);
};

}  // namespace zyr
