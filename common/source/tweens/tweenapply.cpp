// How sprite, text, character and custom tweens hand their values to their targets. The present
// values a setter needs besides the tweened one are read at the moment of each call.
#include "sprites/csprite.h"
#include "text/ctext.h"
#include "tweens/tween.h"
#include "tweens/tweeninstance.h"

namespace zyr {

void TweenSprite::Update(float time, void* target, int32_t) {
  if (!target) return;
  cSprite* sprite = static_cast<cSprite*>(target);
  Evaluate(
      NormalisedTime(time),
      [sprite](int record, float value) {
        switch (record) {
          case kX:
            sprite->SetX(value);
            break;
          case kY:
            sprite->SetY(value);
            break;
          case kXByOffset:
            sprite->SetPositionByOffset(value, sprite->GetYByOffset());
            break;
          case kYByOffset:
            sprite->SetPositionByOffset(sprite->GetXByOffset(), value);
            break;
          case kAngle:
            sprite->SetAngle(value);
            break;
          case kSizeX:
            sprite->SetSize(value, sprite->GetHeight(), true);
            break;
          case kSizeY:
            sprite->SetSize(sprite->GetWidth(), value, true);
            break;
        }
      },
      [sprite](int record, int32_t value) {
        switch (record) {
          case kRed:
            sprite->SetRed(uint32_t(value));
            break;
          case kGreen:
            sprite->SetGreen(uint32_t(value));
            break;
          case kBlue:
            sprite->SetBlue(uint32_t(value));
            break;
          case kAlpha:
            sprite->SetAlpha(uint32_t(value));
            break;
        }
      });
}

void TweenText::Update(float time, void* target, int32_t) {
  if (!target) return;
  cText* text = static_cast<cText*>(target);
  Evaluate(
      NormalisedTime(time),
      [text](int record, float value) {
        switch (record) {
          case kX:
            text->SetX(value);
            break;
          case kY:
            text->SetY(value);
            break;
          case kAngle:
            text->SetAngle(value);
            break;
          case kSize:
            text->SetSize(value);
            break;
          case kSpacing:
            text->SetSpacing(value);
            break;
          case kLineSpacing:
            text->SetLineSpacing(value);
            break;
        }
      },
      [text](int record, int32_t value) {
        switch (record) {
          case kRed:
            text->SetRed(uint32_t(value));
            break;
          case kGreen:
            text->SetGreen(uint32_t(value));
            break;
          case kBlue:
            text->SetBlue(uint32_t(value));
            break;
          case kAlpha:
            text->SetAlpha(uint32_t(value));
            break;
        }
      });
}

// A negative index reaches the text as a large unsigned one, which it ignores.
void TweenChar::Update(float time, void* target, int32_t subIndex) {
  if (!target) return;
  cText* text = static_cast<cText*>(target);
  const uint32_t index = uint32_t(subIndex);
  Evaluate(
      NormalisedTime(time),
      [text, index](int record, float value) {
        switch (record) {
          case kX:
            text->SetCharX(index, value);
            break;
          case kY:
            text->SetCharY(index, value);
            break;
          case kAngle:
            text->SetCharAngle(index, value);
            break;
        }
      },
      [text, index](int record, int32_t value) {
        switch (record) {
          case kRed:
            text->SetCharRed(index, uint32_t(value));
            break;
          case kGreen:
            text->SetCharGreen(index, uint32_t(value));
            break;
          case kBlue:
            text->SetCharBlue(index, uint32_t(value));
            break;
          case kAlpha:
            text->SetCharAlpha(index, uint32_t(value));
            break;
        }
      });
}

void TweenCustom::Update(float time, void*, int32_t) {
  const float t = NormalisedTime(time);
  for (TweenCustomValue<float>& value : m_floats) {
    const TweenProperty<float>& p = value.record;
    if (IsEasing(p.interpolation)) value.current = Interpolate(p.interpolation, p.begin, p.end, t);
  }
  for (TweenCustomValue<int32_t>& value : m_ints) {
    const TweenProperty<int32_t>& p = value.record;
    if (IsEasing(p.interpolation)) value.current = Round(Interpolate(p.interpolation, float(p.begin), float(p.end), t));
  }
}

// The runs of running instances, with each kind's Update called directly.
void TweenSprite::UpdateRun(TweenWalk& walk, float delta) {
  TweenInstance::UpdateRun(*this, walk, delta);
}

void TweenText::UpdateRun(TweenWalk& walk, float delta) {
  TweenInstance::UpdateRun(*this, walk, delta);
}

void TweenChar::UpdateRun(TweenWalk& walk, float delta) {
  TweenInstance::UpdateRun(*this, walk, delta);
}

void TweenCustom::UpdateRun(TweenWalk& walk, float delta) {
  TweenInstance::UpdateRun(*this, walk, delta);
}

}  // namespace zyr
