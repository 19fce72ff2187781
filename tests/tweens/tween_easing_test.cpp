// The nine easing curves: sample values, their ends, running instances applying exactly what each
// curve gives, and codes outside 0..8 switching a record off.
#include <algorithm>

#include "tweens_fixture.h"

namespace {

using tweentest::Tweens;
using zyr::Tween;

TEST(TweenEasing, CurvesMatchTheirSamplesAndRunFromZeroToOne) {
  struct Case {
    int code;
    float at25, at50, at75;
  } cases[] = {
      {zyr::TweenLinear(), 0.25f, 0.5f, 0.75f},
      {zyr::TweenSmooth1(), 0.15625f, 0.5f, 0.84375f},
      {zyr::TweenSmooth2(), 0.03125f, 0.5f, 0.96875f},
      {zyr::TweenEaseIn1(), 0.0625f, 0.25f, 0.5625f},
      {zyr::TweenEaseIn2(), 0.00390625f, 0.03125f, 0.1875f},
      {zyr::TweenEaseOut1(), 0.4375f, 0.75f, 0.9375f},
      {zyr::TweenEaseOut2(), 0.8125f, 0.96875f, 0.99609375f},
      {zyr::TweenBounce(), 0.8293f, 0.875f, 0.9514f},
      {zyr::TweenOvershoot(), 1.2230f, 1.0f, 0.9869f},
  };
  for (int i = 0; i < 9; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.code, i);
    EXPECT_NEAR(Tween::Interpolate(c.code, 0, 1, 0.25f), c.at25, 1e-4) << c.code;
    EXPECT_NEAR(Tween::Interpolate(c.code, 0, 1, 0.5f), c.at50, 1e-4) << c.code;
    EXPECT_NEAR(Tween::Interpolate(c.code, 0, 1, 0.75f), c.at75, 1e-4) << c.code;
    EXPECT_NEAR(Tween::Interpolate(c.code, 0, 1, 0), 0, 1e-6) << c.code;
    EXPECT_NEAR(Tween::Interpolate(c.code, 0, 1, 1), 1, 1e-6) << c.code;
    // Reversed and offset ranges run along the same curve.
    EXPECT_NEAR(Tween::Interpolate(c.code, 300, 100, 0.25f), 300 - 200 * c.at25, 1e-2) << c.code;
  }
}

// One-record tweens step each curve in a loop of its own: the values must be the curve's to the
// bit, float records as they are and int records rounded, up to the end that frees them.
TEST_F(Tweens, RunningInstancesApplyExactlyWhatEachCurveGives) {
  const uint32_t sprites[] = {Sprite(), Sprite()};
  const uint32_t byHand = Sprite();
  for (int code = 0; code < 9; ++code) {
    const uint32_t x = zyr::CreateTweenSprite(3);
    zyr::SetTweenSpriteX(x, 10, 300, code);
    const uint32_t alpha = zyr::CreateTweenSprite(3);
    zyr::SetTweenSpriteAlpha(alpha, 255, 3, code);
    for (uint32_t sprite : sprites) zyr::PlayTweenSprite(x, sprite, 0);
    for (uint32_t sprite : sprites) zyr::PlayTweenSprite(alpha, sprite, 0);
    float time = 0;
    for (float delta : {0.3f, 0.7f, 2.5f}) {
      zyr::UpdateAllTweens(delta);
      time = std::min(time + delta, 3.0f);
      const float t = time / 3;
      zyr::SetSpriteX(byHand, Tween::Interpolate(code, 10, 300, t));
      zyr::SetSpriteColorAlpha(byHand, zyr::Round(Tween::Interpolate(code, 255, 3, t)));
      for (uint32_t sprite : sprites) {
        EXPECT_EQ(zyr::GetSpriteX(sprite), zyr::GetSpriteX(byHand)) << code << " at " << t;
        EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), zyr::GetSpriteColorAlpha(byHand)) << code << " at " << t;
      }
    }
    EXPECT_EQ(RunningCount(), 0) << code;
  }
}

TEST_F(Tweens, CodesOutsideTheNineLeaveTheirValueAlone) {
  const uint32_t sprite = Sprite();
  zyr::SetSpritePosition(sprite, 7, 8);
  for (int code : {-1, 9, 100}) {
    const uint32_t tween = zyr::CreateTweenSprite(1);
    zyr::SetTweenSpriteX(tween, 100, 200, zyr::TweenLinear());
    zyr::SetTweenSpriteX(tween, 100, 200, code);  // the second call replaces the first
    zyr::SetTweenSpriteY(tween, 50, 60, zyr::TweenLinear());
    zyr::PlayTweenSprite(tween, sprite, 0);
    zyr::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(zyr::GetSpriteX(sprite), 7) << code;
    EXPECT_FLOAT_EQ(zyr::GetSpriteY(sprite), 55) << code;
    zyr::DeleteTween(tween);
  }
}

TEST_F(Tweens, IntegerRecordsRoundHalvesToEven) {
  const uint32_t tween = zyr::CreateTweenCustom(1);
  zyr::SetTweenCustomInteger1(tween, 0, 5, zyr::TweenLinear());  // 2.5 at t = 0.5
  zyr::SetTweenCustomInteger2(tween, 0, 7, zyr::TweenLinear());  // 3.5
  zyr::SetTweenCustomFloat1(tween, 0, 5, zyr::TweenLinear());
  zyr::PlayTweenCustom(tween, 0);
  EXPECT_EQ(zyr::GetTweenCustomInteger1(tween), 0);  // nothing before the first update
  zyr::UpdateAllTweens(0.5f);
  EXPECT_EQ(zyr::GetTweenCustomInteger1(tween), 2);
  EXPECT_EQ(zyr::GetTweenCustomInteger2(tween), 4);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(tween), 2.5f);
  zyr::UpdateAllTweens(1);
  EXPECT_EQ(zyr::GetTweenCustomPlaying(tween), 0);
  EXPECT_EQ(zyr::GetTweenCustomInteger2(tween), 7);  // the end value stays once it has ended
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(tween), 5);
}

}  // namespace
