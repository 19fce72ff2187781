#include <algorithm>
#include <cmath>
#include <vector>

#include "core/degrees.h"
#include "skeleton2d/skeleton2d.h"
#include "zyr.h"

namespace zyr {

namespace {

// A bone set's position, rotation and scale offsets at a time, with the defaults for lists that
// yield nothing.
struct BonePose {
  float x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
};

BonePose SamplePose(const Anim2DBone& set, float time, uint32_t* index) {
  BonePose pose;
  SampleKeyFrames2D(set.m_positions, time, index[Bone2D::kPosition], pose.x, pose.y);
  SampleKeyFrames2D(set.m_rotations, time, index[Bone2D::kRotation], pose.angle);
  SampleKeyFrames2D(set.m_scales, time, index[Bone2D::kScale], pose.scaleX, pose.scaleY);
  return pose;
}

}  // namespace

void Bone2D::Update(float time) {
  BonePose pose;
  if (m_pCurrAnim && (m_iFlags & kAnimated)) {
    pose = SamplePose(*m_pCurrAnim, time, m_iCurrFrameIndex);
    if (const Anim2DKeyFrameBone* parent = SampleRecord2D(m_pCurrAnim->m_parents, time, m_iCurrFrameIndex[kParent]))
      m_pParent = parent->m_pBone;
  }
  m_fX = m_fSetupX + pose.x;
  m_fY = m_fSetupY + pose.y;
  m_fAngle = m_fSetupAngle + pose.angle;
  m_fScaleX = m_fSetupScaleX * pose.scaleX;
  m_fScaleY = m_fSetupScaleY * pose.scaleY;
}

void Bone2D::UpdateTween(float previousTime, float currentTime, float blend) {
  if (previousTime < 0) previousTime = 0;
  if (currentTime < 0) currentTime = 0;
  BonePose from, to;
  if (m_pPrevAnim && (m_iFlags & kAnimated)) {
    from = SamplePose(*m_pPrevAnim, previousTime, m_iPrevFrameIndex);
    if (const Anim2DKeyFrameBone* parent =
            SampleRecord2D(m_pPrevAnim->m_parents, previousTime, m_iPrevFrameIndex[kParent]))
      m_pParent = parent->m_pBone;
  }
  if (m_pCurrAnim && (m_iFlags & kAnimated)) to = SamplePose(*m_pCurrAnim, currentTime, m_iCurrFrameIndex);
  ShorterWay2D(from.angle, to.angle);
  m_fX = m_fSetupX + from.x + (to.x - from.x) * blend;
  m_fY = m_fSetupY + from.y + (to.y - from.y) * blend;
  m_fAngle = m_fSetupAngle + from.angle + (to.angle - from.angle) * blend;
  m_fScaleX = m_fSetupScaleX * (from.scaleX + (to.scaleX - from.scaleX) * blend);
  m_fScaleY = m_fSetupScaleY * (from.scaleY + (to.scaleY - from.scaleY) * blend);
}

void Bone2D::UpdateWorld(int flipH, int flipV) {
  if (m_iFlags & kWorldDone) return;
  if (!m_pParent || (m_pParent->m_iFlags & kWorldDone)) {  // the usual case: the parent came first
    m_iFlags |= kWorldDone;
    return ComputeWorld(m_pParent, flipH, flipV);
  }
  // Otherwise this bone and its ancestors not yet computed in this pass, from this bone up, each marked as
  // it joins; then computed from the top down. Kept between calls to spare the allocation.
  static thread_local std::vector<Bone2D*> chain;
  chain.clear();
  for (Bone2D* bone = this; bone && !(bone->m_iFlags & kWorldDone); bone = bone->m_pParent) {
    bone->m_iFlags |= kWorldDone;
    chain.push_back(bone);
  }
  // Above the top: none, a bone computed before, or one of the chain, which closes a loop: a bone
  // that is its own ancestor counts as having no parent.
  Bone2D* top = chain.back();
  Bone2D* above = top->m_pParent;
  if (above && std::find(chain.begin(), chain.end(), above) != chain.end()) above = nullptr;
  top->ComputeWorld(above, flipH, flipV);
  for (size_t i = chain.size() - 1; i-- > 0;) chain[i]->ComputeWorld(chain[i]->m_pParent, flipH, flipV);
}

void Bone2D::ComputeWorld(const Bone2D* parent, int flipH, int flipV) {
  if (parent) {
    m_fWorldX = parent->m_fWorldX + parent->m_fA * m_fX + parent->m_fB * m_fY;
    m_fWorldY = parent->m_fWorldY + parent->m_fC * m_fX + parent->m_fD * m_fY;
    const bool spriter = m_pSkeleton && m_pSkeleton->m_iSourceFormat == Skeleton2D::kSpriter;
    m_fWorldAngle = spriter && parent->m_fWorldScaleX * parent->m_fWorldScaleY < 0 ? -m_fAngle : m_fAngle;
    if (m_iFlags & kInheritRotation) m_fWorldAngle += parent->m_fWorldAngle;
    m_fWorldScaleX = m_fScaleX;
    m_fWorldScaleY = m_fScaleY;
    if (m_iFlags & kInheritScale) {
      m_fWorldScaleX *= parent->m_fWorldScaleX;
      m_fWorldScaleY *= parent->m_fWorldScaleY;
    }
  } else {
    m_fWorldX = flipH ? m_fSetupX - (m_fX - m_fSetupX) : m_fX;
    m_fWorldY = flipV ? m_fSetupY - (m_fY - m_fSetupY) : m_fY;
    m_fWorldAngle = m_fAngle;
    m_fWorldScaleX = m_fScaleX;
    m_fWorldScaleY = m_fScaleY;
  }
  // Cos and Sin of the world angle, in one computation.
  const float radians = DegreesToRadians(m_fWorldAngle);
  const float c = std::cos(radians), s = std::sin(radians);
  m_fA = m_fWorldScaleX * c;
  m_fB = -m_fWorldScaleY * s;
  m_fC = m_fWorldScaleX * s;
  m_fD = m_fWorldScaleY * c;
  if (flipH) {
    m_fA = -m_fWorldScaleX * c;
    m_fB = m_fWorldScaleY * s;
  }
  if (flipV) {
    m_fC = -m_fWorldScaleX * s;
    m_fD = -m_fWorldScaleY * c;
  }
}

}  // namespace zyr
