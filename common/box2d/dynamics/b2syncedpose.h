// Where a body's fixtures were last synchronised with the broad-phase. Synchronising them again
// from the same sweep to the same transform computes the same bounds, which the broad-phase's fat
// bounds already hold: nothing moves and nothing is buffered, so the work can be skipped.
#pragma once

#include <cstring>

#include "box2d/b2_math.h"

struct b2SyncedPose {
  b2Transform xf;
  b2Vec2 localCenter;
  b2Vec2 c0;
  float a0;
};

// Bit for bit, so that only a repetition of the very same computation compares equal.
inline bool b2SamePose(const b2SyncedPose& pose, const b2Transform& xf, const b2Sweep& sweep) {
  const b2SyncedPose now = {xf, sweep.localCenter, sweep.c0, sweep.a0};
  return std::memcmp(&pose, &now, sizeof(now)) == 0;
}
