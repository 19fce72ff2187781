// What the memblock commands share.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class cMemblock;

// Formats one error report of the memblock commands.
void ReportMemblockError(const char* format, ...) ZYR_PRINTF_FORMAT(1, 2);

// A new zero-filled memblock registered under id, or null, reported, when its bytes cannot be had.
cMemblock* AddMemblock(uint32_t id, uint32_t size);

}  // namespace zyr
