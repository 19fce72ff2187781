// The JSON arena. Memory comes in blocks aligned to their standard size, each starting with a
// header that names its arena (null for a piece taken outside a parse, which has a block of its
// own), so a piece finds its arena from its address alone and carries no word of its own.
#include "files/jsonarena.h"

#include <cstdint>
#include <new>

namespace zyr {

namespace {

// The C library cuts an aligned block from twice its size; that stays below the size it maps
// afresh from the system, so blocks come from the heap without a system call each.
constexpr size_t kBlockBytes = 32 * 1024;
constexpr std::align_val_t kBlockAlignment{kBlockBytes};

struct Block {
  JSONArena* arena;
  Block* next;
};
static_assert(sizeof(Block) % 8 == 0, "pieces stay 8-byte aligned");

// The piece of a block starts right after its header, within its first kBlockBytes.
Block* NewBlock(JSONArena* arena, size_t bytes, Block* next) {
  auto* block = static_cast<Block*>(::operator new(bytes, kBlockAlignment));
  block->arena = arena;
  block->next = next;
  return block;
}

void FreeBlock(Block* block) { ::operator delete(block, kBlockAlignment); }

Block* BlockOf(void* piece) {
  return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(piece) & ~uintptr_t(kBlockBytes - 1));
}

}  // namespace

class JSONArena {
 public:
  void* Take(size_t bytes) {
    ++m_iPieces;
    return Cut(bytes);
  }

  // Memory that lasts until the arena goes.
  void* Cut(size_t bytes) {
    if (bytes > kBlockBytes - sizeof(Block)) {
      // An oversized piece gets a block of its own; the current block stays current.
      m_pBlocks = NewBlock(this, sizeof(Block) + bytes, m_pBlocks);
      return m_pBlocks + 1;
    }
    if (size_t(m_pEnd - m_pNext) < bytes) {
      m_pBlocks = NewBlock(this, kBlockBytes, m_pBlocks);
      m_pNext = reinterpret_cast<char*>(m_pBlocks + 1);
      m_pEnd = reinterpret_cast<char*>(m_pBlocks) + kBlockBytes;
    }
    void* piece = m_pNext;
    m_pNext += bytes;
    return piece;
  }

  void Hold() { ++m_iPieces; }

  // Frees the arena when nothing holds it any more.
  void Release() {
    if (--m_iPieces) return;
    for (Block* block = m_pBlocks; block;) {
      Block* next = block->next;
      FreeBlock(block);
      block = next;
    }
    delete this;
  }

 private:
  Block* m_pBlocks = nullptr;
  char* m_pNext = nullptr;
  char* m_pEnd = nullptr;
  size_t m_iPieces = 0;
};

namespace {

thread_local JSONArena* t_pArena = nullptr;

}  // namespace

JSONArenaScope::JSONArenaScope() : m_pArena(new JSONArena), m_pOuter(t_pArena) {
  m_pArena->Hold();
  t_pArena = m_pArena;
}

JSONArenaScope::~JSONArenaScope() {
  t_pArena = m_pOuter;
  m_pArena->Release();
}

void* TakeJSONMemory(size_t bytes) {
  bytes = (bytes + 7) / 8 * 8;
  return t_pArena ? t_pArena->Take(bytes) : NewBlock(nullptr, sizeof(Block) + bytes, nullptr) + 1;
}

char* TakeJSONText(size_t bytes) {
  return t_pArena ? static_cast<char*>(t_pArena->Cut((bytes + 7) / 8 * 8)) : nullptr;
}

void FreeJSONMemory(void* memory) {
  if (!memory) return;
  Block* block = BlockOf(memory);
  if (block->arena)
    block->arena->Release();
  else
    FreeBlock(block);
}

}  // namespace zyr
