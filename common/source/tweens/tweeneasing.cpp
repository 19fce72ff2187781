// The nine easing curves, in float32 with the engine's float pi.
#include <cmath>

#include "core/degrees.h"
#include "tweens/tween.h"

namespace zyr {
namespace {

float Blend(float begin, float end, float f) { return begin + (end - begin) * f; }

}  // namespace

float Tween::InterpolateSmooth1(float begin, float end, float t) { return Blend(begin, end, (3 - 2 * t) * t * t); }

float Tween::InterpolateSmooth2(float begin, float end, float t) {
  if (t < 0.5f) return Blend(begin, end, 8 * t * t * t * t);
  const float s = 1 - t;
  return Blend(begin, end, 1 - 8 * s * s * s * s);
}

float Tween::InterpolateEaseIn1(float begin, float end, float t) { return Blend(begin, end, t * t); }

float Tween::InterpolateEaseIn2(float begin, float end, float t) {
  return Blend(begin, end, t * std::pow(256.0f, t - 1));
}

float Tween::InterpolateEaseOut1(float begin, float end, float t) {
  const float s = 1 - t;
  return Blend(begin, end, 1 - s * s);
}

float Tween::InterpolateEaseOut2(float begin, float end, float t) {
  return Blend(begin, end, 1 - (1 - t) * std::pow(256.0f, -t));
}

float Tween::InterpolateBounce(float begin, float end, float t) {
  const float f = 1 + (t - 1) * std::pow(2.0f, -3 * t) * std::fabs(std::sin(2.5f * kPi * t - kHalfPi));
  return Blend(begin, end, f);
}

float Tween::InterpolateOvershoot(float begin, float end, float t) {
  const float f = 1 + (1 - t) * std::pow(2.0f, -5 * t) * std::sin(3 * kPi * t - kHalfPi);
  return Blend(begin, end, f);
}

}  // namespace zyr
