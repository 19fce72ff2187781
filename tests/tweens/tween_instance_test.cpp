// Running tween instances: stepping, delays, running backwards, pausing, finishing, two instances
// on one target, the single-instance commands, what each kind hands its target, and durations of
// 0 or below.
#include <cmath>
#include <utility>

#include "sprites/csprite.h"
#include "tweens_fixture.h"

namespace {

using tweentest::Tweens;

// Plays tweens on sprites and texts, moves time on by hand and reads the targets back, so the
// expected values follow from the sum of the steps. Playing starts an instance; UpdateAllTweens
// steps the running ones from newest to oldest, so the oldest has the last word on a shared
// target, while UpdateTweenSprite steps the newest alone. Most times are quarters of a second,
// exact in a float, so steps land precisely on an end. Alpha reads back rounded: 255 * 0.75 =
// 191.25 gives 191, 127.5 gives 128, 63.75 gives 64.
TEST_F(Tweens, StepsApplyTheCurveAndTheEndFreesTheInstance) {
  const uint32_t sprite = Sprite();
  const uint32_t tween = FadeOut();
  zyr::PlayTweenSprite(tween, sprite, 0);
  for (int alpha : {191, 128, 64}) {
    zyr::UpdateAllTweens(0.25f);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), alpha);
    EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 1);
  }
  zyr::UpdateAllTweens(0.25f);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0);
  EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 0);
  EXPECT_EQ(RunningCount(), 0);
}

// With a delay of 0.5, steps of 0.25 and 0.5 use up the delay and leave 0.25 for the curve, so
// 191; steps of -0.5 and 0.75 first stretch the delay to 1.0 and then leave 0.25 of it. Steps of
// 0.5 and -2 come to -1.5, which is held at 0 and gives 255 with the instance still running.
TEST_F(Tweens, StepTable) {
  struct Case {
    const char* name;
    float delay;
    std::vector<float> steps;
    int alpha;  // what the sprite shows after the steps (it starts at 200)
    bool running;
  } cases[] = {
      {"delay applies nothing", 0.5f, {0.25f}, 200, true},
      {"then the leftover", 0.5f, {0.25f, 0.5f}, 191, true},
      {"negative delta lengthens the delay", 0.5f, {-0.5f, 0.75f}, 200, true},
      {"negative delta runs back to 0", 0, {0.5f, -2}, 255, true},
      {"delta 0 re-applies", 0, {0.5f, 0}, 128, true},
      {"one long delta ends it", 0, {5}, 0, false},
      {"a delay and a long delta", 2, {10}, 0, false},
  };
  for (const Case& c : cases) {
    const uint32_t sprite = Sprite();
    // 200 is none of the values the curve gives in these rows, so reading it back shows that
    // nothing was applied during the delay.
    zyr::SetSpriteColorAlpha(sprite, 200);
    const uint32_t tween = FadeOut();
    zyr::PlayTweenSprite(tween, sprite, c.delay);
    for (float step : c.steps) zyr::UpdateAllTweens(step);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), c.alpha) << c.name;
    EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), c.running ? 1 : 0) << c.name;
    zyr::DeleteTween(tween);
  }
}

TEST_F(Tweens, APausedInstanceKeepsItsStateAndIsNeverFreed) {
  const uint32_t sprite = Sprite();
  const uint32_t tween = FadeOut();
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateAllTweens(0.25f);
  zyr::PauseTweenSprite(tween, sprite);
  zyr::UpdateAllTweens(10);
  // Both ways of stepping are tried with ten times the duration: neither moves nor ends a paused
  // instance, and the query still counts it as playing.
  zyr::UpdateTweenSprite(tween, sprite, 10);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 191);
  EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 1);
  zyr::ResumeTweenSprite(tween, sprite);
  // Time goes on from 0.25 to 0.5, hence 128; had the paused steps counted, the instance would
  // have ended.
  zyr::UpdateAllTweens(0.25f);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 128);
}

