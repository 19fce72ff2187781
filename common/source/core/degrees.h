// Pi and the degree-radian factors as floats, and degrees to radians as the engine's angle
// commands (Sin, Cos, Tan) convert them, for code that needs a sine and cosine of one angle
// together.
#pragma once

namespace zyr {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.295776f;

// Multiply first, then divide: other orders round differently.
inline float DegreesToRadians(float degrees) { return degrees * 3.1415927f / 180.0f; }

}  // namespace zyr
