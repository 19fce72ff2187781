/*
 * Finds a body's index in the solver arrays: a static body by bisection of the island's
 * address-sorted table, any other from the body itself.
 */
#include "dynamics/b2staticbodytable.h"

#include <cstdint>

#include "box2d/b2_body.h"

int32 b2FindStaticBody(const b2StaticBodyEntry* table, int32 count, const b2Body* body) {
  const auto key = reinterpret_cast<uintptr_t>(body);
  int32 low = 0;
  // An empty table gives -1 here, so the loop is skipped and the body counts as absent.
  int32 high = count - 1;
  while (high >= low) {
    const int32 middle = (low + high) / 2;
    const auto address = reinterpret_cast<uintptr_t>(table[middle].body);
    if (address == key) return table[middle].index;
    if (key < address) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

int32 b2SolverIndex(const b2Body* body, const b2StaticBodyEntry* table, int32 count) {
  // Without a table, static bodies use their island index too.
  if (table && body->m_type == b2_staticBody) return b2FindStaticBody(table, count, body);
  return body->m_islandIndex;
}
