// The JSON arena's blocks.
#include "files/jsonarena.h"

#include <new>

namespace zyr {

// Blocks are cut from allocations of one block, then two, doubling up to 32, so that a small
// document takes little memory and a large one few allocations. The C library aligns each at the
// cost of at most one block's room.
constexpr size_t kBlockBytes = JSONArena::kBlockBytes;
constexpr size_t kMostAllocationBlocks = 32;
constexpr std::align_val_t kBlockAlignment{kBlockBytes};
static_assert(sizeof(JSONArena::Block) % 8 == 0, "pieces stay 8-byte aligned");

namespace {

using Block = JSONArena::Block;

// The piece of a block starts right after its header, within its first kBlockBytes.
Block* NewBlock(JSONArena* arena, size_t bytes, Block* next) {
  auto* block = static_cast<Block*>(::operator new(bytes, kBlockAlignment));
  block->arena = arena;
  block->next = next;
  return block;
}

void FreeBlock(Block* block) { ::operator delete(block, kBlockAlignment); }

}  // namespace

void* JSONArena::CutFromNewBlock(size_t bytes) {
  if (bytes > kBlockBytes - sizeof(Block)) {
    // An oversized piece gets a block of its own; the current block stays current.
    m_pBlocks = NewBlock(this, sizeof(Block) + bytes, m_pBlocks);
    return m_pBlocks + 1;
  }
  if (m_pEnd == m_pAllocationEnd) {
    const size_t allocationBytes = m_iAllocationBlocks * kBlockBytes;
    m_pBlocks = NewBlock(this, allocationBytes, m_pBlocks);
    m_pEnd = reinterpret_cast<char*>(m_pBlocks);
    m_pAllocationEnd = m_pEnd + allocationBytes;
    if (m_iAllocationBlocks < kMostAllocationBlocks) m_iAllocationBlocks *= 2;
  }
  auto* block = reinterpret_cast<Block*>(m_pEnd);
  block->arena = this;
  m_pNext = reinterpret_cast<char*>(block + 1) + bytes;
  m_pEnd += kBlockBytes;
  return block + 1;
}

void JSONArena::Free() {
  for (Block* block = m_pBlocks; block;) {
    Block* next = block->next;
    FreeBlock(block);
    block = next;
  }
  delete this;
}

thread_local constinit JSONArena* t_pJSONArena = nullptr;

JSONArenaScope::JSONArenaScope() : m_pArena(new JSONArena), m_pOuter(t_pJSONArena) {
  m_pArena->Hold();
  t_pJSONArena = m_pArena;
}

JSONArenaScope::~JSONArenaScope() {
  t_pJSONArena = m_pOuter;
  m_pArena->Release();
}

void* TakeJSONMemoryOutsideAParse(size_t bytes) {
  return NewBlock(nullptr, sizeof(Block) + bytes, nullptr) + 1;
}

void FreeJSONMemoryOutsideAParse(Block* block) { FreeBlock(block); }

}  // namespace zyr