TEST_F(Tweens, TwoInstancesOnOneSpriteTheOlderAppliedLast) {
  const uint32_t sprite = Sprite();
  const uint32_t tween = FadeOut();
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateAllTweens(0.5f);
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateAllTweens(0.25f);  // the newer at 0.25 (191), then the older at 0.75 (64)
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 64);

  zyr::PauseTweenSprite(tween, sprite);  // the newer one
  EXPECT_EQ(zyr::TweenInstance::GetNewest(0)->flags, zyr::TweenInstance::kPaused);
  EXPECT_EQ(zyr::TweenInstance::GetNewest(1)->flags, 0u);
  zyr::UpdateAllTweens(0.25f);  // the older ends, the paused newer stays
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0);
  EXPECT_EQ(RunningCount(), 1);

  zyr::PlayTweenSprite(tween, sprite, 0);
  // Unlike pausing, which reached only the newest, stopping removes all instances of this tween on
  // this sprite: the new one and the one still paused.
  zyr::StopTweenSprite(tween, sprite);
  EXPECT_EQ(RunningCount(), 0);
  EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 0);
}

// Instances of different tweens in turn: each run of one tween is stepped in list order, and the
// survivors keep their order when the ones between them finish.
TEST_F(Tweens, RunsOfDifferentTweensKeepTheOrderOfApplyingAndOfTheSurvivors) {
  const uint32_t sprite = Sprite();
  const uint32_t slow = FadeOut(1);
  const uint32_t fast = FadeOut(0.5f);
  const auto newest = [](uint32_t position) {
    const zyr::TweenInstance* instance = zyr::TweenInstance::GetNewest(position);
    return std::make_pair(instance->tween, instance->time);
  };
  zyr::PlayTweenSprite(slow, sprite, 0);
  zyr::UpdateAllTweens(0.25f);
  zyr::PlayTweenSprite(fast, sprite, 0);
  zyr::PlayTweenSprite(fast, sprite, 0);
  zyr::PlayTweenSprite(slow, sprite, 0);  // newest first: slow, fast, fast, slow

  zyr::UpdateAllTweens(0.25f);  // the oldest, at 0.5, is applied last
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 128);
  EXPECT_EQ(RunningCount(), 4);

  zyr::UpdateAllTweens(0.25f);  // both fast ones end between the slow ones
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 64);
  // This check is fatal because the lambda reads through the pointers at positions 0 and 1, so two
  // instances must be there.
  ASSERT_EQ(RunningCount(), 2);
  EXPECT_EQ(newest(0), std::make_pair(zyr::tweenRegistry.GetItem(slow), 0.5f));
  EXPECT_EQ(newest(1), std::make_pair(zyr::tweenRegistry.GetItem(slow), 0.75f));

  zyr::PlayTweenSprite(fast, sprite, 0);
  // In order of applying: the fast one at 0.25 of 0.5 gives 128, the newer slow one at 0.75 gives
  // 64, the oldest reaches 1 and gives 0.
  zyr::UpdateAllTweens(0.25f);  // the oldest ends, last
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0);
  ASSERT_EQ(RunningCount(), 2);
  EXPECT_EQ(newest(0), std::make_pair(zyr::tweenRegistry.GetItem(fast), 0.25f));
  EXPECT_EQ(newest(1), std::make_pair(zyr::tweenRegistry.GetItem(slow), 0.75f));
}

TEST_F(Tweens, UpdateCommandsStepTheNewestAndFreeEveryInstanceWhenItEnds) {
  const uint32_t sprite = Sprite();
  const uint32_t tween = FadeOut();
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateTweenSprite(tween, sprite, 0.25f);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 191);
  EXPECT_FLOAT_EQ(zyr::TweenInstance::GetNewest(1)->time, 0);
  // The newest passes its end at 1.25, and the older goes with it although it still stood at 0;
  // UpdateAllTweens ends only the instances that get there themselves.
  zyr::UpdateTweenSprite(tween, sprite, 1);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0);
  EXPECT_EQ(RunningCount(), 0);
}

