// LAN announcements inside the test network need a route for the limited broadcast, and IPv6
// ones a link-local source past the kernel's duplicate check.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zyrtest {

inline void ReadyForAnnouncements() {
  std::system("ip route replace default dev zyrtest0 >/dev/null 2>&1");
  for (int i = 0; i < 100 && std::system("ip -6 addr show tentative | grep -q inet6") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace zyrtest
