// The record form that zyr::SortByKey orders: a u32 key, then 12 bytes carried along unchanged
// (the callers keep a pointer to the sorted object there).
#pragma once

#include "zyr.h"

#include <cstdint>

namespace zyr {

struct SortRecord {
  uint32_t key;
  void* item;
};
static_assert(sizeof(SortRecord) == 16, "zyr::SortByKey moves 16-byte records");

}  // namespace zyr
