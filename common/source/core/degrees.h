// Degrees to radians as the engine's angle commands (Sin, Cos, Tan) convert them, for code that
// needs a sine and cosine of one angle together.
#pragma once

namespace zyr {

// Multiply first, then divide: other orders round differently.
inline float DegreesToRadians(float degrees) { return degrees * 3.1415927f / 180.0f; }

}  // namespace zyr
