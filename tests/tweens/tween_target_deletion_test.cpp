// Destroying a sprite or a text frees its running tweens and empties the chain items that name
// it, which keep their place and times: nothing reaches the freed target afterwards (the
// sanitizer pass watches the updates below).
#include <algorithm>

#include "tweens_fixture.h"

namespace {

using tweentest::Tweens;

TEST_F(Tweens, DestroyedTargetsLoseTheirInstancesAndChainItems) {
  const uint32_t sprite = Sprite(), keep = Sprite();
  const uint32_t text = TextOf("abc");
  const uint32_t fade = FadeOut(), meter = Meter(1, 1);
  const uint32_t words = zyr::CreateTweenText(1), letter = zyr::CreateTweenChar(1);
  zyr::SetTweenTextAlpha(words, 255, 0, zyr::TweenLinear());
  zyr::SetTweenCharX(letter, 0, 9, zyr::TweenLinear());

  zyr::PlayTweenSprite(fade, sprite, 0);
  zyr::PlayTweenSprite(fade, keep, 0);
  zyr::PlayTweenText(words, text, 0.25f);
  zyr::PlayTweenChar(letter, text, 1, 0);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainSprite(chain, fade, sprite, 0);
  zyr::AddTweenChainText(chain, words, text, 0.5f);
  zyr::AddTweenChainChar(chain, letter, text, 2, 0);
  zyr::AddTweenChainCustom(chain, meter, 0);
  zyr::PlayTweenChain(chain);
  zyr::UpdateAllTweens(0.5f);
  ASSERT_EQ(RunningCount(), 4);

  zyr::DeleteSprite(sprite);
  zyr::DeleteText(text);
  textIDs_.erase(std::find(textIDs_.begin(), textIDs_.end(), text));
  EXPECT_EQ(RunningCount(), 1);
  EXPECT_EQ(zyr::TweenInstance::GetNewest(0)->target, zyr::spriteRegistry.GetItem(keep));
  for (const zyr::TweenChainItem* item = zyr::tweenChainRegistry.GetItem(chain)->GetFirstItem(); item; item = item->next)
    EXPECT_EQ(item->target, nullptr);
  EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(chain), 4.5f);

  for (int i = 0; i < 20; ++i) zyr::UpdateAllTweens(0.25f);  // runs every item and the kept instance
  EXPECT_FLOAT_EQ(zyr::GetTweenCustomFloat1(meter), 1);      // the custom item still applies
  EXPECT_EQ(zyr::GetSpriteColorAlpha(keep), 0);
  EXPECT_EQ(zyr::GetTweenChainPlaying(chain), 0);
  zyr::PlayTweenChain(chain);
  zyr::SetTweenChainTime(chain, 0.5f);
  zyr::UpdateTweenChain(chain, -1);

  // A new sprite, wherever it lands, is not taken for the old one.
  const uint32_t fresh = Sprite();
  zyr::PlayTweenChain(chain);
  zyr::UpdateAllTweens(0.25f);
  EXPECT_EQ(zyr::GetTweenSpritePlaying(fade, fresh), 0);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(fresh), 255);
}

TEST_F(Tweens, DeletingEverythingLeavesEmptyRegistries) {
  const uint32_t sprite = Sprite();
  const uint32_t fade = FadeOut();
  zyr::PlayTweenSprite(fade, sprite, 0);
  const uint32_t chain = zyr::CreateTweenChain();
  zyr::AddTweenChainSprite(chain, fade, sprite, 0);
  zyr::DeleteAllTweens();
  EXPECT_EQ(RunningCount(), 0);
  EXPECT_EQ(zyr::tweenRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::tweenChainRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::CreateTweenSprite(1), 100001u);  // issued IDs start again
  zyr::DeleteSprite(sprite);
}

}  // namespace
