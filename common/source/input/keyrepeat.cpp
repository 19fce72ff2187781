/*
 * Counts frame time down while a key is held to time its repeats; letting go clears the timer for
 * the next press.
 */
#include "input/keyrepeat.h"

#include "zyr.h"

namespace zyr {

bool KeyRepeat::Fires(uint32_t key) {
  if (!GetRawKeyState(key)) {
    timer = 0;
    return false;
  }
  bool repeats = false;
  if (timer > 0) {
    timer -= GetFrameTime();
    if (timer <= 0) {
      timer = 0.05f;
      repeats = true;
    }
  }
  const bool fires = repeats || GetRawKeyPressed(key);
  if (fires && timer <= 0) timer = 0.5f;
  return fires;
}

}  // namespace zyr
