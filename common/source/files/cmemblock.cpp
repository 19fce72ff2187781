#include "files/cmemblock.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace zyr {

static_assert(std::endian::native == std::endian::little, "values are stored as the machine holds them");

cMemblock* cMemblock::Make(uint32_t id, uint32_t size) {
  // One byte at least, so that an empty block still has a data pointer.
  auto* data = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  return data ? new cMemblock(id, data, size) : nullptr;
}

cMemblock::~cMemblock() { std::free(m_pData); }

uint8_t* cMemblock::GetBytes(uint64_t offset, uint64_t width) const {
  if (offset > m_iSize || width > m_iSize - offset) return nullptr;
  return m_pData + offset;
}

uint32_t cMemblock::GetMeshHeader(uint32_t offset) const {
  uint32_t value = 0;
  if (const uint8_t* bytes = GetBytes(offset, 4)) std::memcpy(&value, bytes, 4);
  return value;
}

uint16_t cMemblock::FindPositionAttribute() { return FindAttribute(m_iPositionCache, "position"); }
uint16_t cMemblock::FindNormalAttribute() { return FindAttribute(m_iNormalCache, "normal"); }
uint16_t cMemblock::FindUVAttribute() { return FindAttribute(m_iUVCache, "uv"); }
uint16_t cMemblock::FindColorAttribute() { return FindAttribute(m_iColorCache, "color"); }

uint16_t cMemblock::FindAttribute(uint32_t& cache, const char* name) {
  // A cached name offset came from a search of this block, whose size never changes, and a name
  // the search accepts holds its two letters and a terminator inside the block.
  const uint32_t nameOffset = cache & 0xFFFF;
  if (nameOffset != 0xFFFF && m_pData[nameOffset] == uint8_t(name[0]) && m_pData[nameOffset + 1] == uint8_t(name[1]))
    return uint16_t(cache >> 16);
  return SearchAttribute(cache, name);
}

// Descriptors: type (1 = one packed word, else floats), component count, one unused byte, name
// length, then the name. Counts come from the block itself, so the walk stops at its end.
uint16_t cMemblock::SearchAttribute(uint32_t& cache, const char* name) {
  const uint32_t count = GetMeshHeader(8);
  uint32_t at = 24;
  uint32_t words = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* descriptor = GetBytes(at, 4);
    if (!descriptor) break;
    const uint32_t nameAt = at + 4;
    const uint32_t nameLength = descriptor[3];
    if (!GetBytes(nameAt, nameLength)) break;
    if (IsNameAt(nameAt, nameLength, name)) {
      cache = (words << 16) | (nameAt & 0xFFFF);
      return uint16_t(words);
    }
    words += descriptor[0] == 1 ? 1 : descriptor[1];
    at = nameAt + nameLength;
  }
  return kNoAttribute;
}

// The name field is read with its last byte as the terminator, so an empty field never matches.
bool cMemblock::IsNameAt(uint32_t offset, uint32_t fieldLength, const char* name) const {
  const size_t length = std::strlen(name);
  if (length + 1 > fieldLength) return false;
  const uint8_t* field = m_pData + offset;
  return std::memcmp(field, name, length) == 0 && (length + 1 == fieldLength || field[length] == 0);
}

}  // namespace zyr
