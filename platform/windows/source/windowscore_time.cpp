// The platform side of the engine's time commands.
#include "zyr.h"

#include <winapi/winapi.h>

namespace zyr {

void Sleep(uint32_t milliseconds) { winapi::Sleep(milliseconds); }

}  // namespace zyr
