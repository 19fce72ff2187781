// Skeletal animation playback: the skeleton's play, frame, stop and update steps and each bone's
// sampling of its track, with the key search starting from the key used last.
#include <algorithm>
#include <cmath>

#include "scene3d/animation3d.h"
#include "scene3d/skeleton3d.h"

namespace zyr {
namespace {

// A range shorter than this does not loop: the time sits at its end.
constexpr float kTinyRange = 0.000001f;
// A play range shorter than this shows one pose.
constexpr float kTinyPlayRange = 0.00001f;
// Key jumps of this many intervals or more are found by bisection.
constexpr float kLinearSearchIntervals = 10;

// Finds the last key at or before time within low..high. With keys at 0, 10, 20 and 30 and time
// 25, the search ends with lo at index 3, and the final step back gives index 2.
template <class Key>
uint32_t BisectKeys(const Key* keys, uint32_t low, uint32_t high, float time) {
  int lo = int(low), hi = int(high), middle = lo;
  bool found = false;
  while (lo <= hi) {
    middle = (lo + hi) / 2;
    if (time < keys[middle].time)
      hi = middle - 1;
    else if (time > keys[middle].time)
      lo = middle + 1;
    else {
      found = true;
      break;
    }
  }
  // Past the last key lo ends at high + 1, so it is limited to high before the key is read.
  if (!found) middle = std::min(lo, int(high));
  if (middle >= 1 && time < keys[middle].time) --middle;
  return uint32_t(middle);
}

inline void Blend(ZYRVector& out, const ZYRVector& a, const ZYRVector& b, float s) { out.Interpolate(a, b, s); }
inline void Blend(ZYRQuaternion& out, const ZYRQuaternion& a, const ZYRQuaternion& b, float s) { out.Lerp(a, b, s); }

// One channel at time; value keeps its current content when the channel has nothing to say.
template <class Key, class Value>
void SampleChannel(const Key* keys, uint32_t count, uint32_t& cache, float time, Value& value) {
  // BeginAnimation changes tracks without clearing the cache, so an index left by a longer track
  // may lie beyond this one.
  if (cache >= count) cache = 0;
  // Before the first key the value stays as the caller filled it. This check also ensures that the
  // backward search below finds a key at or before time.
  if (!count || time < keys[0].time) return;
  uint32_t i = cache;
  if (time == keys[i].time || count == 1) {
    value = keys[i].value;
    return;
  }
  const uint32_t last = count - 1;
  if (time > keys[i].time) {
    if (time > keys[last].time) i = last;
    if (i < last) {
      const float d = keys[i + 1].time - keys[i].time;
      // The current interval serves as the estimate: with keys 1 apart, a jump of 3 walks and a
      // jump of 10 bisects. Two keys at the same time give d = 0 and no estimate, so the walk is
      // used.
      if (d != 0 && time - keys[i].time >= kLinearSearchIntervals * d)
        i = BisectKeys(keys, i, last, time);
      else
        while (i < last && time > keys[i + 1].time) ++i;
    }
  } else if (i > 0) {
    // Time runs backward after a loop wraps or at a negative speed; the same estimate is made from
    // the interval before the key.
    const float d = keys[i].time - keys[i - 1].time;
    if (d != 0 && keys[i].time - time >= kLinearSearchIntervals * d)
      i = BisectKeys(keys, 0, i, time);
    else
      while (i > 0 && time < keys[i].time) --i;
  }
  cache = i;
  if (i == last) {
    value = keys[i].value;
    return;
  }
  const float t0 = keys[i].time, t1 = keys[i + 1].time;
  // Keys sharing one time would divide by zero below; the later one wins.
  if (t1 - t0 <= 0) {
    value = keys[i + 1].value;
    return;
  }
  // Keys at 10 and 20 with time 15 blend by 0.5.
  Blend(value, keys[i].value, keys[i + 1].value, (time - t0) / (t1 - t0));
}

}  // namespace

// The outputs start as the current local pose, so a channel without keys, or one before its first
// key, leaves that part unchanged. currentTrack must not be null; both callers check it.
void Bone3D::SampleTrack(float time, ZYRVector& position, ZYRQuaternion& rotation, ZYRVector& scale) {
  const AnimationTrack& track = *currentTrack;
  position = GetLocalPosition();
  rotation = GetLocalRotation();
  scale = GetLocalScale();
  SampleChannel(track.positionKeys, track.positionKeyCount, keyCache[0], time, position);
  SampleChannel(track.rotationKeys, track.rotationKeyCount, keyCache[1], time, rotation);
  SampleChannel(track.scaleKeys, track.scaleKeyCount, keyCache[2], time, scale);
}

void Bone3D::SampleAnimation(float time) {
  if (!currentTrack || !(flags & kCanAnimate)) return;
  ZYRVector p, s;
  ZYRQuaternion q;
  SampleTrack(time, p, q, s);
  SetNodePosition(p.x, p.y, p.z);
  SetNodeRotation(q.w, q.x, q.y, q.z);
  SetNodeScale(s.x, s.y, s.z);
}

// blend runs from 0, the pose stored by BeginAnimation, to 1, the track's pose.
void Bone3D::SampleAnimationTween(float time, float blend) {
  if (!currentTrack || !(flags & kCanAnimate)) return;
  ZYRVector p, s;
  ZYRQuaternion q;
  SampleTrack(std::max(time, 0.0f), p, q, s);
  p.Interpolate(tweenPosition, p, blend);
  q.Lerp(tweenRotation, q, blend);
  s.Interpolate(tweenScale, s, blend);
  SetNodePosition(p.x, p.y, p.z);
  SetNodeRotation(q.w, q.x, q.y, q.z);
  SetNodeScale(s.x, s.y, s.z);
}

// The tween start is whatever pose the bones have now, even halfway through another animation or
// tween, so switching does not jump.
void Skeleton3D::BeginAnimation(Animation3D* animation, float tween) {
  for (uint32_t i = 0; i < boneCount; ++i) {
    Bone3D& bone = *bones[i];
    bone.tweenPosition = bone.GetLocalPosition();
    bone.tweenRotation = bone.GetLocalRotation();
    bone.tweenScale = bone.GetLocalScale();
    bone.currentTrack = animation->FindTrack(bone.name.GetStr());
  }
  tweenTimeLeft = tweenDuration = std::max(tween, 0.0f);
  currentAnimation = animation;
}

void Skeleton3D::PlayAnimation(Animation3D* animation, float start, float end, int loop, float tween) {
  if (!animation) return;
  const float duration = animation->duration;
  // The upper bound is kept at 0 or more because std::clamp is undefined when it lies below the
  // lower one.
  start = std::clamp(start, 0.0f, std::max(duration, 0.0f));
  // A negative end means the whole animation. With duration 100 and start 20, end -1 gives
  // 20..100, while end 10 is raised to 20 and shows a single pose.
  if (end < 0) end = duration;
  end = std::min(std::max(start, end), duration);
  BeginAnimation(animation, tween);
  currentTime = startTime = start;
  endTime = end;
  // Update(0) poses the bones at once; with a tween it only starts the blend, and later updates
  // finish it.
  if (end - start < kTinyPlayRange) {
    Update(0);
    return;
  }
  loopsDone = 0;
  // 1 loops forever and larger values count passes; anything else plays once. With loop 3,
  // AdvanceTime goes on after passes 1 and 2 and stops at the third.
  loopCount = loop > 1 ? loop : 0;
  flags = loop == 1 ? kPlaying | kLoopForever : kPlaying;
}

void Skeleton3D::SetAnimationFrame(Animation3D* animation, float time, float tween) {
  if (!animation) return;
  BeginAnimation(animation, tween);
  currentTime = std::max(time, 0.0f);
  // While playing, the next Update shows the new time and goes on from it.
  if (!(flags & kPlaying)) Update(0);
}

// The bones keep their last pose and their tracks; without a current animation Update no longer
// samples them. ResetAnimation also restores the bind pose.
void Skeleton3D::StopAnimation() {
  flags &= ~(kPlaying | kLoopForever);
  loopsDone = 0;
  tweenTimeLeft = tweenDuration = 0;
  currentAnimation = nullptr;
  currentTime = 0;
}

// Times and key caches are untouched, so playback continues in place. Bones whose track belongs to
// another animation are left alone.
void Skeleton3D::MoveToCopy(const Animation3D* animation, Animation3D* copy) {
  if (currentAnimation == animation) currentAnimation = copy;
  // A bone takes its track by its name, and a copy finds the same track under that name.
  for (uint32_t i = 0; i < boneCount; ++i) {
    Bone3D& bone = *bones[i];
    if (bone.currentTrack && bone.currentTrack == animation->FindTrack(bone.name.GetStr()))
      bone.currentTrack = copy->FindTrack(bone.name.GetStr());
  }
}

void Skeleton3D::ResetAnimation() {
  StopAnimation();
  for (uint32_t i = 0; i < boneCount; ++i) bones[i]->ResetToBindPose();
}

void Skeleton3D::AdvanceTime(float step) {
  currentTime += step;
  const float range = endTime - startTime;
  // Landing exactly on an end is still inside the range; the loop counts on the step that passes
  // it.
  const bool after = currentTime > endTime, before = currentTime < startTime;
  if (!after && !before) return;
  // One step counts as one loop, even when it spans several ranges.
  ++loopsDone;
  const bool again = (flags & kLoopForever) || (loopCount > 0 && loopsDone < uint32_t(loopCount));
  if (!again) {
    currentTime = after ? endTime : startTime;
    flags &= ~kPlaying;
    return;
  }
  if (range < kTinyRange) {
    currentTime = after ? endTime : startTime;
    return;
  }
  // Whole ranges are taken off at once: a long frame or a huge speed must not loop for ever.
  if (after) {
    // For a range of 10..30, time 75 is 45 past the end; fmod by 20 leaves 5, so playback resumes
    // at 15. An exact multiple stays on the end.
    const float over = std::fmod(currentTime - endTime, range);
    currentTime = over == 0 ? endTime : endTime - range + over;
  } else {
    // The mirror case, reached by negative speeds: in 10..30, time 5 becomes 25.
    const float under = std::fmod(startTime - currentTime, range);
    currentTime = under == 0 ? startTime : startTime + range - under;
  }
}

void Skeleton3D::Update(float frameTime) {
  // Current time stands still during a tween, and speed does not affect it. The update that uses
  // up the time left has blend 1, the exact target pose; playback advances from the next one.
  if (tweenTimeLeft > 0 && tweenDuration > 0) {
    tweenTimeLeft = std::max(tweenTimeLeft - frameTime, 0.0f);
    const float blend = 1 - tweenTimeLeft / tweenDuration;
    for (uint32_t i = 0; i < boneCount; ++i) bones[i]->SampleAnimationTween(currentTime, blend);
    return;
  }
  if (!currentAnimation) return;
  if (flags & kPlaying) AdvanceTime(frameTime * speed);
  for (uint32_t i = 0; i < boneCount; ++i) bones[i]->SampleAnimation(currentTime);
  // Dropped only after sampling, so the update in which AdvanceTime stops playback still shows the
  // final pose.
  if (!(flags & kPlaying)) currentAnimation = nullptr;
}

}  // namespace zyr
