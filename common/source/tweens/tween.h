// Tweens: a duration and one property record per tweenable value of a target, applied at a time
// along one of nine easing curves. Six kinds: sprite, text, text character, 3D object, camera and
// custom (free values read back by the caller). Main thread only.
#pragma once

#include <bit>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace zyr {

struct TweenWalk;

int32_t Round(float value);  // zyr.h: nearest, halves to even

enum TweenKind : int { kTweenSprite = 1, kTweenText, kTweenChar, kTweenObject, kTweenCamera, kTweenCustom };

// Easing codes 0 to 8; any other code switches a record off.
enum TweenInterpolation : int {
  kTweenLinear,
  kTweenSmooth1,
  kTweenSmooth2,
  kTweenEaseIn1,
  kTweenEaseIn2,
  kTweenEaseOut1,
  kTweenEaseOut2,
  kTweenBounce,
  kTweenOvershoot,
};

// Hands the value of one record to a target: float records as they are, int records rounded
// by the setter. The sub-index is the character index of a char tween.
using TweenSetter = void (*)(void* target, int32_t subIndex, float value);

template <class T>
struct TweenProperty {
  T begin = 0;
  T end = 0;
  int32_t interpolation = -1;
};

class Tween {
 public:
  explicit Tween(float duration) : m_fDuration(duration) {}
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  virtual int GetType() const = 0;
  // Applies the tween at the time (seconds) to the target; nothing for a null target, except
  // for the custom kind, which has none.
  virtual void Update(float time, void* target, int32_t subIndex) = 0;
  // Steps and applies the run of this tween's instances where the walk over the running list
  // stands (TweenInstance::UpdateRun).
  virtual void UpdateRun(TweenWalk& walk);

  float GetDuration() const { return m_fDuration; }
  // Stored as given; a duration of 0 or below counts as always at its end.
  void SetDuration(float duration) { m_fDuration = duration; }
  // The length the tween takes on a chain's timeline: a duration below 0 takes none.
  float GetSpan() const { return m_fDuration > 0 ? m_fDuration : 0; }
  // The time as a fraction 0..1 of the duration; at or past the end 1, for a duration without
  // end too (infinity / infinity would be no number).
  float NormalisedTime(float time) const {
    if (!(m_fDuration > 0) || time >= m_fDuration) return 1;
    return (time < 0 ? 0 : time) / m_fDuration;
  }

  // begin + (end - begin) * f(t) along one easing curve.
  using Curve = float (*)(float begin, float end, float t);
  static float InterpolateLinear(float begin, float end, float t) { return begin + (end - begin) * t; }
  static float InterpolateSmooth1(float begin, float end, float t);
  static float InterpolateSmooth2(float begin, float end, float t);
  static float InterpolateEaseIn1(float begin, float end, float t);
  static float InterpolateEaseIn2(float begin, float end, float t);
  static float InterpolateEaseOut1(float begin, float end, float t);
  static float InterpolateEaseOut2(float begin, float end, float t);
  static float InterpolateBounce(float begin, float end, float t);
  static float InterpolateOvershoot(float begin, float end, float t);
  // The curves by easing code.
  static constexpr Curve kCurves[] = {
      InterpolateLinear,  InterpolateSmooth1,  InterpolateSmooth2, InterpolateEaseIn1,   InterpolateEaseIn2,
      InterpolateEaseOut1, InterpolateEaseOut2, InterpolateBounce,  InterpolateOvershoot,
  };

  static bool IsEasing(int32_t code) { return uint32_t(code) < std::size(kCurves); }
  // Calls f with the easing code 0 to 8 as a compile-time constant (std::integral_constant), so
  // that kCurves[code] is a direct call, inlined where it can be: a loop applying one curve to
  // many values is built for that curve alone. Other codes call nothing.
  template <class F>
  static void WithCurve(int32_t code, F f) {
    switch (code) {
      case kTweenLinear:
        return f(std::integral_constant<int32_t, kTweenLinear>());
      case kTweenSmooth1:
        return f(std::integral_constant<int32_t, kTweenSmooth1>());
      case kTweenSmooth2:
        return f(std::integral_constant<int32_t, kTweenSmooth2>());
      case kTweenEaseIn1:
        return f(std::integral_constant<int32_t, kTweenEaseIn1>());
      case kTweenEaseIn2:
        return f(std::integral_constant<int32_t, kTweenEaseIn2>());
      case kTweenEaseOut1:
        return f(std::integral_constant<int32_t, kTweenEaseOut1>());
      case kTweenEaseOut2:
        return f(std::integral_constant<int32_t, kTweenEaseOut2>());
      case kTweenBounce:
        return f(std::integral_constant<int32_t, kTweenBounce>());
      case kTweenOvershoot:
        return f(std::integral_constant<int32_t, kTweenOvershoot>());
    }
  }
  // The curve of an easing code 0 to 8; inline for the per-frame walk. A code that is off
  // leaves begin, but callers pass only codes that are on.
  static float Interpolate(int32_t code, float begin, float end, float t) {
    float value = begin;
    WithCurve(code, [&](auto curve) { value = kCurves[curve](begin, end, t); });
    return value;
  }

 private:
  float m_fDuration;
};

// A record that is on, ready to apply: int records hold their ends as floats, which is how
// their curve takes them.
struct TweenStep {
  TweenSetter set;
  float begin;
  float end;
  int32_t interpolation;
};

// Applies the steps in their order to the target at the normalised time t.
inline void ApplySteps(const TweenStep* steps, int count, float t, void* target, int32_t subIndex) {
  for (const TweenStep* step = steps; step != steps + count; ++step)
    step->set(target, subIndex, Tween::Interpolate(step->interpolation, step->begin, step->end, t));
}

