// The JSON arena's blocks.
#include "files/jsonarena.h"

#include <sys/mman.h>

#include <new>

namespace zyr {

// Blocks are cut from allocations of one block, then two, doubling up to 16 MiB, so that a small
// document takes little memory and a large one few allocations. The C library aligns the small
// ones at the cost of at most one block's room. From 2 MiB on, an allocation is mapped on its own,
// aligned to a huge page and advised to be backed by huge pages, so that a large tree's fresh
// memory faults in 2 MiB at a time instead of 4 KiB.
constexpr size_t kBlockBytes = JSONArena::kBlockBytes;
constexpr size_t kHugePageBytes = 2 * 1024 * 1024;
constexpr size_t kMostAllocationBytes = 16 * 1024 * 1024;
constexpr std::align_val_t kBlockAlignment{kBlockBytes};
static_assert(sizeof(JSONArena::Block) % 8 == 0, "pieces stay 8-byte aligned");

namespace {

using Block = JSONArena::Block;

size_t MappedBytes(size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

void* MapHugePages(size_t bytes) {
  // Maps a huge page more than asked, then unmaps the room around the aligned part.
  const size_t mappedBytes = MappedBytes(bytes);
  const size_t slackBytes = mappedBytes + kHugePageBytes;
  void* mapping = mmap(nullptr, slackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(mapping);
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugePageBytes - 1) &
                                          ~uintptr_t(kHugePageBytes - 1));
  if (aligned > start) munmap(start, size_t(aligned - start));
  munmap(aligned + mappedBytes, size_t(start + slackBytes - (aligned + mappedBytes)));
  madvise(aligned, mappedBytes, MADV_HUGEPAGE);
  return aligned;
}

// The piece of a block starts right after its header, within its first kBlockBytes.
Block* NewBlock(JSONArena* arena, size_t bytes, Block* next) {
  void* memory = bytes < kHugePageBytes ? ::operator new(bytes, kBlockAlignment) : MapHugePages(bytes);
  auto* block = static_cast<Block*>(memory);
  block->arena = arena;
  block->next = next;
  block->bytes = bytes;
  return block;
}

void FreeBlock(Block* block) {
  if (block->bytes < kHugePageBytes)
    ::operator delete(block, kBlockAlignment);
  else
    munmap(block, MappedBytes(block->bytes));
}

}  // namespace

void* JSONArena::CutFromNewBlock(size_t bytes) {
  if (bytes > kBlockBytes - sizeof(Block)) {
    // An oversized piece gets a block of its own; the current block stays current.
    m_pBlocks = NewBlock(this, sizeof(Block) + bytes, m_pBlocks);
    return m_pBlocks + 1;
  }
  if (m_pEnd == m_pAllocationEnd) {
    m_pBlocks = NewBlock(this, m_iAllocationBytes, m_pBlocks);
    m_pEnd = reinterpret_cast<char*>(m_pBlocks);
    m_pAllocationEnd = m_pEnd + m_iAllocationBytes;
    if (m_iAllocationBytes < kMostAllocationBytes) m_iAllocationBytes *= 2;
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
