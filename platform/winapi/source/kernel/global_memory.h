// The movable memory blocks behind HGLOBAL.
#pragma once

#include <vector>

#include <winapi/winapi_kernel.h>

namespace winapi {

struct GlobalRecord {
  std::vector<char> bytes;
  int locks = 0;
};

}  // namespace winapi
