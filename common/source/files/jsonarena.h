// Memory for the JSON reader's trees. While a parse runs, its elements, key pairs and their
// arrays are cut from one arena of large blocks instead of one heap block each; every piece
// keeps the arena counted, and the arena goes with its last piece. The texts of a parse come from
// its arena too, uncounted, held by the piece that owns them. So a tree is still deleted
// element by element, and a subtree may outlive its root. Memory taken outside a parse comes
// from the heap. A tree's pieces are freed by one thread at a time, as for any tree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr {

class JSONArena {
 public:
  // Memory comes in blocks aligned to their standard size, each starting with a header that
  // names its arena (null for a piece taken outside a parse, which has a block of its own), so
  // a piece finds its arena from its address alone and carries no word of its own. The blocks
  // are cut from larger allocations, whose first headers link and size them.
  static constexpr size_t kBlockBytes = 32 * 1024;
  struct Block {
    JSONArena* arena;
    Block* next;  // the arena's next allocation, in the first block of each
    size_t bytes;  // of the allocation, in its first block
  };
  static Block* BlockOf(void* piece) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(piece) & ~uintptr_t(kBlockBytes - 1));
  }

  // Memory that lasts until the arena goes.
  void* Cut(size_t bytes) {
    if (bytes > size_t(m_pEnd - m_pNext)) return CutFromNewBlock(bytes);
    void* piece = m_pNext;
    m_pNext += bytes;
    return piece;
  }
  // Memory that holds the arena until it is released.
  void* Take(size_t bytes) {
    ++m_iPieces;
    return Cut(bytes);
  }
  void Hold() { ++m_iPieces; }
  // Frees the arena when nothing holds it any more.
  void Release(size_t pieces) {
    m_iPieces -= pieces;
    if (m_iPieces == 0) Free();
  }

 private:
  void* CutFromNewBlock(size_t bytes);
  void Free();

  Block* m_pBlocks = nullptr;  // the allocations, last first
  char* m_pNext = nullptr;
  char* m_pEnd = nullptr;  // of the current block
  char* m_pAllocationEnd = nullptr;  // of the allocation the current block was cut from
  size_t m_iAllocationBytes = kBlockBytes;  // of the next allocation
  size_t m_iPieces = 0;
};

// The arena of the parse running on this thread, or null.
extern thread_local constinit JSONArena* t_pJSONArena;

// Gives the pieces taken on this thread to a new arena until it ends.
class JSONArenaScope {
 public:
  JSONArenaScope();
  JSONArenaScope(const JSONArenaScope&) = delete;
  JSONArenaScope& operator=(const JSONArenaScope&) = delete;
  ~JSONArenaScope();

 private:
  JSONArena* m_pArena;
  JSONArena* m_pOuter;  // the scope of a parse started while this one runs is undone in order
};

void* TakeJSONMemoryOutsideAParse(size_t bytes);
void FreeJSONMemoryOutsideAParse(JSONArena::Block* block);

// At least 8-byte aligned.
inline void* TakeJSONMemory(size_t bytes) {
  bytes = (bytes + 7) / 8 * 8;
  return t_pJSONArena ? t_pJSONArena->Take(bytes) : TakeJSONMemoryOutsideAParse(bytes);
}

// Frees pieces one after another, such as a container's. A run of pieces of one arena drops its
// count once, when the run ends, instead of once a piece, each drop waiting for the one before.
class JSONPieceFreer {
 public:
  JSONPieceFreer() = default;
  JSONPieceFreer(const JSONPieceFreer&) = delete;
  JSONPieceFreer& operator=(const JSONPieceFreer&) = delete;
  ~JSONPieceFreer() { EndRun(); }

  void Free(void* piece) {
    if (!piece) return;
    JSONArena::Block* block = JSONArena::BlockOf(piece);
    if (block->arena == m_pArena && m_pArena) {
      ++m_iPieces;
      return;
    }
    EndRun();
    if (!block->arena) return FreeJSONMemoryOutsideAParse(block);
    m_pArena = block->arena;
    m_iPieces = 1;
  }

 private:
  void EndRun() {
    if (m_pArena) m_pArena->Release(m_iPieces);
    m_pArena = nullptr;
  }

  JSONArena* m_pArena = nullptr;
  size_t m_iPieces = 0;
};

inline void FreeJSONMemory(void* memory) { JSONPieceFreer().Free(memory); }

// Room for a text of the parse running on this thread (null when none runs). It is not freed
// on its own: it lasts as long as the arena, which the piece owning the text keeps.
inline char* TakeJSONText(size_t bytes) {
  return t_pJSONArena ? static_cast<char*>(t_pJSONArena->Cut((bytes + 7) / 8 * 8)) : nullptr;
}

}  // namespace zyr
