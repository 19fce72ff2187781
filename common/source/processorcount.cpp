/*
 * Gives the hardware thread count, asked once and kept; hardware_concurrency may return 0 when it
 * is unknown, which becomes 1.
 */
#include <algorithm>
#include <thread>

#include "zyr.h"

namespace zyr {

int GetNumProcessors() {
  static const int count = std::max(1, int(std::thread::hardware_concurrency()));
  return count;
}

}  // namespace zyr
