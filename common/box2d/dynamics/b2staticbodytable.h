// An island's table of the static bodies it touches, sorted by address. One static body can be
// part of several islands solved at the same time, each with its own solver index for it.
#pragma once

#include <cstdint>

#include "box2d/b2_body.h"
#include "box2d/b2_time_step.h"

struct b2StaticBodyEntry {
  const b2Body* body;
  int32 index;  // the body's solver index in this island
};

// The solver index of body in the sorted table by bisection; -1 when absent.
inline int32 b2FindStaticBody(const b2StaticBodyEntry* table, int32 count, const b2Body* body) {
  const auto key = reinterpret_cast<uintptr_t>(body);
  int32 low = 0;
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

// A static body's index comes from the table when there is one; every other body's is its island
// index. Inline: the contact solver and the joints ask for every constraint.
inline int32 b2SolverIndex(const b2Body* body, const b2StaticBodyEntry* table, int32 count) {
  if (table && body->m_type == b2_staticBody) return b2FindStaticBody(table, count, body);
  return body->m_islandIndex;
}

inline int32 b2SolverIndex(const b2Body* body, const b2SolverData& data) {
  return b2SolverIndex(body, data.staticBodies, data.staticBodyCount);
}
