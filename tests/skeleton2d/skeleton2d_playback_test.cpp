// Playing 2D skeleton animations: tweens from the pose shown, loops, backwards play, starts past
// the end, bones left out of the animation, every bone of long and short chains, and the reports
// of unknown animations.
#include "skeleton2d_fixture.h"

namespace {

using namespace zyr;
using skeletontest::Build;

class Skeleton2DPlayback : public spritetest::Sprites {
 protected:
  // One root bone; "a" moves it from 0 to 100 over 1 s, "b" from 1000 to 2000.
  void SetUp() override {
    Sprites::SetUp();
    Build(skeleton, {{"root"}}, {{"a", 1, {{0, {{0, 0}, {1, 100}}, {}}}}, {"b", 1, {{0, {{0, 1000}, {1, 2000}}, {}}}}});
  }
  float X() const { return skeleton.GetBone(0)->m_fX; }
  // Updates of step seconds until the skeleton stops, at most limit.
  int UpdatesUntilStopped(float step, int limit) {
    int updates = 0;
    while (skeleton.GetIsAnimating() && updates < limit) {
      skeleton.Update(step);
      ++updates;
    }
    return updates;
  }

  Skeleton2D skeleton;
};

TEST_F(Skeleton2DPlayback, TweenBlendsFromTheShownPoseThenRuns) {
  skeleton.PlayAnimation("a", 1, 0, 0);
  EXPECT_FLOAT_EQ(X(), 100);
  skeleton.PlayAnimation("b", 0, 0, 0.5f);
  EXPECT_FLOAT_EQ(X(), 100);  // blend 0
  EXPECT_EQ(skeleton.GetIsTweening(), 1);
  skeleton.Update(0.25f);
  EXPECT_FLOAT_EQ(X(), 550);
  skeleton.Update(0.25f);
  EXPECT_FLOAT_EQ(X(), 1000);  // the new start pose; the time has not moved
  EXPECT_EQ(skeleton.GetIsTweening(), 0);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0);
  skeleton.Update(0.25f);
  EXPECT_FLOAT_EQ(X(), 1250);

  skeleton.PlayAnimation("a", 0.5f, 0, 0);  // no tween: the new animation at once
  EXPECT_FLOAT_EQ(X(), 50);
}

// Over a 1 s animation in steps of 0.25 s: play once ends on the fifth update (the first past the
// end), three passes on the thirteenth, loop forever never; each stops on the end pose.
TEST_F(Skeleton2DPlayback, LoopCountsOverOneSecond) {
  const struct {
    int loop, updates;
  } cases[] = {{0, 5}, {-3, 5}, {3, 13}, {1, 400}};
  for (const auto& c : cases) {
    skeleton.PlayAnimation("a", 0, c.loop, 0);
    EXPECT_EQ(UpdatesUntilStopped(0.25f, 400), c.updates) << "loop " << c.loop;
    if (c.updates < 400) {
      EXPECT_FLOAT_EQ(X(), 100) << "loop " << c.loop;
    }
    skeleton.StopAnimation();
  }
}

TEST_F(Skeleton2DPlayback, BackwardsPlayWrapsToJustUnderTheDuration) {
  skeleton.SetSpeed(-1);
  skeleton.PlayAnimation("a", 0.5f, 1, 0);
  skeleton.Update(0.25f);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0.25f);
  skeleton.Update(0.5f);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0.75f);
  EXPECT_FLOAT_EQ(X(), 75);

  skeleton.PlayAnimation("a", 0.5f, 0, 0);  // once, backwards: stops on the start pose
  EXPECT_EQ(UpdatesUntilStopped(0.25f, 10), 3);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0);
}

TEST_F(Skeleton2DPlayback, StartsPastTheEnd) {
  skeleton.PlayAnimation("a", 5, 0, 0);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 1);
  EXPECT_EQ(UpdatesUntilStopped(0.1f, 10), 1);
  skeleton.SetAnimationFrame("b", 7, 0);  // stopped: shown at once, past the last key frame
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 7);
  EXPECT_FLOAT_EQ(X(), 2000);
  skeleton.SetAnimationFrame("b", -2, 0);
  EXPECT_FLOAT_EQ(X(), 1000);
}

