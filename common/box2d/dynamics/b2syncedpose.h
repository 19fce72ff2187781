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

// Bit for bit, so that only a repetition of the very same computation compares equal. The
// transform comes first: a body that moved differs there and costs one comparison.
inline bool b2SamePose(const b2SyncedPose& pose, const b2Transform& xf, const b2Sweep& sweep) {
  return std::memcmp(&pose.xf, &xf, sizeof(xf)) == 0 &&
         std::memcmp(&pose.localCenter, &sweep.localCenter, sizeof(b2Vec2)) == 0 &&
         std::memcmp(&pose.c0, &sweep.c0, sizeof(b2Vec2)) == 0 && std::memcmp(&pose.a0, &sweep.a0, sizeof(float)) == 0;
}
