// Key frames of 2D skeleton animations: records that hold a value from their time on, and five
// families of classes that interpolate towards the next key frame (linear, stepped, or eased along
// a cubic curve), with the sampling of a key-frame list at a time.
#pragma once

#include <cstdint>

#include "core/zyrstring.h"

namespace zyr {

class Bone2D;
class cSprite;

// Records without interpolation: the value holds from the key frame's time to the next one's.
struct Anim2DKeyFrameSprite {
  float m_fTime = 0;
  ZYRString m_sSpriteName;
  cSprite* m_pSprite = nullptr;  // one of the skeleton's sprites; none shows nothing
};

struct Anim2DKeyFrameBone {
  float m_fTime = 0;
  Bone2D* m_pBone = nullptr;  // a bone set's new parent, or a slot's new bone
};

struct Anim2DKeyFrameZOrder {
  float m_fTime = 0;
  int32_t m_iZOrder = 0;
};

// Brings two angles in degrees together for blending: whole turns are added to the smaller one
// until they are at most 180 apart.
void ShorterWay2D(float& from, float& to);

// The easing of a curved key frame: the cubic Bezier through (0, 0), (x1, y1), (x2, y2), (1, 1).
struct Anim2DCurve {
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  // The eased fraction for t: the curve's x solved for its parameter by Newton's method, then
  // its y there.
  float Ease(float t, float tolerance) const;
};

class Anim2DKeyFrameColor {
 public:
  virtual ~Anim2DKeyFrameColor() = default;
  // Writes the colour t of the way to next (0 at this key frame, 1 at next); with no next, this
  // key frame's own colour.
  virtual void Interpolate(const Anim2DKeyFrameColor* next, float t, uint8_t& red, uint8_t& green, uint8_t& blue,
                           uint8_t& alpha) const;

  float m_fTime = 0;
  uint8_t m_iRed = 0, m_iGreen = 0, m_iBlue = 0, m_iAlpha = 0;
};

class Anim2DKeyFrameColorStepped : public Anim2DKeyFrameColor {
 public:
  void Interpolate(const Anim2DKeyFrameColor* next, float t, uint8_t& red, uint8_t& green, uint8_t& blue,
                   uint8_t& alpha) const override;
};

class Anim2DKeyFrameColorCurved : public Anim2DKeyFrameColor {
 public:
  void Interpolate(const Anim2DKeyFrameColor* next, float t, uint8_t& red, uint8_t& green, uint8_t& blue,
                   uint8_t& alpha) const override;

  Anim2DCurve m_curve;
};

class Anim2DKeyFrameRotation {
 public:
  virtual ~Anim2DKeyFrameRotation() = default;
  // The angle in degrees, turning the shorter way round; it is not brought into any range.
  virtual void Interpolate(const Anim2DKeyFrameRotation* next, float t, float& angle) const;

  float m_fTime = 0;
  float m_fAngle = 0;
};

class Anim2DKeyFrameRotationStepped : public Anim2DKeyFrameRotation {
 public:
  void Interpolate(const Anim2DKeyFrameRotation* next, float t, float& angle) const override;
};

class Anim2DKeyFrameRotationCurved : public Anim2DKeyFrameRotation {
 public:
  void Interpolate(const Anim2DKeyFrameRotation* next, float t, float& angle) const override;

  Anim2DCurve m_curve;
};

// Position, scale and pivot offset key frames interpolate a pair of values alike; the family tag
// keeps their lists apart.
template <class Family>
class Anim2DKeyFrameXY {
 public:
  virtual ~Anim2DKeyFrameXY() = default;
  virtual void Interpolate(const Anim2DKeyFrameXY* next, float t, float& x, float& y) const {
    if (!next) t = 0;
    const float nextX = next ? next->m_fX : m_fX, nextY = next ? next->m_fY : m_fY;
    x = m_fX + (nextX - m_fX) * t;
    y = m_fY + (nextY - m_fY) * t;
  }

  float m_fTime = 0;
  float m_fX = 0, m_fY = 0;
};

template <class Family>
class Anim2DKeyFrameXYStepped : public Anim2DKeyFrameXY<Family> {
 public:
  void Interpolate(const Anim2DKeyFrameXY<Family>*, float, float& x, float& y) const override {
    x = this->m_fX;
    y = this->m_fY;
  }
};

template <class Family>
class Anim2DKeyFrameXYCurved : public Anim2DKeyFrameXY<Family> {
 public:
  void Interpolate(const Anim2DKeyFrameXY<Family>* next, float t, float& x, float& y) const override {
    Anim2DKeyFrameXY<Family>::Interpolate(next, next ? m_curve.Ease(t, 0.00001f) : 0, x, y);
  }