// A looping animation of no length cannot wrap its time back by its duration: the time stays at
// 0 and every update counts a pass.
TEST_F(Skeleton2DPlayback, LoopingAnimationOfNoLengthReturns) {
  skeleton.m_pAnimations[0].m_fDuration = 0;
  for (float speed : {1.0f, -1.0f}) {
    skeleton.SetSpeed(speed);
    skeleton.PlayAnimation("a", 0, 1, 0);
    skeleton.Update(0.1f);
    skeleton.Update(0.1f);
    EXPECT_EQ(skeleton.GetIsAnimating(), 1);
    EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0);
    EXPECT_GE(skeleton.m_iLoopsDone, 2u);
  }
  // A time far beyond a short duration is brought back without walking there.
  skeleton.m_pAnimations[0].m_fDuration = 0.001f;
  skeleton.SetAnimationFrame("a", 1e9f, 0);
  skeleton.Update(0);
  EXPECT_GE(skeleton.GetCurrentTime(), 0);
  EXPECT_LE(skeleton.GetCurrentTime(), 0.001f);
}

// A bone left out of the animation (flag 0x1 clear) holds its setup pose; its child still follows.
TEST_F(Skeleton2DPlayback, BoneOutOfTheAnimationHoldsItsSetupPose) {
  Skeleton2D held;
  const uint32_t still = Bone2D::kInheritRotation | Bone2D::kInheritScale;
  Build(held, {{"root", -1, 10, 0, 0, still}, {"hand", 0, 5}},
        {{"wave", 1, {{0, {{0, 0}, {1, 100}}, {}}, {1, {{0, 0}, {1, 40}}, {}}}}});
  held.PlayAnimation("wave", 0.5f, 0, 0);
  EXPECT_FLOAT_EQ(held.GetBone(0)->m_fWorldX, 10);
  EXPECT_FLOAT_EQ(held.GetBone(1)->m_fWorldX, 10 + 5 + 20);
}

// Every bone is posed, in skeletons shorter and longer than the update's prefetching runs ahead.
TEST_F(Skeleton2DPlayback, EveryBoneOfAChainIsPosed) {
  for (int count : {1, 7, 8, 9, 20}) {
    std::vector<skeletontest::BoneSpec> bones(size_t(count), {"bone"});
    skeletontest::AnimationSpec reach{"reach", 1, {}};
    for (int i = 0; i < count; ++i) {
      bones[size_t(i)].parent = i - 1;
      reach.tracks.push_back({i, {{0, 0}, {1, float(2 * (i + 1))}}, {}});
    }
    Skeleton2D chain;
    Build(chain, bones, {reach});
    chain.PlayAnimation("reach", 0.25f, 0, 0);
    chain.Update(0.25f);
    for (int i = 0; i < count; ++i)
      EXPECT_FLOAT_EQ(chain.GetBone(uint32_t(i))->m_fX, float(i + 1)) << count << " bones, bone " << i;
    EXPECT_FLOAT_EQ(chain.GetBone(uint32_t(count - 1))->m_fWorldX, float(count * (count + 1) / 2)) << count;
  }
}

TEST_F(Skeleton2DPlayback, UnknownAnimationsAreReportedAndChangeNothing) {
  skeleton.PlayAnimation("a", 0.5f, 1, 0);
  TakeReports();
  skeleton.PlayAnimation("walk", 0, 0, 0);
  skeleton.SetAnimationFrame("walk", 0, 0);
  skeleton.PlayAnimation("", 0, 0, 0);
  EXPECT_EQ(TakeReports(),
            "Failed to play skeleton 2D animation, animation \"walk\" does not exist\n"
            "Failed to set skeleton animation frame, animation \"walk\" does not exist\n");
  EXPECT_EQ(skeleton.m_iCurrentAnimation, 0);
  EXPECT_FLOAT_EQ(skeleton.GetCurrentTime(), 0.5f);
  EXPECT_EQ(skeleton.GetIsAnimating(), 1);
}

}  // namespace
