// The door of the 2D world: a number is checked where it reaches Box2D (a body's transform, size
// and shapes, mass data and motion, a joint's points, targets and motor, the step, gravity and the
// world's scale), whatever road it came by. A value that is no number or infinite, or so large that
// the solver's float products would overflow, would spoil the bodies it reaches and, through their
// contacts and joints, others. Such a value is refused with a warning and nothing changes.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zyr {

// The limits, in world units. A length up to 1e9 squares to 1e18, and a mass up to 1e18 times such
// a square (the inertia, and its shift to the centre of mass), a spring's stiffness (the mass
// times a squared frequency), the inverse of a joint's mass matrix (about the mass squared), or a
// momentum of such a mass and speed times such a length, stays below the float range of about
// 3.4e38. A step up to 5 seconds keeps the solver's time products as small.
// Lengths and speeds: positions, sizes, the reach of shapes, centres of mass, joint points, axes,
// lengths and ratios, velocities, angular velocities, gravity, motor speeds and spring frequencies.
constexpr double kWorldLengthLimit = 1e9;
// Masses, and the forces, impulses and torques that act on them.
constexpr double kWorldMassLimit = 1e18;
constexpr double kStepLimit = 5;  // seconds

// Worse outcomes order later.
enum class WorldFit { kFits, kTooLarge, kNotFinite };

// kNotFinite when a value is no number or infinite, else kTooLarge when one's magnitude is above
// the limit (INFINITY: finiteness alone). Doubles, so that products of floats are checked before
// they could overflow.
WorldFit FitWorld(std::initializer_list<double> values, double limit);
// A point or a length in virtual units, as a double so that a sum or a product of floats that the
// world cannot hold is still measured, not turned into infinity first.
struct VirtualPoint {
  double x, y;
};
// Virtual points taken to world units (physics2d/physicsunits.h).
WorldFit FitVirtual(std::initializer_list<VirtualPoint> points, double limit);

// True when the values fit; otherwise warns "Failed to " + action (+ the ID) + ", the values must
// be finite numbers", or ", the values are too large for the 2D world", and returns false.
bool WorldValues(WorldFit fit, const char* action);
bool WorldValues(WorldFit fit, const char* action, uint32_t id);
// For a refusal with an error text of its own for values that are not finite.
bool WorldValues(WorldFit fit, const char* action, const char* notFiniteError);
// The finiteness check alone.
bool FiniteValues(std::initializer_list<float> values, const char* action);
bool FiniteValues(std::initializer_list<float> values, const char* action, uint32_t id);

}  // namespace zyr
