#include "core/sortbykey.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace zyr {

namespace {

constexpr size_t kRecordBytes = 16;

uint32_t KeyAt(const unsigned char* record) {
  uint32_t key;
  std::memcpy(&key, record, sizeof key);
  return key;
}

// Moves every record to the start offset of its key byte, keeping the order of equal bytes.
void Scatter(const unsigned char* from, unsigned char* to, uint32_t count, uint32_t shift,
             uint32_t* offsets) {
  for (uint32_t i = 0; i < count; ++i, from += kRecordBytes) {
    const uint32_t byte = (KeyAt(from) >> shift) & 0xFF;
    std::memcpy(to + size_t(offsets[byte]++) * kRecordBytes, from, kRecordBytes);
  }
}

}  // namespace

int SortByKey(void* records, uint32_t count) {
  if (!records || !count) return 0;
  unsigned char* data = static_cast<unsigned char*>(records);

  // Records already in order (a draw list whose depths did not change) are left as they are: the
  // check stops at the first key out of order, so an unsorted list pays next to nothing for it.
  uint32_t i = 1;
  while (i < count && KeyAt(data + size_t(i - 1) * kRecordBytes) <= KeyAt(data + size_t(i) * kRecordBytes)) ++i;
  if (i == count) return 1;

  uint32_t offsets[4][256] = {};
  for (i = 0; i < count; ++i) {
    const uint32_t key = KeyAt(data + size_t(i) * kRecordBytes);
    for (uint32_t pass = 0; pass < 4; ++pass) ++offsets[pass][(key >> (pass * 8)) & 0xFF];
  }

  for (uint32_t pass = 0; pass < 4; ++pass) {
    uint32_t start = 0;
    for (uint32_t& slot : offsets[pass]) {
      const uint32_t keys = slot;
      slot = start;
      start += keys;
    }
  }

  // The draw lists are sorted every frame: the scratch space is kept and only ever grows.
  thread_local std::vector<unsigned char> scratch;
  const size_t bytes = size_t(count) * kRecordBytes;
  if (scratch.size() < bytes) scratch.resize(bytes);
  unsigned char* temp = scratch.data();
  Scatter(data, temp, count, 0, offsets[0]);
  Scatter(temp, data, count, 8, offsets[1]);
  Scatter(data, temp, count, 16, offsets[2]);
  Scatter(temp, data, count, 24, offsets[3]);
  return 1;
}

}  // namespace zyr
