// Zyrforge: the command interface. A program includes this header only.
// Commands are free functions in namespace zyr, grouped by subsystem below.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRString;

// ============================================================================
// Error and warning reporting
// ============================================================================

void Error(const char* message);
void Warning(const char* message);

// ============================================================================
// Shared containers and sort
// ============================================================================

// Sorts count 16-byte records ascending by the u32 key in their first 4 bytes (the other 12
// bytes travel along), keeping the input order of equal keys. Returns 1 when the records are in
// order afterwards, 0 for null records or a count of 0.
int SortByKey(void* records, uint32_t count);

// ============================================================================
// Text
// ============================================================================

// Every command that returns text returns a new heap text that the caller frees with
// DeleteString; failing commands return a new empty text, never null.
char* CreateString(uint32_t size);
void DeleteString(char* text);

// ============================================================================
// Hashes and Base64
// ============================================================================

// ============================================================================
// Scalar math and random numbers
// ============================================================================

// ============================================================================
// Date and time
// ============================================================================

}  // namespace zyr
