// Tween chains: item windows, stepping forwards and backwards across items, the chain's states,
// and the timeline following added, cleared, re-timed and deleted tweens. Custom tweens whose
// Float1 runs from 0 to a mark show where each item was applied.
#include <vector>

#include "tweens_fixture.h"

namespace {

using tweentest::Tweens;
using zyr::TweenChain;
using zyr::tweenChainRegistry;

std::vector<float> StartTimes(uint32_t chain) {
  std::vector<float> starts;
  for (const zyr::TweenChainItem* item = tweenChainRegistry.GetItem(chain)->GetFirstItem(); item; item = item->next)
    starts.push_back(item->startTime);
  return starts;
}

TEST_F(Tweens, ItemsOpenWhereTheEarlierItemsAndDelaysEnd) {
  const uint32_t a = Meter(1, 1), b = Meter(1, 1), c = Meter(1, 1);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainCustom(chain, a, 0);
  zyr::AddTweenChainCustom(chain, b, 0.5f);
  zyr::AddTweenChainCustom(chain, c, 0);
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0, 1, 2.5f}));
  EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(chain), 3.5f);

  // The second tween runs from 1.5 to 2.5; between 1 and 1.5 it is current but applies nothing.
  zyr::PlayTweenChain(chain);
  zyr::SetTweenChainTime(chain, 1.25f);
  EXPECT_EQ(zyr::GetTweenCustomPlaying(b), 1);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(b), 0);
  zyr::SetTweenChainTime(chain, 2);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(b), 0.5f);

  zyr::SetTweenDuration(b, 2);
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0, 1, 3.5f}));
  EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(chain), 4.5f);
  zyr::DeleteTween(a);
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0, 2.5f}));
  EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(chain), 3.5f);
  zyr::DeleteTween(c);
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0}));
  zyr::AddTweenChainCustom(chain, b, 0);  // the last remaining item is the last item
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0, 2.5f}));
}

TEST_F(Tweens, AChainStepsThroughItsItemAndStopsPastTheEnd) {
  const uint32_t meter = Meter(1, 1);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainCustom(chain, meter, 0);
  zyr::PlayTweenChain(chain);
  for (float value : {0.25f, 0.5f, 0.75f, 1.0f}) {
    zyr::UpdateAllTweens(0.25f);
    EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), value);
    EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 1);
  }
  zyr::SetTweenCustomFloat1(meter, 0, 2, zyr::TweenLinear());
  zyr::UpdateAllTweens(0.25f);  // past the end: the end again, then stopped
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 2);
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 0);
  EXPECT_EQ(zyr::GetTweenCustomPlaying(meter), 0);
  zyr::PlayTweenChain(chain);
  zyr::UpdateAllTweens(0.25f);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 0.5f);  // from 0 again
}

TEST_F(Tweens, ChainStepTable) {
  struct Case {
    const char* name;
    std::vector<float> steps;
    float first, second, third;  // Float1 of the three 1 s meters (ends 10, 20, 30) afterwards
    bool playing;
  } cases[] = {
      {"into the second item", {0.5f, 1.0f}, 10, 10, 0, true},
      {"equal to the next start keeps the first current", {1.0f}, 10, 0, 0, true},
      {"an item jumped over is never applied", {0.5f, 2.0f}, 10, 0, 15, true},
      {"the first step past the end applies nothing", {4}, 0, 0, 0, false},
      {"back across an item start", {1.5f, -1.0f}, 5, 0, 0, true},
      {"back past 0 applies the current item at 0 and stops", {0.5f, -1}, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const uint32_t first = Meter(1, 10), second = Meter(1, 20), third = Meter(1, 30);
    const uint32_t chain = zyr::CreateTweenChain();
    for (uint32_t tween : {first, second, third}) zyr::AddTweenChainCustom(chain, tween, 0);
    zyr::PlayTweenChain(chain);
    for (float step : c.steps) zyr::UpdateTweenChain(chain, step);
    EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(first), c.first) << c.name;
    EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(second), c.second) << c.name;
    EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(third), c.third) << c.name;
    EXPECT_EQ(zyr::GetTweenChainPlaying(chain), c.playing ? 1 : 0) << c.name;
    zyr::DeleteTweenChain(chain);
  }
}

