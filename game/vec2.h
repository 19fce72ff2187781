// The game's two-float vector: positions, directions and offsets in virtual pixels.
#pragma once

#include <cmath>

struct Vec2 {
  float x = 0, y = 0;

  Vec2 add(Vec2 other) const { return {x + other.x, y + other.y}; }
  float length() const { return std::sqrt(x * x + y * y); }
  // A zero vector gives NaN components, as callers always pass a heading.
  void normalise() {
    const float l = length();
    x /= l;
    y /= l;
  }
};

inline float distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}