  Anim2DCurve m_curve;
};

struct Anim2DPositionFamily {};
struct Anim2DScaleFamily {};
struct Anim2DOffsetFamily {};  // x, y as fractions of the sprite's width and height
using Anim2DKeyFramePosition = Anim2DKeyFrameXY<Anim2DPositionFamily>;
using Anim2DKeyFramePositionStepped = Anim2DKeyFrameXYStepped<Anim2DPositionFamily>;
using Anim2DKeyFramePositionCurved = Anim2DKeyFrameXYCurved<Anim2DPositionFamily>;
using Anim2DKeyFrameScale = Anim2DKeyFrameXY<Anim2DScaleFamily>;
using Anim2DKeyFrameScaleStepped = Anim2DKeyFrameXYStepped<Anim2DScaleFamily>;
using Anim2DKeyFrameScaleCurved = Anim2DKeyFrameXYCurved<Anim2DScaleFamily>;
using Anim2DKeyFrameOffset = Anim2DKeyFrameXY<Anim2DOffsetFamily>;
using Anim2DKeyFrameOffsetStepped = Anim2DKeyFrameXYStepped<Anim2DOffsetFamily>;
using Anim2DKeyFrameOffsetCurved = Anim2DKeyFrameXYCurved<Anim2DOffsetFamily>;

// A key-frame list: its count and its array of pointers, which it owns (built by a loader in one
// piece, in ascending time order).
template <class K>
struct Anim2DKeyFrameList {
  Anim2DKeyFrameList() = default;
  Anim2DKeyFrameList(const Anim2DKeyFrameList&) = delete;
  Anim2DKeyFrameList& operator=(const Anim2DKeyFrameList&) = delete;
  ~Anim2DKeyFrameList() { Free(); }
  // Takes the key frames, replacing any held before.
  void Set(K** frames, uint32_t count) {
    Free();
    m_pFrames = frames;
    m_iCount = count;
  }
  void Free() {
    for (uint32_t i = 0; i < m_iCount; ++i) delete m_pFrames[i];
    delete[] m_pFrames;
    m_pFrames = nullptr;
    m_iCount = 0;
  }

  uint32_t m_iCount = 0;
  K** m_pFrames = nullptr;
};

// Where a list stands at time T: false when it yields nothing (empty, or T before its first key
// frame). Otherwise index is moved from its remembered place to the key frame at or before T
// (forward or back) and remembered there; exact is set when that key frame is T's value alone.
template <class K>
bool FindKeyFrame2D(const Anim2DKeyFrameList<K>& list, float time, uint32_t& index, bool& exact) {
  const uint32_t n = list.m_iCount;
  if (n == 0) return false;
  K* const* k = list.m_pFrames;
  if (index >= n) index = 0;
  const float at = k[index]->m_fTime;
  // The first key frame is read only when T lies before the remembered one (times ascend).
  if (time < at && time < k[0]->m_fTime) return false;
  exact = at == time || n == 1;
  if (exact) return true;
  if (time > at) {
    while (index < n - 1 && time > k[index + 1]->m_fTime) ++index;
  } else {
    while (index > 0 && k[index]->m_fTime > time) --index;
  }
  return true;
}

// A record list's key frame in effect at T, or none.
template <class K>
const K* SampleRecord2D(const Anim2DKeyFrameList<K>& list, float time, uint32_t& index) {
  bool exact = false;
  return FindKeyFrame2D(list, time, index, exact) ? list.m_pFrames[index] : nullptr;
}

// A class list's value at T into the outputs; false when the list yields nothing.
template <class K, class... Out>
bool SampleKeyFrames2D(const Anim2DKeyFrameList<K>& list, float time, uint32_t& index, Out&... out) {
  bool exact = false;
  if (!FindKeyFrame2D(list, time, index, exact)) return false;
  K* const* k = list.m_pFrames;
  if (exact || index == list.m_iCount - 1) {
    k[index]->Interpolate(nullptr, 0, out...);
    return true;
  }
  const float span = k[index + 1]->m_fTime - k[index]->m_fTime;
  if (span <= 0) {
    k[index + 1]->Interpolate(nullptr, 0, out...);
  } else {
    k[index]->Interpolate(k[index + 1], (time - k[index]->m_fTime) / span, out...);
  }
  return true;
}

}  // namespace zyr