TEST_F(Tweens, CharCommandsMatchTheIndexButResumeTakesTheNewestOfAny) {
  const uint32_t text = TextOf("abc");
  const uint32_t tween = zyr::CreateTweenChar(1);
  zyr::SetTweenCharAlpha(tween, 255, 0, zyr::TweenLinear());
  zyr::PlayTweenChar(tween, text, 0, 0);
  zyr::PlayTweenChar(tween, text, 1, 0);
  // Pausing compares the character index, so this finds the older instance, on character 0, which
  // then stays at time 0.
  zyr::PauseTweenChar(tween, text, 0);
  zyr::ResumeTweenChar(tween, text);  // the newest, on character 1, which was not paused
  zyr::UpdateAllTweens(0.5f);
  EXPECT_EQ(zyr::GetTextCharColorAlpha(text, 0), 255u);
  EXPECT_EQ(zyr::GetTextCharColorAlpha(text, 1), 128u);
  EXPECT_EQ(zyr::GetTextCharColorAlpha(text, 2), 255u);
  EXPECT_EQ(zyr::GetTweenCharPlaying(tween, text, 0), 1);
  EXPECT_EQ(zyr::GetTweenCharPlaying(tween, text, 2), 0);
  // An index of -1 matches any character, in the query as in the stop command below, which
  // therefore removes both instances, the paused one included.
  EXPECT_EQ(zyr::GetTweenCharPlaying(tween, text, -1), 1);
  zyr::StopTweenChar(tween, text, -1);
  EXPECT_EQ(RunningCount(), 0);
}

TEST_F(Tweens, SpriteRecordsReachTheirSetters) {
  const uint32_t sprite = Sprite();
  // A height of 20 at y 0 puts the offset point at y 10, which the check below expects to survive
  // the growth to 40.
  zyr::SetSpriteSize(sprite, 10, 20);
  zyr::SetSpritePosition(sprite, 0, 0);
  const uint32_t tween = zyr::CreateTweenSprite(1);
  zyr::SetTweenSpriteXByOffset(tween, 0, 100, zyr::TweenLinear());
  zyr::SetTweenSpriteAngle(tween, 0, 90, zyr::TweenLinear());
  zyr::SetTweenSpriteSizeX(tween, 10, 30, zyr::TweenLinear());
  zyr::SetTweenSpriteSizeY(tween, 20, 40, zyr::TweenLinear());
  zyr::SetTweenSpriteRed(tween, 0, 10, zyr::TweenLinear());
  zyr::SetTweenSpriteGreen(tween, 0, 20, zyr::TweenLinear());
  zyr::SetTweenSpriteBlue(tween, 0, 30, zyr::TweenLinear());
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateAllTweens(1);
  EXPECT_FLOAT_EQ(zyr::GetSpriteXByOffset(sprite), 100);
  EXPECT_FLOAT_EQ(zyr::GetSpriteYByOffset(sprite), 10);  // the offset point's y as it was
  EXPECT_NEAR(zyr::GetSpriteAngle(sprite), 90, 1e-3);
  EXPECT_FLOAT_EQ(zyr::GetSpriteWidth(sprite), 30);  // both sides, each read when set
  EXPECT_FLOAT_EQ(zyr::GetSpriteHeight(sprite), 40);
  EXPECT_EQ(zyr::GetSpriteColorRed(sprite), 10);
  EXPECT_EQ(zyr::GetSpriteColorGreen(sprite), 20);
  EXPECT_EQ(zyr::GetSpriteColorBlue(sprite), 30);

  // x by corner and x by offset both move the sprite, so in a single tween one would overwrite the
  // other. The first instance has ended by now and no longer interferes.
  const uint32_t corner = zyr::CreateTweenSprite(1);
  zyr::SetTweenSpriteX(corner, 0, 5, zyr::TweenLinear());
  zyr::SetTweenSpriteY(corner, 0, 6, zyr::TweenLinear());
  zyr::PlayTweenSprite(corner, sprite, 0);
  zyr::UpdateAllTweens(1);
  EXPECT_FLOAT_EQ(zyr::GetSpriteX(sprite), 5);
  EXPECT_FLOAT_EQ(zyr::GetSpriteY(sprite), 6);
}