TEST_F(Tweens, SetTimeOnStoppedAndPausedChainsStoresTheClampedTimeOnly) {
  const uint32_t meter = Meter(1, 1);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainCustom(chain, meter, 0);
  const TweenChain* c = tweenChainRegistry.GetItem(chain);

  zyr::SetTweenChainTime(chain, 5);
  EXPECT_FLOAT_EQ(c->GetTime(), 1);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 0);
  zyr::PlayTweenChain(chain);  // stopped: from 0
  EXPECT_FLOAT_EQ(c->GetTime(), 0);

  zyr::UpdateAllTweens(0.25f);
  zyr::PauseTweenChain(chain);
  zyr::SetTweenChainTime(chain, 0.75f);
  zyr::UpdateAllTweens(0.1f);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 0.25f);
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 1);  // a paused chain still plays
  zyr::PlayTweenChain(chain);                      // paused: from the stored time
  zyr::UpdateAllTweens(0.125f);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 0.875f);

  zyr::StopTweenChain(chain);
  EXPECT_FLOAT_EQ(c->GetTime(), 0);
  EXPECT_EQ(zyr::GetTweenCustomPlaying(meter), 0);
}

TEST_F(Tweens, ItemsAddedToAPlayingChainLengthenItAndClearKeepsItPlaying) {
  const uint32_t first = Meter(1, 1), later = Meter(1, 1);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::PlayTweenChain(chain);  // empty: playing, nothing happens
  zyr::UpdateAllTweens(0.5f);
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 1);
  zyr::AddTweenChainCustom(chain, first, 0);
  zyr::UpdateAllTweens(0.75f);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(first), 0.75f);
  zyr::AddTweenChainCustom(chain, later, 0);
  zyr::UpdateAllTweens(0.5f);  // beyond the old end of 1
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 1);
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(later), 0.25f);

  zyr::ClearTweenChain(chain);
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 1);
  EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(chain), 0);
  zyr::AddTweenChainCustom(chain, first, 0);
  EXPECT_EQ(StartTimes(chain), (std::vector<float>{0}));
  zyr::UpdateAllTweens(0.1f);  // the kept time 1.25 lies past the new end
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 0);
}

TEST_F(Tweens, DeletingTheCurrentItemsTweenFindsTheCurrentItemAgain) {
  const uint32_t first = Meter(1, 1), second = Meter(1, 1);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainCustom(chain, first, 0);
  zyr::AddTweenChainCustom(chain, second, 0);
  zyr::PlayTweenChain(chain);
  zyr::UpdateAllTweens(0.5f);
  zyr::DeleteTween(first);
  zyr::UpdateAllTweens(0.25f);  // time 0.75 now lies in the remaining item
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(second), 0.75f);
  EXPECT_EQ(zyr::GetTweenCustomPlaying(second), 1);
}

TEST_F(Tweens, AChainsCurrentItemCountsAsPlayingBesideInstances) {
  const uint32_t sprite = Sprite();
  const uint32_t fade = FadeOut();
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainSprite(chain, fade, sprite, 0.5f);
  EXPECT_EQ(zyr::GetTweenSpritePlaying(fade, sprite), 0);
  zyr::PlayTweenChain(chain);
  zyr::UpdateAllTweens(0.25f);  // in the item's delay
  EXPECT_EQ(zyr::GetTweenSpritePlaying(fade, sprite), 1);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 255);
  zyr::PlayTweenSprite(fade, sprite, 0);  // the same tween as an instance as well: both apply
  zyr::UpdateAllTweens(0.5f);             // the instance at 0.5, then the chain item at 0.25
  EXPECT_EQ(zyr::GetSpriteColorAlpha(sprite), 191);
}

}  // namespace
