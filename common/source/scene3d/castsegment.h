// A straight move as the object casts take it: start, end, the move end - start and its unit
// direction (left as it is when nearly zero).
#pragma once

#include "core/zyrvector.h"

namespace zyr {

// Where the closest distance of every cast starts.
inline constexpr float kNoHitDistance = 1e9f;

struct CastSegment {
  CastSegment(float x1, float y1, float z1, float x2, float y2, float z2)
      : start(x1, y1, z1), end(x2, y2, z2), move(x2 - x1, y2 - y1, z2 - z1), direction(move) {
    direction.Normalize();
  }
  CastSegment(const ZYRVector& start, const ZYRVector& move, const ZYRVector& direction)
      : start(start), end(start.x + move.x, start.y + move.y, start.z + move.z), move(move), direction(direction) {}

  ZYRVector start, end, move, direction;
};

}  // namespace zyr
