// The door of the 2D world: a number that reaches Box2D (a body's transform, size and shapes, its
// mass data, a joint's points and targets, the step and the world's scale) is checked where it
// reaches the library, whatever road it came by. A value that is no number or infinite, or so
// large that the solver's float products would overflow, would spoil the bodies it reaches and,
// through their contacts and joints, others. Such a value is refused with a warning and nothing
// changes. The commands check the other numbers they hand to the world (velocities, forces,
// damping ...) for finiteness alone.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zyr {

// The limits, in world units. A length up to 1e9 squares to 1e18, and a mass up to 1e20 times
// such a square (the inertia, and its shift to the centre of mass) stays below the float range of
// about 3.4e38; a step up to 5 seconds keeps the solver's time products as small.
constexpr double kWorldLengthLimit = 1e9;  // positions, sizes, shape reach, centres of mass, joint points, lengths and ratios
constexpr double kBodyMassLimit = 1e20;
constexpr double kStepLimit = 5;  // seconds

// Worse outcomes order later.
enum class WorldFit { kFits, kTooLarge, kNotFinite };

// kNotFinite when a value is no number or infinite, else kTooLarge when one's magnitude is above
// the limit. Values are doubles so that products of floats may be checked before they overflow.
WorldFit FitWorld(std::initializer_list<double> values, double limit);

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