TEST_F(Tweens, TextAndCharRecordsReachTheirSetters) {
  const uint32_t text = TextOf("ab");
  const uint32_t whole = zyr::CreateTweenText(1);
  zyr::SetTweenTextX(whole, 0, 40, zyr::TweenLinear());
  zyr::SetTweenTextY(whole, 0, 50, zyr::TweenLinear());
  zyr::SetTweenTextSize(whole, 10, 30, zyr::TweenLinear());
  zyr::SetTweenTextRed(whole, 255, 0, zyr::TweenLinear());
  const uint32_t one = zyr::CreateTweenChar(1);
  zyr::SetTweenCharY(one, 0, 7, zyr::TweenLinear());
  zyr::SetTweenCharGreen(one, 255, 100, zyr::TweenLinear());
  // The older instances are applied last: the characters after the text has been laid out anew.
  zyr::PlayTweenChar(one, text, 9, 0);  // beyond the text: applies nothing
  zyr::PlayTweenChar(one, text, 1, 0);
  zyr::PlayTweenText(whole, text, 0);
  zyr::UpdateAllTweens(1);
  EXPECT_FLOAT_EQ(zyr::GetTextX(text), 40);
  EXPECT_FLOAT_EQ(zyr::GetTextY(text), 50);
  EXPECT_FLOAT_EQ(zyr::GetTextSize(text), 30);
  // Red comes from the text tween and reaches the characters; green is changed by the character
  // tween alone, so character 0 keeps 255 and character 1 gets 100.
  EXPECT_EQ(zyr::GetTextCharColorRed(text, 0), 0u);
  EXPECT_EQ(zyr::GetTextCharColorGreen(text, 0), 255u);
  EXPECT_EQ(zyr::GetTextCharColorGreen(text, 1), 100u);
  EXPECT_FLOAT_EQ(zyr::GetTextCharY(text, 1), 7);
}

TEST_F(Tweens, ADurationOfZeroOrBelowAppliesTheEndAndFinishes) {
  for (float duration : {0.0f, -1.0f}) {
    const uint32_t sprite = Sprite();
    const uint32_t tween = FadeOut();
    zyr::PlayTweenSprite(tween, sprite, 0);
    zyr::UpdateAllTweens(0.25f);
    // Creating refuses such a duration, so it is set afterwards, while the instance already stands
    // at 0.25.
    zyr::SetTweenDuration(tween, duration);
    EXPECT_EQ(TakeReports(), "");
    zyr::UpdateAllTweens(0.25f);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0) << duration;
    EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 0) << duration;

    // One still in its delay waits it out, then applies the end values.
    zyr::SetSpriteColorAlpha(sprite, 200);
    zyr::PlayTweenSprite(tween, sprite, 0.5f);
    zyr::UpdateAllTweens(0.25f);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 200) << duration;
    EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 1) << duration;
    zyr::UpdateAllTweens(0.5f);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0) << duration;
    EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite), 0) << duration;

    // A chain item of it applies the end values too.
    zyr::SetSpriteColorAlpha(sprite, 77);
    const uint32_t chain = zyr::CreateTweenChain();
    zyr::AddTweenChainSprite(chain, tween, sprite, 0);
    zyr::PlayTweenChain(chain);
    // Time 0 is both the start and the end of an item without length, and the end wins: 0, not
    // 255.
    zyr::SetTweenChainTime(chain, 0);
    EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0) << duration;
    // Dividing a time of 0 by a duration of 0 would give NaN, so the stored alpha itself is
    // examined, not only its whole-number reading.
    EXPECT_FALSE(std::isnan(zyr::spriteRegistry.GetItem(sprite)->GetAlpha())) << duration;
  }
}

TEST_F(Tweens, AShorterDurationEndsARunningInstanceAtItsNextStep) {
  const uint32_t sprite = Sprite();
  const uint32_t tween = FadeOut();
  zyr::PlayTweenSprite(tween, sprite, 0);
  zyr::UpdateAllTweens(0.5f);
  zyr::SetTweenDuration(tween, 0.25f);
  // The instance stands at 0.5, already past the new end at 0.25, so even a tiny step finishes it;
  // under the old duration alpha would read about 125.
  zyr::UpdateAllTweens(0.01f);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 0);
  EXPECT_EQ(RunningCount(), 0);
}

}  // namespace
