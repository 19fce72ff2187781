// Times that are no numbers, wherever they enter, never keep a tween or a chain playing for ever:
// steps and chain times are ignored, delays count as none, a duration keeps its value. A chain
// A tween that lasts for ever, played alone or in a chain, ends on its end values when a step of
// infinity reaches that end.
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
    float x;      // right after the step: a step that is no number changes nothing
    int playing;
  } cases[] = {
      {"step of all tweens", 0, [](uint32_t, uint32_t) { UpdateAllTweens(NAN); }, 7, 1},
      {"step of one tween", 0, [](uint32_t tween, uint32_t sprite) { UpdateTweenSprite(tween, sprite, NAN); }, 7, 1},
      {"delay", NAN, [](uint32_t, uint32_t) {}, 7, 1},
      {"duration", 0, [](uint32_t tween, uint32_t) { SetTweenDuration(tween, NAN); }, 7, 1},
      {"infinite delay run out by an infinite step", INFINITY, [](uint32_t, uint32_t) { UpdateAllTweens(INFINITY); }, 100, 0},
  };
  for (const auto& c : cases) {
    const uint32_t tween = MoveRight(), sprite = Sprite();
    SetSpriteX(sprite, 7);
    PlayTweenSprite(tween, sprite, c.delay);
    c.step(tween, sprite);
    EXPECT_EQ(GetSpriteX(sprite), c.x) << c.name;
    EXPECT_EQ(GetTweenSpritePlaying(tween, sprite), c.playing) << c.name;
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

// x from 0 to 100 over a time without end.
uint32_t MoveRightForEver() {
  const uint32_t tween = CreateTweenSprite(INFINITY);
  SetTweenSpriteX(tween, 0, 100, TweenLinear());
  return tween;
}

TEST_F(Tweens, ATweenWithoutEndEndsOnItsEndValuesWhenAStepOfInfinityReachesIt) {
  for (const bool alsoY : {false, true}) {  // one record, or more
    const uint32_t tween = MoveRightForEver(), sprite = Sprite();
    if (alsoY) SetTweenSpriteY(tween, 0, 100, TweenLinear());
    PlayTweenSprite(tween, sprite, 0);
    UpdateAllTweens(0.5f);
    EXPECT_EQ(GetSpriteX(sprite), 0) << alsoY;
    UpdateAllTweens(INFINITY);
    EXPECT_EQ(GetSpriteX(sprite), 100) << alsoY;
    EXPECT_EQ(GetTweenSpritePlaying(tween, sprite), 0) << alsoY;
    DeleteTween(tween);
    DeleteSprite(sprite);
  }
}

TEST_F(Tweens, AChainOfATweenWithoutEndEndsOnItsEndValuesWhenAStepOfInfinityReachesIt) {
  const struct {
    const char* name;
    std::function<void(uint32_t chain, uint32_t sprite)> steps;
    float x;
    int playing;
  } cases[] = {
      {"stepped by infinity after a finite step", [](uint32_t chain, uint32_t) {
         UpdateTweenChain(chain, 0.5f);
         UpdateTweenChain(chain, INFINITY);
       }, 100, 0},
      {"stepped by infinity at once: no item was current, none is applied", [](uint32_t chain, uint32_t) {
         UpdateTweenChain(chain, INFINITY);
       }, 7, 0},
      {"set to its end, then stepped", [](uint32_t chain, uint32_t sprite) {
         SetTweenChainTime(chain, INFINITY);
         EXPECT_EQ(GetSpriteX(sprite), 100) << "set to its end";
         UpdateTweenChain(chain, 1);
       }, 100, 0},
      {"set to its end, then stepped back by infinity: no number, no step", [](uint32_t chain, uint32_t) {
         SetTweenChainTime(chain, INFINITY);
         UpdateTweenChain(chain, -INFINITY);
       }, 100, 1},
  };
  for (const auto& c : cases) {
    const uint32_t tween = MoveRightForEver(), sprite = Sprite();
    SetSpriteX(sprite, 7);
    const uint32_t chain = CreateTweenChain();
    AddTweenChainSprite(chain, tween, sprite, 0);
    PlayTweenChain(chain);
    c.steps(chain, sprite);
    EXPECT_EQ(GetSpriteX(sprite), c.x) << c.name;
    EXPECT_EQ(GetTweenChainPlaying(chain), c.playing) << c.name;
    DeleteTweenChain(chain);
    DeleteTween(tween);
    DeleteSprite(sprite);
  }
}

}  // namespace
