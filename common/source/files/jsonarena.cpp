// The JSON arena's blocks.
#include "files/jsonarena.h"

#include <new>

#include <winapi/winapi_kernel.h>

#include "files/jsonregioncache.h"

namespace zyr {

// Blocks are cut from allocations of one block, then two, doubling up to 16 MiB, so that a small
// document takes little memory and a large one few allocations. The C library aligns the small
// ones at the cost of at most one block's room. From 2 MiB on, an allocation is a region of large
// pages of its own (aligned to a huge page and advised to be backed by huge pages), so that a large
// tree's fresh memory faults in 2 MiB at a time instead of 4 KiB. A tree gives its regions to a
// cache that keeps up to 128 MiB of them for the next parses, so that parsing large documents
// one after another does not fault and zero the same amount of fresh memory each time.
// Of these, the last 80 MiB kept stay as they are, unreset: the regions of one tree of a 10 MB
// document (2 + 4 + 8 + 4 * 16 MiB), whose reset would cost about 8 % of the next parse. Like the
// up to 128 MiB of free heap the engine keeps between frames, they stay the process's until taken
// again. Older regions are reset.
constexpr size_t kBlockBytes = JSONArena::kBlockBytes;
constexpr size_t kHugePageBytes = 2 * 1024 * 1024;
constexpr size_t kMostAllocationBytes = 16 * 1024 * 1024;
constexpr size_t kMostKeptBytes = 128 * 1024 * 1024;
constexpr size_t kMostUnresetBytes = 80 * 1024 * 1024;
constexpr std::align_val_t kBlockAlignment{kBlockBytes};
static_assert(sizeof(JSONArena::Block) % 8 == 0, "pieces stay 8-byte aligned");

namespace {

using Block = JSONArena::Block;

constinit JSONRegionCache keptRegions(kMostKeptBytes, kMostUnresetBytes);

// A large-page region's size is a whole number of large pages.
size_t RegionBytes(size_t bytes) {
  const size_t pageBytes = winapi::GetLargePageMinimum();
  return (bytes + pageBytes - 1) / pageBytes * pageBytes;
}

void* TakeLargePages(size_t bytes) {
  const size_t regionBytes = RegionBytes(bytes);
  if (void* region = keptRegions.Take(regionBytes)) return region;
  void* region = winapi::VirtualAlloc(nullptr, regionBytes,
                                      winapi::MEM_COMMIT | winapi::MEM_RESERVE | winapi::MEM_LARGE_PAGES,
                                      winapi::PAGE_READWRITE);
  if (!region) throw std::bad_alloc();
  return region;
}

// The piece of a block starts right after its header, within its first kBlockBytes.
Block* NewBlock(JSONArena* arena, size_t bytes, Block* next) {
  void* memory = bytes < kHugePageBytes ? ::operator new(bytes, kBlockAlignment) : TakeLargePages(bytes);
  auto* block = static_cast<Block*>(memory);
  block->arena = arena;
  block->next = next;
  block->bytes = bytes;
  return block;
}

void FreeBlock(Block* block) {
  if (block->bytes < kHugePageBytes)
    ::operator delete(block, kBlockAlignment);
  else if (!keptRegions.Keep(block, RegionBytes(block->bytes)))
    winapi::VirtualFree(block, 0, winapi::MEM_RELEASE);
}

}  // namespace

void* JSONArena::CutFromNewBlock(Room& room, size_t bytes) {
  if (bytes > kBlockBytes - sizeof(Block)) {
    // An oversized piece or text gets a block of its own; the rooms stay as they are.
    m_pBlocks = NewBlock(this, sizeof(Block) + bytes, m_pBlocks);
    return m_pBlocks + 1;
  }
  if (m_pAllocationNext == m_pAllocationEnd) {
    m_pBlocks = NewBlock(this, m_iAllocationBytes, m_pBlocks);
    m_pAllocationNext = reinterpret_cast<char*>(m_pBlocks);
    m_pAllocationEnd = m_pAllocationNext + m_iAllocationBytes;
    if (m_iAllocationBytes < kMostAllocationBytes) m_iAllocationBytes *= 2;
  }
  auto* block = reinterpret_cast<Block*>(m_pAllocationNext);
  block->arena = this;
  m_pAllocationNext += kBlockBytes;
  room.next = reinterpret_cast<char*>(block + 1) + bytes;
  room.end = m_pAllocationNext;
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
  m_pArena->Release(1);
}

void* TakeJSONMemoryOutsideAParse(size_t bytes) {
  return NewBlock(nullptr, sizeof(Block) + bytes, nullptr) + 1;
}

void FreeJSONMemoryOutsideAParse(Block* block) { FreeBlock(block); }

}  // namespace zyr
