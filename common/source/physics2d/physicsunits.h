// Virtual units (the commands) to world units (the 2D world) and back: x is scaled, y is also
// divided by the unit aspect, so that a virtual square is square in the world.
#pragma once

#include "box2d/b2_math.h"
#include "frame/display.h"
#include "physics2d/physicssettings.h"

namespace zyr {

inline float PhysicsScale() { return GetPhysicsSettings().scale; }
// The width-to-height ratio of one virtual unit on the display.
inline float PhysicsAspect() { return GetDisplayState().physicsAspect; }
inline b2Vec2 ToPhysics(float x, float y) { return b2Vec2(x * PhysicsScale(), y / PhysicsAspect() * PhysicsScale()); }
// The same in doubles, for the world's door (physics2d/finitevalues.h), which checks a value
// before any product of floats could overflow.
inline double PhysicsX(double x) { return x * PhysicsScale(); }
inline double PhysicsY(double y) { return y / PhysicsAspect() * PhysicsScale(); }
inline float ToVirtualX(float x) { return x / PhysicsScale(); }
inline float ToVirtualY(float y) { return y * PhysicsAspect() / PhysicsScale(); }

}  // namespace zyr
