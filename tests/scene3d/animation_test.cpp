// Skeletal animation: key sampling and search, play ranges, loops, speed, tweens and the
// reference counts an object shares with its instances.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mesh_fixture.h"
#include "scene3d/animation3d.h"
#include "scene3d/cobject3d.h"
#include "scene3d/skeleton3d.h"

namespace {

using scene3dtest::Meshes;
using zyr::Animation3D;
using zyr::AnimationTrack;
using zyr::Bone3D;
using zyr::Skeleton3D;

// An animation of one track "bone" whose position x equals the time at keys 0, 1, ..., count - 1.
Animation3D* LinearAnimation(uint32_t keys, float duration) {
  Animation3D* animation = new Animation3D;
  animation->duration = duration;
  animation->SetTrackCount(1);
  AnimationTrack& track = *animation->GetTrack(0);
  track.boneName.SetStr("bone");
  track.SetKeyCounts(keys, 0, 0);
  for (uint32_t k = 0; k < keys; ++k) {
    const float t = duration * float(k) / float(keys - 1);
    track.positionKeys[k] = {t, zyr::ZYRVector(t, 0, 0)};
  }
  animation->BuildNameIndex();
  return animation;
}

// A skeleton of one bone named "bone".
struct OneBone {
  OneBone() {
    Bone3D* bone = new Bone3D;
    bone->name.SetStr("bone");
    skeleton.SetBones(&bone, 1);
  }
  float X() const { return skeleton.GetBone(0)->GetLocalPosition().x; }
  Skeleton3D skeleton;
};

struct Released {
  void operator()(Animation3D* a) const { a->Release(); }
};
using AnimationPtr = std::unique_ptr<Animation3D, Released>;

TEST_F(Meshes, KeysAreInterpolated) {
  AnimationPtr animation(LinearAnimation(2, 10));
  AnimationTrack& track = *animation->GetTrack(0);
  track.SetKeyCounts(2, 2, 0);
  track.positionKeys[0] = {0, {0, 0, 0}};
  track.positionKeys[1] = {10, {4, 8, 12}};
  const zyr::ZYRQuaternion q(0.6f, 0.8f, 0, 0);
  track.rotationKeys[0] = {0, q};
  track.rotationKeys[1] = {10, {-q.w, -q.x, -q.y, -q.z}};  // the same rotation
  OneBone one;
  Bone3D& bone = *one.skeleton.GetBone(0);
  one.skeleton.SetAnimationFrame(animation.get(), 2.5f, 0);
  EXPECT_EQ(bone.GetLocalPosition().x, 1);
  EXPECT_EQ(bone.GetLocalPosition().y, 2);
  EXPECT_EQ(bone.GetLocalPosition().z, 3);
  for (float t : {2.5f, 5.0f, 7.5f}) {
    one.skeleton.SetAnimationFrame(animation.get(), t, 0);
    const zyr::ZYRQuaternion& r = bone.GetLocalRotation();
    EXPECT_NEAR(std::fabs(r.w * q.w + r.x * q.x), 1, 1e-6) << t;
  }
  one.skeleton.SetAnimationFrame(animation.get(), 1000, 0);  // past the end: the last key
  EXPECT_EQ(bone.GetLocalPosition().x, 4);
  one.skeleton.SetAnimationFrame(animation.get(), 10, 0);  // on a key: its values
  EXPECT_EQ(bone.GetLocalPosition().z, 12);
}

TEST_F(Meshes, RandomSeeksAgreeWithABruteForceSearch) {
  // Uneven key times, so that a wrong key gives a wrong value.
  std::mt19937 random(59);
  std::uniform_real_distribution<float> step(0.01f, 1.0f), value(-5, 5);
  AnimationPtr animation(LinearAnimation(2, 1));
  AnimationTrack& track = *animation->GetTrack(0);
  const uint32_t keys = 500;
  track.SetKeyCounts(keys, 0, 0);
  float t = 1;
  for (uint32_t k = 0; k < keys; ++k, t += step(random)) track.positionKeys[k] = {t, {value(random), 0, 0}};
  animation->duration = t;
  OneBone one;
  std::uniform_real_distribution<float> seek(0, t + 2);
  for (int i = 0; i < 3000; ++i) {
    const float time = i % 3 ? seek(random) : track.positionKeys[random() % keys].time;
    one.skeleton.GetBone(0)->SetNodePosition(-99, 0, 0);
    one.skeleton.SetAnimationFrame(animation.get(), time, 0);
    float expected = -99;  // before the first key the bone keeps its value
    for (uint32_t k = 0; k < keys; ++k) {
      const auto& a = track.positionKeys[k];
      if (time < a.time) break;
      if (k + 1 == keys || time == a.time) {
        expected = a.value.x;
        continue;
      }
      const auto& b = track.positionKeys[k + 1];
      if (time < b.time) expected = a.value.x + (b.value.x - a.value.x) * ((time - a.time) / (b.time - a.time));
    }
    ASSERT_FLOAT_EQ(one.X(), expected) << "seek " << i << " to " << time;
  }
}

TEST_F(Meshes, PlayRangesLoopsAndSpeed) {
  AnimationPtr animation(LinearAnimation(11, 10));
  OneBone one;
  Skeleton3D& s = one.skeleton;

  s.PlayAnimation(animation.get(), 5, 2, 0, 0);  // the range 5 .. 5: one pose, still idle
  EXPECT_EQ(one.X(), 5);
  EXPECT_EQ(s.IsAnimating(), 0);
  EXPECT_EQ(s.currentAnimation, nullptr);

  s.PlayAnimation(animation.get(), 0, -1, 3, 0);  // three times, then stopped at the end
  int frames = 0;
  while (s.IsAnimating() && frames < 100) s.Update(1), ++frames;
  EXPECT_EQ(frames, 31);  // 0 .. 10, then 1 .. 10 twice
  EXPECT_EQ(s.GetAnimationTime(), 10);
  EXPECT_EQ(one.X(), 10);

  s.SetSpeed(-1);
  s.PlayAnimation(animation.get(), 2, 8, 0, 0);
  s.Update(0.5f);  // backwards without loops: stops at the start at once
  EXPECT_EQ(s.IsAnimating(), 0);
  EXPECT_EQ(one.X(), 2);

  s.PlayAnimation(animation.get(), 2, 8, 1, 0);  // backwards for ever
  for (int i = 0; i < 100; ++i) s.Update(0.7f);
  EXPECT_EQ(s.IsAnimating(), 1);
  EXPECT_GE(s.GetAnimationTime(), 2);
  EXPECT_LE(s.GetAnimationTime(), 8);

  // A huge step wraps in one go instead of subtracting the range for ever.
  s.SetSpeed(1e30f);
  s.Update(1);
  EXPECT_GE(s.GetAnimationTime(), 2);
  EXPECT_LE(s.GetAnimationTime(), 8);

  s.StopAnimation();
  EXPECT_EQ(s.IsAnimating(), 0);
  EXPECT_EQ(s.GetAnimationTime(), 0);
}

TEST_F(Meshes, ATweenBlendsBeforeTimeMoves) {
  AnimationPtr animation(LinearAnimation(11, 10));
  OneBone one;
  one.skeleton.GetBone(0)->SetNodePosition(-4, 0, 0);
  one.skeleton.PlayAnimation(animation.get(), 4, -1, 0, 0.5f);
  EXPECT_EQ(one.skeleton.IsTweening(), 1);
  const float expected[][2] = {{0.25f, 0}, {0.25f, 4}, {0.25f, 4.25f}};  // x after each frame
  for (const auto& frame : expected) {
    one.skeleton.Update(frame[0]);
    EXPECT_FLOAT_EQ(one.X(), frame[1]);
  }
  EXPECT_EQ(one.skeleton.IsTweening(), 0);
  EXPECT_FLOAT_EQ(one.skeleton.GetAnimationTime(), 4.25f);
}

TEST_F(Meshes, ABoneThatCannotAnimateKeepsItsPose) {
  AnimationPtr animation(LinearAnimation(11, 10));
  OneBone one;
  one.skeleton.GetBone(0)->SetCanAnimate(false);
  one.skeleton.GetBone(0)->SetNodePosition(7, 0, 0);
  one.skeleton.PlayAnimation(animation.get(), 0, -1, 1, 0);
  one.skeleton.Update(3);
  EXPECT_EQ(one.X(), 7);
}

TEST_F(Meshes, AnObjectAndItsInstanceShareAnimations) {
  zyr::cObject3D* object = new zyr::cObject3D;
  object->animationCount = 1;
  object->animations = new Animation3D*[1]{LinearAnimation(2, 1)};
  Animation3D* shared = object->animations[0];
  zyr::cObject3D* instance = new zyr::cObject3D(object, 1);
  zyr::cObject3D* copy = new zyr::cObject3D(object, 0);
  EXPECT_EQ(instance->animations[0], shared);
  EXPECT_EQ(shared->GetReferenceCount(), 2);
  EXPECT_NE(copy->animations[0], shared);
  EXPECT_EQ(copy->animations[0]->FindTrack("bone")->positionKeyCount, 2u);
  delete instance;  // one release each; ASan sees a second free or a leak
  EXPECT_EQ(shared->GetReferenceCount(), 1);
  delete object;
  delete copy;
  EXPECT_EQ(TakeMessages(), "");
}

}  // namespace
