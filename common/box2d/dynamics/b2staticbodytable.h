// An island's table of the static bodies it touches, sorted by address. One static body can be
// part of several islands solved at the same time, each with its own solver index for it.
#pragma once

#include "box2d/b2_time_step.h"

class b2Body;

struct b2StaticBodyEntry {
  const b2Body* body;
  int32 index;  // the body's solver index in this island
};

// The solver index of body in the sorted table by bisection; -1 when absent.
int32 b2FindStaticBody(const b2StaticBodyEntry* table, int32 count, const b2Body* body);

// A static body's index comes from the table when there is one; every other body's is its island
// index.
int32 b2SolverIndex(const b2Body* body, const b2StaticBodyEntry* table, int32 count);

inline int32 b2SolverIndex(const b2Body* body, const b2SolverData& data) {
  return b2SolverIndex(body, data.staticBodies, data.staticBodyCount);
}
