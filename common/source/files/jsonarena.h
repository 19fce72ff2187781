// Memory for the JSON reader's trees. While a parse runs, its elements, key pairs and their
// arrays are cut from one arena of large blocks instead of one heap block each; every piece
// keeps the arena counted, and the arena goes with its last piece. The texts of a parse come from
// its arena too, uncounted, held by the piece that owns them, packed in blocks of their own
// without the pieces' 8-byte alignment, which would nearly double their bytes. So a tree is
// still deleted element by element, and a subtree may outlive its root. Memory taken outside a
// parse comes from the heap. A tree's pieces are freed by one thread at a time, as for any tree.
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

  // Memory that holds the arena until it is released.
  void* Take(size_t bytes) {
    ++m_iPieces;
    return Cut(m_pieces, bytes);
  }
  // Room for a text, which lasts until the arena goes.
  char* CutText(size_t bytes) { return static_cast<char*>(Cut(m_texts, bytes)); }
  void Hold() { ++m_iPieces; }
  // Frees the arena when nothing holds it any more.
  void Release(size_t pieces) {
    m_iPieces -= pieces;
    if (m_iPieces == 0) Free();
  }

 private:
  // The room left in the block that pieces, or texts, are cut from.
  struct Room {
    char* next = nullptr;
    char* end = nullptr;
  };

  void* Cut(Room& room, size_t bytes) {
    if (bytes > size_t(room.end - room.next)) return CutFromNewBlock(room, bytes);
    void* piece = room.next;
    room.next += bytes;
    return piece;
  }
  void* CutFromNewBlock(Room& room, size_t bytes);
  void Free();

  Block* m_pBlocks = nullptr;  // the allocations, last first
  Room m_pieces;
  Room m_texts;
  char* m_pAllocationNext = nullptr;  // where the next block is cut
  char* m_pAllocationEnd = nullptr;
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
inline char* TakeJSONText(size_t bytes) { return t_pJSONArena ? t_pJSONArena->CutText(bytes) : nullptr; }

}  // namespace zyr
