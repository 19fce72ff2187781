// Heap texts returned by commands: allocated with malloc, freed by zyr::DeleteString.
#pragma once

#include <cstdint>

namespace zyr {

// A new heap copy of text; a null text gives a new empty text.
char* NewString(const char* text);
// A new heap copy of the first `bytes` bytes of text, zero-terminated.
char* NewString(const char* text, uint32_t bytes);

}  // namespace zyr
