// cMemblock: a block of raw bytes named by an ID, read and written at byte offsets. Other
// kinds of objects (images, sounds, meshes) are exchanged through it in their own layouts.
#pragma once

#include <cstdint>

namespace zyr {

class cMemblock {
 public:
  // The largest block the create command makes; blocks read from files have no limit.
  static constexpr uint32_t kMaxCreateSize = 100000000;
  // What the attribute finders return for a mesh without that attribute.
  static constexpr uint16_t kNoAttribute = 0xFFFF;

  // A zero-filled block, or null when its bytes cannot be allocated.
  static cMemblock* Make(uint32_t id, uint32_t size);
  ~cMemblock();
  cMemblock(const cMemblock&) = delete;
  cMemblock& operator=(const cMemblock&) = delete;

  uint32_t GetID() const { return m_iID; }
  uint8_t* GetData() const { return m_pData; }
  uint32_t GetSize() const { return m_iSize; }
  // The bytes from offset on when width of them lie inside the block, else null.
  uint8_t* GetBytes(uint64_t offset, uint64_t width) const;

  // The word index of a mesh attribute within one vertex, or kNoAttribute. The answer is cached
  // with the offset of the attribute's name, and trusted while that name still starts the same.
  uint16_t FindPositionAttribute();
  uint16_t FindNormalAttribute();
  uint16_t FindUVAttribute();
  uint16_t FindColorAttribute();

  // The unsigned 32-bit word at offset (a mesh header field), or 0 beyond the block.
  uint32_t GetMeshHeader(uint32_t offset) const;

 private:
  static constexpr uint32_t kNoCache = 0xFFFFFFFF;

  cMemblock(uint32_t id, uint8_t* data, uint32_t size) : m_iID(id), m_pData(data), m_iSize(size) {}

  uint16_t FindAttribute(uint32_t& cache, const char* name);
  uint16_t SearchAttribute(uint32_t& cache, const char* name);
  bool IsNameAt(uint32_t offset, uint32_t fieldLength, const char* name) const;

  uint32_t m_iID;
  uint8_t* m_pData;
  uint32_t m_iSize;
  uint32_t m_iPositionCache = kNoCache;
  uint32_t m_iNormalCache = kNoCache;
  uint32_t m_iUVCache = kNoCache;
  uint32_t m_iColorCache = kNoCache;
};

// Deletes every memblock and empties the memblock registry (master reset).
void DeleteAllMemblocks();

}  // namespace zyr
