#include <cmath>
#include <initializer_list>

#include "skeleton2d/skeleton2d.h"
#include "skeleton2d/updateprefetch2d.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

namespace {

// Brings a time that ran past the end (or before the start) back by whole durations, one at a
// time as far as that goes; a duration of 0, or a time so far out that subtracting changes
// nothing, cannot be brought back that way, and such a time is taken modulo the duration. An
// infinite time, or none, has no place in the pass: it starts again.
float WrapTime(float time, float duration) {
  if (duration <= 0 || !std::isfinite(time)) return 0;  // at a duration of 0, a pass per update
  for (int passes = 0; passes < 64; ++passes) {
    if (time > duration) {
      time -= duration;
    } else if (time < 0) {
      time += duration;
    } else {
      return time;
    }
  }
  time = std::fmod(time, duration);
  return time < 0 ? time + duration : time;
}

// A tween time that is no number counts as none, and so does an infinite one: its blend would be
// infinity / infinity, and it would never end.
float GivenTweenTime(float tweenTime) { return tweenTime > 0 && std::isfinite(tweenTime) ? tweenTime : 0; }

}  // namespace

void Skeleton2D::Update(float seconds) {
  // One pass over the bones: roots that follow the skeleton take its place, and every world
  // transform is marked as not yet computed (nothing before the world pass reads the mark).
  for (uint32_t i = 0; i < m_iNumBones; ++i) {
    Bone2D& bone = m_pBones[i];
    bone.m_iFlags &= ~Bone2D::kWorldDone;
    if (!(bone.m_iFlags & Bone2D::kFollowsSkeleton)) continue;
    bone.m_fSetupX = m_fX;
    bone.m_fSetupY = m_fY;
    bone.m_fSetupAngle = m_fAngle;
  }
  for (uint32_t i = 0; i < m_sprites.GetCount(); ++i) m_sprites.GetItem(i)->SetVisible(false);

  if (m_fTweenTimeLeft > 0 && m_fTweenDuration > 0) {
    m_fTweenTimeLeft -= seconds;
    if (m_fTweenTimeLeft < 0) m_fTweenTimeLeft = 0;
    const float blend = 1 - m_fTweenTimeLeft / m_fTweenDuration;
    for (uint32_t i = 0; i < m_iNumBones; ++i) m_pBones[i].UpdateTween(m_fPreviousTime, m_fCurrentTime, blend);
    for (uint32_t i = 0; i < m_slots.GetCount(); ++i)
      m_slots.GetItem(i)->UpdateTween(m_fPreviousTime, m_fCurrentTime, blend);
  } else {
    if (m_iFlags & kPlaying) AdvanceTime(seconds);
    UpdatePrefetched(m_iNumBones, [this](uint32_t i) { return &m_pBones[i]; }, m_fCurrentTime);
    UpdatePrefetched(m_slots.GetCount(), [this](uint32_t i) { return m_slots.GetItem(i); }, m_fCurrentTime);
  }

  const int flipH = (m_iFlags & kFlipH) ? 1 : 0, flipV = (m_iFlags & kFlipV) ? 1 : 0;
  for (uint32_t i = 0; i < m_iNumBones; ++i) m_pBones[i].UpdateWorld(flipH, flipV);
  for (uint32_t i = 0; i < m_sprites.GetCount(); ++i) m_sprites.GetItem(i)->Update(seconds);
}

void Skeleton2D::AdvanceTime(float seconds) {
  m_fCurrentTime += seconds * m_fSpeed;
  const float duration = m_iCurrentAnimation >= 0 ? m_pAnimations[m_iCurrentAnimation].m_fDuration : 0;
  if (m_fCurrentTime <= duration && m_fCurrentTime >= 0) return;
  const bool ranPastEnd = m_fCurrentTime > duration;
  ++m_iLoopsDone;
  const bool again = (m_iFlags & kLoopForever) || (m_iLoopCount > 0 && m_iLoopsDone < uint32_t(m_iLoopCount));
  if (again) {
    m_fCurrentTime = WrapTime(m_fCurrentTime, duration);
  } else {
    m_iFlags &= ~kPlaying;
    m_fCurrentTime = ranPastEnd ? duration : 0;
  }
}

