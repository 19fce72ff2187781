// Scalar math commands: trigonometry in degrees or radians, rounding to integers, and the
// Bezier curve of the 2D skeleton key frames. All single precision.
#include <cmath>
#include <cstdint>

#include "core/degrees.h"
#include "zyr.h"

namespace zyr {

namespace {

// Multiply first, then divide: other orders round differently.
float ToDegrees(float radians) { return radians * 180.0f / kPi; }

// A whole value to int32; NaN, infinities and anything outside the 32-bit range give INT32_MIN
// (what the processor's conversion gives, without the undefined cast).
int32_t WholeToInt(float whole) {
  if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

}  // namespace

float Sin(float angle) { return std::sin(DegreesToRadians(angle)); }
float Cos(float angle) { return std::cos(DegreesToRadians(angle)); }
float Tan(float angle) { return std::tan(DegreesToRadians(angle)); }
float SinRad(float angle) { return std::sin(angle); }
float CosRad(float angle) { return std::cos(angle); }
float TanRad(float angle) { return std::tan(angle); }
float ASin(float value) { return ToDegrees(std::asin(value)); }
float ACos(float value) { return ToDegrees(std::acos(value)); }
float ATan(float value) { return ToDegrees(std::atan(value)); }
float ASinRad(float value) { return std::asin(value); }
float ACosRad(float value) { return std::acos(value); }
float ATanRad(float value) { return std::atan(value); }
float ATan2(float y, float x) { return ToDegrees(std::atan2(y, x)); }
float ATan2Rad(float y, float x) { return std::atan2(y, x); }

float ATanFull(float x, float y) {
  if (x == 0) return y <= 0 ? 0.0f : 180.0f;
  if (y == 0) return x >= 0 ? 90.0f : 270.0f;
  if (x > 0) return y < 0 ? ATan(-x / y) : ATan(y / x) + 90.0f;
  return y > 0 ? ATan(-x / y) + 180.0f : ATan(y / x) + 270.0f;
}

float ATanFullRad(float x, float y) {
  if (x == 0) return y <= 0 ? 0.0f : kPi;
  if (y == 0) return x >= 0 ? 1.5707964f : 4.712389f;
  if (x > 0) return y < 0 ? std::atan(-x / y) : std::atan(y / x) + 1.5707964f;
  return y > 0 ? std::atan(-x / y) + kPi : std::atan(y / x) + 4.712389f;
}

float Abs(float value) { return value < 0 ? -value : value; }
float Sqrt(float value) { return value > 0 ? std::sqrt(value) : 0.0f; }
float Pow(float base, float exponent) { return std::pow(base, exponent); }
float Ln(float value) { return std::log(value); }
float FMod(float a, float b) { return b == 0 ? 0.0f : std::fmod(a, b); }

int32_t Mod(int32_t a, int32_t b) {
  // INT32_MIN / -1 overflows; its remainder is 0.
  if (b == 0 || b == -1) return 0;
  return a % b;
}

int32_t Floor(float value) { return WholeToInt(std::floor(value)); }
int32_t Ceil(float value) { return WholeToInt(std::ceil(value)); }
int32_t Trunc(float value) { return WholeToInt(std::trunc(value)); }
// nearbyint rounds in the default mode, to nearest with halves to even.
int32_t Round(float value) { return WholeToInt(std::nearbyint(value)); }

float BezierValue(float c1, float c2, float t) {
  return ((1 + 3 * c1 - 3 * c2) * t + (3 * c2 - 6 * c1)) * t * t + 3 * c1 * t;
}

float BezierSlope(float c1, float c2, float t) {
  return (3 + 9 * c1 - 9 * c2) * t * t + 2 * (3 * c2 - 6 * c1) * t + 3 * c1;
}

}  // namespace zyr
