// Times that are no numbers, wherever they enter, never keep a tween or a chain playing for ever:
// steps and chain times are ignored, delays count as none, a duration keeps its value.
#include <cmath>

#include "tweens_fixture.h"

namespace {

using namespace zyr;
using tweentest::Tweens;

// A sprite tween moving x from 0 to 100 over 1 s.
uint32_t MoveRight() {
  const uint32_t tween = CreateTweenSprite(1);
  SetTweenSpriteX(tween, 0, 100, TweenLinear());
  return tween;
}

TEST_F(Tweens, TimesThatAreNoNumbersNeverKeepATweenPlaying) {
  const struct {
    const char* name;
    float delay;  // of the play
    std::function<void(uint32_t tween, uint32_t sprite)> step;
  } cases[] = {
      {"step of all tweens", 0, [](uint32_t, uint32_t) { UpdateAllTweens(NAN); }},
      {"step of one tween", 0, [](uint32_t tween, uint32_t sprite) { UpdateTweenSprite(tween, sprite, NAN); }},
      {"delay", NAN, [](uint32_t, uint32_t) {}},
      {"duration", 0, [](uint32_t tween, uint32_t) { SetTweenDuration(tween, NAN); }},
      {"infinite delay run out by an infinite step", INFINITY, [](uint32_t, uint32_t) { UpdateAllTweens(INFINITY); }},
  };
  for (const auto& c : cases) {
    const uint32_t tween = MoveRight(), sprite = Sprite();
    SetSpriteX(sprite, 7);
    PlayTweenSprite(tween, sprite, c.delay);
    c.step(tween, sprite);
    EXPECT_FALSE(std::isnan(GetSpriteX(sprite))) << c.name;
    UpdateAllTweens(1);
    EXPECT_EQ(GetTweenSpritePlaying(tween, sprite), 0) << c.name;
    EXPECT_EQ(GetSpriteX(sprite), 100) << c.name;
    DeleteTween(tween);
    DeleteSprite(sprite);
  }
}

TEST_F(Tweens, TimesThatAreNoNumbersNeverKeepAChainPlaying) {
  const uint32_t tween = MoveRight(), sprite = Sprite();
  const uint32_t chain = CreateTweenChain();
  AddTweenChainSprite(chain, tween, sprite, NAN);
  EXPECT_EQ(GetTweenChainEndTime(chain), 1);
  PlayTweenChain(chain);
  UpdateTweenChain(chain, 0.5f);
  UpdateTweenChain(chain, NAN);
  UpdateAllTweens(NAN);
  SetTweenChainTime(chain, NAN);
  EXPECT_EQ(tweenChainRegistry.GetItem(chain)->GetTime(), 0.5f);
  EXPECT_EQ(GetSpriteX(sprite), 50);
  UpdateTweenChain(chain, 1);
  EXPECT_EQ(GetTweenChainPlaying(chain), 0);
  EXPECT_EQ(GetSpriteX(sprite), 100);
}

}  // namespace
