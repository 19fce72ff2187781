// A name index of bones or animation tracks: entries sorted by byte-wise comparison of the names
// (unsigned bytes, as strcmp), searched by bisection. Case matters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zyr {

struct NameIndexEntry {
  const char* name;  // the owner's own name text
  uint32_t index;
};

inline void SortNameIndex(NameIndexEntry* entries, uint32_t count) {
  std::sort(entries, entries + count,
            [](const NameIndexEntry& a, const NameIndexEntry& b) { return std::strcmp(a.name, b.name) < 0; });
}

// The index of an entry of that name, or -1. With several of one name, which is found is open.
inline int FindInNameIndex(const NameIndexEntry* entries, uint32_t count, const char* name) {
  if (!name) return -1;
  int low = 0, high = int(count) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = std::strcmp(entries[middle].name, name);
    if (order > 0)
      high = middle - 1;
    else if (order < 0)
      low = middle + 1;
    else
      return int(entries[middle].index);
  }
  return -1;
}

}  // namespace zyr
