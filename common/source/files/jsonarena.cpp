// The JSON arena: each piece is preceded by a word naming its arena, or null for the heap.
#include "files/jsonarena.h"

#include <algorithm>
#include <new>

namespace zyr {

class JSONArena {
 public:
  void* Take(size_t bytes) {
    if (size_t(m_pEnd - m_pNext) < bytes) AddBlock(bytes);
    void* piece = m_pNext;
    m_pNext += bytes;
    ++m_iPieces;
    return piece;
  }

  void Hold() { ++m_iPieces; }

  // Frees the arena when nothing holds it any more.
  void Release() {
    if (--m_iPieces) return;
    for (Block* block = m_pBlocks; block;) {
      Block* next = block->next;
      ::operator delete(block);
      block = next;
    }
    delete this;
  }

 private:
  struct Block {
    Block* next;
  };
  static constexpr size_t kFirstBlockBytes = 4 * 1024;
  static constexpr size_t kLargestBlockBytes = 64 * 1024;

  // Blocks double up to the largest size, so that a small parse stays small. They stay below the
  // size the C library maps afresh from the system, so a large parse reuses the freed heap instead
  // of faulting in new pages each time.
  void AddBlock(size_t bytes) {
    m_iNextBlockBytes = m_iNextBlockBytes ? std::min(2 * m_iNextBlockBytes, kLargestBlockBytes) : kFirstBlockBytes;
    const size_t size = std::max(m_iNextBlockBytes, bytes + sizeof(Block));
    auto* block = static_cast<Block*>(::operator new(size));
    block->next = m_pBlocks;
    m_pBlocks = block;
    m_pNext = reinterpret_cast<char*>(block + 1);
    m_pEnd = reinterpret_cast<char*>(block) + size;
  }

  Block* m_pBlocks = nullptr;
  char* m_pNext = nullptr;
  char* m_pEnd = nullptr;
  size_t m_iNextBlockBytes = 0;
  size_t m_iPieces = 0;
};

namespace {

thread_local JSONArena* t_pArena = nullptr;

constexpr size_t kHeaderBytes = 8;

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
  bytes = kHeaderBytes + (bytes + 7) / 8 * 8;
  auto* header = static_cast<JSONArena**>(t_pArena ? t_pArena->Take(bytes) : ::operator new(bytes));
  *header = t_pArena;
  return reinterpret_cast<char*>(header) + kHeaderBytes;
}

void FreeJSONMemory(void* memory) {
  if (!memory) return;
  auto* header = reinterpret_cast<JSONArena**>(static_cast<char*>(memory) - kHeaderBytes);
  if (*header)
    (*header)->Release();
  else
    ::operator delete(header);
}

}  // namespace zyr
