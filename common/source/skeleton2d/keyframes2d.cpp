/*
 * Blends colours and angles between two key frames. The caller passes the fraction of the way to
 * the next key frame, or null when one key frame alone gives the value. Stepped classes ignore
 * both and hold their own value, while curved ones pass the fraction through their Bezier curve
 * and then reuse the linear blend of their base class.
 */
#include "skeleton2d/keyframes2d.h"

#include <cmath>

#include "zyr.h"

namespace zyr {

float Anim2DCurve::Ease(float t, float tolerance) const {
  float s = t;
  for (int step = 0; step < 10; ++step) {
    const float slope = BezierSlope(x1, x2, s);
    const float next = s - (BezierValue(x1, x2, s) - t) / slope;
    // A flat or broken step leads nowhere: keep the last parameter.
    if (slope == 0 || !std::isfinite(next)) break;
    const bool close = std::fabs(next - s) <= tolerance;
    s = next;
    if (close) break;
  }
  return BezierValue(y1, y2, s);
}

void Anim2DKeyFrameColor::Interpolate(const Anim2DKeyFrameColor* next, float t, uint8_t& red, uint8_t& green,
                                      uint8_t& blue, uint8_t& alpha) const {
  if (!next) next = this;
  auto channel = [t](uint8_t own, uint8_t to) {
    return uint8_t(Round(float(own) + (float(to) - float(own)) * t));
  };
  red = channel(m_iRed, next->m_iRed);
  green = channel(m_iGreen, next->m_iGreen);
  blue = channel(m_iBlue, next->m_iBlue);
  alpha = channel(m_iAlpha, next->m_iAlpha);
}

void Anim2DKeyFrameColorStepped::Interpolate(const Anim2DKeyFrameColor*, float, uint8_t& red, uint8_t& green,
                                             uint8_t& blue, uint8_t& alpha) const {
  Anim2DKeyFrameColor::Interpolate(nullptr, 0, red, green, blue, alpha);
}

void Anim2DKeyFrameColorCurved::Interpolate(const Anim2DKeyFrameColor* next, float t, uint8_t& red, uint8_t& green,
                                            uint8_t& blue, uint8_t& alpha) const {
  // Without a next key frame both ends of the blend are this one, so the fraction has no effect
  // and the curve need not be solved.
  Anim2DKeyFrameColor::Interpolate(next, next ? m_curve.Ease(t, 0.00001f) : 0, red, green, blue, alpha);
}

namespace {

// Adds to low the whole turns that bring high - low to at most 180, in one step: counting turns
// one at a time would never end where adding 360 to a large angle changes nothing.
void RaiseToWithinHalfTurn(float& low, float high) {
  const float distance = high - low;
  // From 10 to 350 the distance is 340, ceil(160 / 360) gives one turn, and low becomes 370, which
  // is 20 from high. An infinite distance is left alone, as no number of turns could close it.
  if (distance > 180 && std::isfinite(distance)) low += 360 * std::ceil((distance - 180) / 360);
}

}  // namespace

void ShorterWay2D(float& from, float& to) {
  if (from < to) {
    RaiseToWithinHalfTurn(from, to);
  } else {
    RaiseToWithinHalfTurn(to, from);
  }
}

void Anim2DKeyFrameRotation::Interpolate(const Anim2DKeyFrameRotation* next, float t, float& angle) const {
  float a = m_fAngle, b = next ? next->m_fAngle : m_fAngle;
  // The turns go into local copies, so the key frames keep their angles. From 350 to 10 the blend
  // runs towards 370 and stands at 360 halfway.
  ShorterWay2D(a, b);
  angle = a + (b - a) * t;
}

void Anim2DKeyFrameRotationStepped::Interpolate(const Anim2DKeyFrameRotation*, float, float& angle) const {
  angle = m_fAngle;
}

void Anim2DKeyFrameRotationCurved::Interpolate(const Anim2DKeyFrameRotation* next, float t, float& angle) const {
  Anim2DKeyFrameRotation::Interpolate(next, next ? m_curve.Ease(t, 0.0001f) : 0, angle);
}

}  // namespace zyr
