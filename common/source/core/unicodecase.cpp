/*
 * Maps single code points to their folded, lower or upper case. Codes below 128 are computed
 * directly; others are looked up in a range table, and the packed entry found is then unpacked
 * into one to three code points.
 */
#include "core/unicodecase.h"

namespace zyr {
namespace {

uint32_t CaseEntry(const UnicodeCaseTable& table, uint32_t cp) {
  uint32_t index = 0;
  // Text that is not 7-bit is mostly Latin, in the first range: test that before searching.
  if (cp > table.ranges[0].last) {
    // The last range whose first code point is not above cp.
    uint32_t low = 0;
    uint32_t high = table.rangeCount;
    // Throughout, ranges[low] starts at or below cp, and ranges[high], if there is one, starts
    // above it.
    while (high - low > 1) {
      uint32_t mid = (low + high) / 2;
      if (table.ranges[mid].first <= cp) {
        low = mid;
      } else {
        high = mid;
      }
    }
    index = low;
  }
  const UnicodeCaseRange& range = table.ranges[index];
  // The range found may end before cp, in a gap; entry 0 then decodes to cp itself.
  if (cp < range.first || cp > range.last) return 0;
  return table.entries[range.offset + (cp - range.first)];
}

int DecodeCaseEntry(uint32_t cp, uint32_t entry, uint32_t out[3]) {
  switch (entry >> 30) {
    case 0:
      out[0] = entry ? entry : cp;
      return 1;
    case 1:
      // For example 0x40398073 gives 0x73 twice, the folding of U+00DF to ss.
      out[0] = entry & 0x7FFF;
      out[1] = (entry >> 15) & 0x7FFF;
      return 2;
    case 2:
      out[0] = entry & 0x3FF;
      out[1] = (entry >> 10) & 0x3FF;
      out[2] = (entry >> 20) & 0x3FF;
      return 3;
    default:
      out[0] = cp;
      return 1;
  }
}

}  // namespace

int UnicodeFoldCase(uint32_t cp, uint32_t out[3]) {
  if (cp < 128) {
    out[0] = cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return 1;
  }
  return DecodeCaseEntry(cp, CaseEntry(kUnicodeFoldTable, cp), out);
}

uint32_t UnicodeLowerChar(uint32_t cp) {
  if (cp < 128) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  uint32_t out[3];
  DecodeCaseEntry(cp, CaseEntry(kUnicodeLowerTable, cp), out);
  // The first output is enough because the lowercase table holds single code points only.
  return out[0];
}

int UnicodeUpperChar(uint32_t cp, uint32_t out[3]) {
  if (cp < 128) {
    out[0] = cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    return 1;
  }
  return DecodeCaseEntry(cp, CaseEntry(kUnicodeUpperTable, cp), out);
}

}  // namespace zyr