int32_t Skeleton2D::StartSets(const char* name, const char* failure) {
  if (!name || !*name) return -1;
  const int32_t index = GetAnimationIndex(name);
  if (index < 0) {
    ZYRString message;
    message.Format("%s, animation \"%s\" does not exist", failure, name);
    Error(message.GetStr());
    return -1;
  }
  for (uint32_t i = 0; i < m_iNumBones; ++i) {
    Bone2D& bone = m_pBones[i];
    bone.m_pPrevAnim = bone.m_pCurrAnim;
    bone.m_pCurrAnim = nullptr;
    for (uint32_t list : {Bone2D::kRotation, Bone2D::kPosition, Bone2D::kScale}) {
      bone.m_iPrevFrameIndex[list] = bone.m_iCurrFrameIndex[list];
      bone.m_iCurrFrameIndex[list] = 0;
    }
  }
  const Animation2D& animation = m_pAnimations[index];
  for (uint32_t i = 0; i < animation.m_iNumBones; ++i) {
    Anim2DBone& set = animation.m_pBones[i];
    if (set.m_iBoneIndex >= 0 && uint32_t(set.m_iBoneIndex) < m_iNumBones) m_pBones[set.m_iBoneIndex].m_pCurrAnim = &set;
  }
  for (uint32_t i = 0; i < m_slots.GetCount(); ++i) {
    Slot2D* slot = m_slots.GetItem(i);
    slot->m_pPrevAnim = slot->m_pCurrAnim;
    slot->m_pCurrAnim = nullptr;
    for (uint32_t list = 0; list < Slot2D::kListCount; ++list) {
      slot->m_iPrevFrameIndex[list] = slot->m_iCurrFrameIndex[list];
      slot->m_iCurrFrameIndex[list] = 0;
    }
  }
  for (uint32_t i = 0; i < animation.m_iNumSlots; ++i) {
    Anim2DSlot& set = animation.m_pSlots[i];
    if (Slot2D* slot = set.m_iSlotIndex >= 0 ? m_slots.GetItem(uint32_t(set.m_iSlotIndex)) : nullptr)
      slot->m_pCurrAnim = &set;
  }
  return index;
}

void Skeleton2D::PlayAnimation(const char* name, float startTime, int loop, float tweenTime) {
  const int32_t index = StartSets(name, "Failed to play skeleton 2D animation");
  if (index < 0) return;
  // A start time that is no number counts as 0.
  m_fTweenTimeLeft = m_fTweenDuration = GivenTweenTime(tweenTime);
  m_fPreviousTime = m_fCurrentTime;
  const float duration = m_pAnimations[index].m_fDuration;
  m_fCurrentTime = startTime > duration ? duration : startTime > 0 ? startTime : 0;
  m_iCurrentAnimation = index;
  if (loop <= 0) {
    m_iFlags = (m_iFlags | kPlaying) & ~kLoopForever;
    m_iLoopsDone = 0;
    m_iLoopCount = 0;
  } else if (loop == 1) {
    m_iFlags |= kPlaying | kLoopForever;
  } else {
    m_iFlags = (m_iFlags | kPlaying) & ~kLoopForever;
    m_iLoopCount = loop;
    m_iLoopsDone = 0;
  }
  Update(0);
}

void Skeleton2D::SetAnimationFrame(const char* name, float time, float tweenTime) {
  const int32_t index = StartSets(name, "Failed to set skeleton animation frame");
  if (index < 0) return;
  m_fTweenTimeLeft = m_fTweenDuration = GivenTweenTime(tweenTime);
  m_fPreviousTime = m_fCurrentTime;
  m_fCurrentTime = time > 0 ? time : 0;
  m_iCurrentAnimation = index;
  if (!(m_iFlags & kPlaying)) Update(0);
}

void Skeleton2D::StopAnimation() {
  m_iFlags &= ~(kPlaying | kLoopForever);
  m_iLoopsDone = 0;
  m_iLoopCount = 0;
}

void Skeleton2D::SetSpeed(float speed) {
  if (std::isfinite(speed)) m_fSpeed = speed;
}

void Skeleton2D::SetPosition(float x, float y) {
  m_fX = x;
  m_fY = y;
  Update(0);
}

void Skeleton2D::SetAngle(float degrees) {
  m_fAngle = degrees;
  Update(0);
}

}  // namespace zyr
