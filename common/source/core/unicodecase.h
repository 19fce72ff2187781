// Built-in Unicode 10.0 case tables (full case folding, simple lowercase, full uppercase) and
// the per-character lookups over them.
#pragma once

#include <cstdint>

namespace zyr {

// Code points first..last (inclusive) have their entries at entries[offset + cp - first].
struct UnicodeCaseRange {
  uint32_t first;
  uint32_t last;
  uint32_t offset;
};

// A sorted list of ranges with one 32-bit entry per code point of a range; code points outside
// every range map to themselves. Entry: 0 maps to itself; below 0x40000000 one code point;
// top bits 01 two code points of 15 bits (bits 0-14 first, 15-29 second); top bits 10 three
// code points of 10 bits (bits 0-9, 10-19, 20-29); top bits 11 map to itself.
struct UnicodeCaseTable {
  const UnicodeCaseRange* ranges;
  uint32_t rangeCount;
  const uint32_t* entries;
  uint32_t entryCount;
};

// Generated at build time from the Unicode Character Database.
extern const UnicodeCaseTable kUnicodeFoldTable;   // full case folding (statuses C and F)
extern const UnicodeCaseTable kUnicodeLowerTable;  // simple lowercase, single code points only
extern const UnicodeCaseTable kUnicodeUpperTable;  // full uppercase (unconditional special casing)

// Full case folding of cp into out: returns the count, 1 to 3.
int UnicodeFoldCase(uint32_t cp, uint32_t out[3]);
// Simple lowercase of cp.
uint32_t UnicodeLowerChar(uint32_t cp);
// Full uppercase of cp into out: returns the count, 1 to 3.
int UnicodeUpperChar(uint32_t cp, uint32_t out[3]);

}  // namespace zyr