// The records of one kind: Floats float records, then Ints int records, numbered in that order.
// A bit per record that is on keeps the per-frame walk to the records in use.
template <int Floats, int Ints>
class TweenRecords {
 public:
  static_assert(Floats + Ints <= 32);

  void SetFloat(int record, float begin, float end, int32_t interpolation) {
    m_floats[record] = {begin, end, interpolation};
    Mark(record, interpolation);
  }
  void SetInt(int record, int32_t begin, int32_t end, int32_t interpolation) {
    m_ints[record - Floats] = {begin, end, interpolation};
    Mark(record, interpolation);
  }
  const TweenProperty<float>& GetFloat(int record) const { return m_floats[record]; }
  const TweenProperty<int32_t>& GetInt(int record) const { return m_ints[record - Floats]; }

  // The records that are on, in record order, each with its setter from the kind's table (one
  // per record); returns their count.
  int GetSteps(const TweenSetter (&setters)[Floats + Ints], TweenStep (&steps)[Floats + Ints]) const {
    int count = 0;
    for (uint32_t on = m_iOn; on; on &= on - 1) {
      const int record = std::countr_zero(on);
      if (record < Floats) {
        const TweenProperty<float>& p = m_floats[record];
        steps[count++] = {setters[record], p.begin, p.end, p.interpolation};
      } else {
        const TweenProperty<int32_t>& p = m_ints[record - Floats];
        steps[count++] = {setters[record], float(p.begin), float(p.end), p.interpolation};
      }
    }
    return count;
  }

 protected:
  // Hands every record that is on, in record order, to setFloat (record, value) or
  // setInt (record, rounded value).
  template <class SetFloat, class SetInt>
  void Evaluate(float t, SetFloat setFloat, SetInt setInt) const {
    for (uint32_t on = m_iOn; on; on &= on - 1) {
      const int record = std::countr_zero(on);
      if (record < Floats) {
        const TweenProperty<float>& p = m_floats[record];
        setFloat(record, Tween::Interpolate(p.interpolation, p.begin, p.end, t));
      } else {
        const TweenProperty<int32_t>& p = m_ints[record - Floats];
        setInt(record, Round(Tween::Interpolate(p.interpolation, float(p.begin), float(p.end), t)));
      }
    }
  }

 private:
  void Mark(int record, int32_t interpolation) {
    const uint32_t bit = uint32_t(1) << record;
    m_iOn = Tween::IsEasing(interpolation) ? m_iOn | bit : m_iOn & ~bit;
  }

  TweenProperty<float> m_floats[Floats];
  TweenProperty<int32_t> m_ints[Ints > 0 ? Ints : 1];
  uint32_t m_iOn = 0;
};

class TweenSprite final : public Tween, public TweenRecords<7, 4> {
 public:
  static constexpr int kKind = kTweenSprite;
  enum Record { kX, kY, kXByOffset, kYByOffset, kAngle, kSizeX, kSizeY, kRed, kGreen, kBlue, kAlpha };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
  void UpdateRun(TweenWalk& walk) override;
};

class TweenText final : public Tween, public TweenRecords<6, 4> {
 public:
  static constexpr int kKind = kTweenText;
  enum Record { kX, kY, kAngle, kSize, kSpacing, kLineSpacing, kRed, kGreen, kBlue, kAlpha };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
  void UpdateRun(TweenWalk& walk) override;
};

class TweenChar final : public Tween, public TweenRecords<3, 4> {
 public:
  static constexpr int kKind = kTweenChar;
  enum Record { kX, kY, kAngle, kRed, kGreen, kBlue, kAlpha };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
  void UpdateRun(TweenWalk& walk) override;
};

// Applying object and camera tweens belongs to the 3D scene; until it exists they hold their
// records and apply nothing.
class TweenObject final : public Tween, public TweenRecords<9, 4> {
 public:
  static constexpr int kKind = kTweenObject;
  enum Record { kX, kY, kZ, kAngleX, kAngleY, kAngleZ, kScaleX, kScaleY, kScaleZ, kRed, kGreen, kBlue, kAlpha };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
};

class TweenCamera final : public Tween, public TweenRecords<7, 0> {
 public:
  static constexpr int kKind = kTweenCamera;
  enum Record { kX, kY, kZ, kAngleX, kAngleY, kAngleZ, kFOV };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
};

template <class T>
struct TweenCustomValue {
  T current = 0;
  TweenProperty<T> record;
};

class TweenCustom final : public Tween {
 public:
  static constexpr int kKind = kTweenCustom;
  enum Record { kFloat1, kFloat2, kFloat3, kFloat4, kInteger1, kInteger2, kInteger3, kInteger4 };
  using Tween::Tween;
  int GetType() const override { return kKind; }
  void Update(float time, void* target, int32_t subIndex) override;
  void UpdateRun(TweenWalk& walk) override;

  void SetFloat(int record, float begin, float end, int32_t interpolation) {
    m_floats[record].record = {begin, end, interpolation};
  }
  void SetInt(int record, int32_t begin, int32_t end, int32_t interpolation) {
    m_ints[record - kInteger1].record = {begin, end, interpolation};
  }
  float GetFloat(int record) const { return m_floats[record].current; }
  int32_t GetInt(int record) const { return m_ints[record - kInteger1].current; }

 private:
  // Sets the current values at the normalised time t.
  void Apply(float t);

  TweenCustomValue<float> m_floats[4];
  TweenCustomValue<int32_t> m_ints[4];
};

}  // namespace zyr
