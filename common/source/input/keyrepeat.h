// Key repeat for the line editors: a held key acts on its press, again 0.5 s later, then every
// 0.05 s, checked once a frame. Main thread only.
#pragma once

#include <cstdint>

namespace zyr {

struct KeyRepeat {
  float timer = 0;
  // True when the key's action runs this frame.
  bool Fires(uint32_t key);
};

}  // namespace zyr
