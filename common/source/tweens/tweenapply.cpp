// How sprite, text, character and custom tweens hand their values to their targets: one setter
// per record, in record order. The present values a setter needs besides the tweened one are
// read at the moment of each call.
#include <cmath>
#include <cstddef>

#include "sprites/csprite.h"
#include "text/ctext.h"
#include "tweens/tween.h"
#include "tweens/tweeninstance.h"

namespace zyr {
namespace {

cSprite* Sprite(void* target) { return static_cast<cSprite*>(target); }
cText* Text(void* target) { return static_cast<cText*>(target); }
// A negative index reaches the text as a large unsigned one, which it ignores.
uint32_t Char(int32_t subIndex) { return uint32_t(subIndex); }
uint32_t RoundedChannel(float value) { return uint32_t(Round(value)); }

constexpr TweenSetter kSpriteSetters[] = {
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetX(value); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetY(value); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetPositionByOffset(value, Sprite(sprite)->GetYByOffset()); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetPositionByOffset(Sprite(sprite)->GetXByOffset(), value); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetAngle(value); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetSize(value, Sprite(sprite)->GetHeight(), true); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetSize(Sprite(sprite)->GetWidth(), value, true); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetRed(RoundedChannel(value)); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetGreen(RoundedChannel(value)); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetBlue(RoundedChannel(value)); },
    [](void* sprite, int32_t, float value) { Sprite(sprite)->SetAlpha(RoundedChannel(value)); },
};

constexpr TweenSetter kTextSetters[] = {
    [](void* text, int32_t, float value) { Text(text)->SetX(value); },
    [](void* text, int32_t, float value) { Text(text)->SetY(value); },
    [](void* text, int32_t, float value) { Text(text)->SetAngle(value); },
    [](void* text, int32_t, float value) { Text(text)->SetSize(value); },
    [](void* text, int32_t, float value) { Text(text)->SetSpacing(value); },
    [](void* text, int32_t, float value) { Text(text)->SetLineSpacing(value); },
    [](void* text, int32_t, float value) { Text(text)->SetRed(RoundedChannel(value)); },
    [](void* text, int32_t, float value) { Text(text)->SetGreen(RoundedChannel(value)); },
    [](void* text, int32_t, float value) { Text(text)->SetBlue(RoundedChannel(value)); },
    [](void* text, int32_t, float value) { Text(text)->SetAlpha(RoundedChannel(value)); },
};

constexpr TweenSetter kCharSetters[] = {
    [](void* text, int32_t index, float value) { Text(text)->SetCharX(Char(index), value); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharY(Char(index), value); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharAngle(Char(index), value); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharRed(Char(index), RoundedChannel(value)); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharGreen(Char(index), RoundedChannel(value)); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharBlue(Char(index), RoundedChannel(value)); },
    [](void* text, int32_t index, float value) { Text(text)->SetCharAlpha(Char(index), RoundedChannel(value)); },
};

template <class Kind, size_t Records>
void ApplyRecords(const Kind& tween, const TweenSetter (&setters)[Records], float time, void* target, int32_t subIndex) {
  if (!target) return;
  TweenStep steps[Records];
  const int count = tween.GetSteps(setters, steps);
  ApplySteps(steps, count, tween.NormalisedTime(time), target, subIndex);
}

// The records that are on are looked up once for the whole run. A tween of one record and a
// finite duration above 0, the common case, has a loop of its own for its curve, which holds the
// record in registers; a running time is within 0..duration, so the normalised time is a division
// (of one without end, infinity by infinity would be no number). A running instance of these
// kinds always has its target.
template <class Kind, size_t Records>
void StepRecords(const Kind& tween, const TweenSetter (&setters)[Records], TweenWalk& walk) {
  TweenStep steps[Records];
  const int count = tween.GetSteps(setters, steps);
  if (count == 1 && tween.GetDuration() > 0 && std::isfinite(tween.GetDuration())) {
    const TweenStep step = steps[0];
    Tween::WithCurve(step.interpolation, [&](auto curve) {
      TweenInstance::UpdateRun(tween, walk, [&tween, step, curve](const TweenInstance& instance) {
        const float t = instance.time / tween.GetDuration();
        step.set(instance.target, instance.subIndex, Tween::kCurves[curve](step.begin, step.end, t));
      });
    });
  } else {
    TweenInstance::UpdateRun(tween, walk, [&tween, &steps, count](const TweenInstance& instance) {
      ApplySteps(steps, count, tween.NormalisedTime(instance.time), instance.target, instance.subIndex);
    });
  }
}

}  // namespace

void TweenSprite::Update(float time, void* target, int32_t subIndex) {
  ApplyRecords(*this, kSpriteSetters, time, target, subIndex);
}

void TweenSprite::UpdateRun(TweenWalk& walk) { StepRecords(*this, kSpriteSetters, walk); }

void TweenText::Update(float time, void* target, int32_t subIndex) {
  ApplyRecords(*this, kTextSetters, time, target, subIndex);
}

void TweenText::UpdateRun(TweenWalk& walk) { StepRecords(*this, kTextSetters, walk); }

void TweenChar::Update(float time, void* target, int32_t subIndex) {
  ApplyRecords(*this, kCharSetters, time, target, subIndex);
}

void TweenChar::UpdateRun(TweenWalk& walk) { StepRecords(*this, kCharSetters, walk); }

void TweenCustom::Update(float time, void*, int32_t) { Apply(NormalisedTime(time)); }

void TweenCustom::UpdateRun(TweenWalk& walk) {
  TweenInstance::UpdateRun(*this, walk, [this](const TweenInstance& instance) { Apply(NormalisedTime(instance.time)); });
}

void TweenCustom::Apply(float t) {
  for (TweenCustomValue<float>& value : m_floats) {
    const TweenProperty<float>& p = value.record;
    if (IsEasing(p.interpolation)) value.current = Interpolate(p.interpolation, p.begin, p.end, t);
  }
  for (TweenCustomValue<int32_t>& value : m_ints) {
    const TweenProperty<int32_t>& p = value.record;
    if (IsEasing(p.interpolation)) value.current = Round(Interpolate(p.interpolation, float(p.begin), float(p.end), t));
  }
}

}  // namespace zyr
