// Memory for the JSON reader's trees. While a parse runs, its elements, key pairs and their
// arrays are cut from one arena of large blocks instead of one heap block each; every piece
// keeps the arena counted, and the arena goes with its last piece. The texts of a parse come from
// its arena too, uncounted, held by the piece that owns them. So a tree is still deleted
// element by element, and a subtree may outlive its root. Memory taken outside a parse comes
// from the heap. A tree's pieces are freed by one thread at a time, as for any tree.
#pragma once

#include <cstddef>

namespace zyr {

class JSONArena;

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

// At least 8-byte aligned.
void* TakeJSONMemory(size_t bytes);
void FreeJSONMemory(void* memory);

// Room for a text of the parse running on this thread (null when none runs). It is not freed
// on its own: it lasts as long as the arena, which the piece owning the text keeps.
char* TakeJSONText(size_t bytes);

}  // namespace zyr
