// Tweens over sprites and texts made by their commands (on the text tests' shared recording
// renderer), with every tween, chain, sprite and text gone after each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/registries.h"
#include "text/text_fixture.h"
#include "tweens/tween.h"
#include "tweens/tweenchain.h"
#include "tweens/tweeninstance.h"
#include "zyr.h"

namespace tweentest {

class Tweens : public texttest::Texts {
 protected:
  void TearDown() override {
    zyr::DeleteAllTweens();
    zyr::DeleteAllSprites();
    for (uint32_t id : textIDs_) zyr::DeleteText(id);
    Texts::TearDown();
  }

  uint32_t Sprite() { return zyr::CreateSprite(0); }
  uint32_t TextOf(const char* string) {
    textIDs_.push_back(zyr::CreateText(string));
    return textIDs_.back();
  }

  // A sprite tween that fades alpha from 255 to 0 linearly over the duration.
  static uint32_t FadeOut(float duration = 1) {
    const uint32_t tween = zyr::CreateTweenSprite(duration);
    zyr::SetTweenSpriteAlpha(tween, 255, 0, zyr::TweenLinear());
    return tween;
  }
  // A custom tween whose Float1 runs from 0 to its end linearly: its value shows where it was applied.
  static uint32_t Meter(float duration, float end) {
    const uint32_t tween = zyr::CreateTweenCustom(duration);
    zyr::SetTweenCustomFloat1(tween, 0, end, zyr::TweenLinear());
    return tween;
  }

  static int RunningCount() { return int(zyr::TweenInstance::GetCount()); }

  std::vector<uint32_t> textIDs_;
};

}  // namespace tweentest
