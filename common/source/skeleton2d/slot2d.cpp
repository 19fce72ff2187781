/*
 * Poses a skeleton's slot and the sprite it shows, from one animation set or from a mix of two
 * during a tween. Both update methods fill a SlotPose from the slot's setup values, sample
 * key-frame lists over it and pass it to Apply, which writes it to the slot and then to the
 * sprite. The placement values stored there serve the next tween where neither set has any. The
 * mirror test reads the bone's world scale, so bones have to be updated before their slots.
 */
#include <cmath>

#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"
#include "zyr.h"

namespace zyr {

namespace {

// A slot set's values at a time. Colour, sprite, bone and draw index start from the slot's setup
// (or stored) values; the placement values count as present only when their list yields.
struct SlotPose {
  uint8_t red, green, blue, alpha;
  cSprite* sprite;
  Bone2D* bone;
  int32_t drawIndex;
  float x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
  bool hasPosition = false, hasAngle = false, hasScale = false, hasOffset = false;

  // The colour is packed with red in the top byte and alpha in the lowest: 0xFF804020 gives red
  // 255, green 128, blue 64 and alpha 32.
  explicit SlotPose(const Slot2D& slot)
      : red(uint8_t(slot.m_iSetupColor >> 24)),
        green(uint8_t(slot.m_iSetupColor >> 16)),
        blue(uint8_t(slot.m_iSetupColor >> 8)),
        alpha(uint8_t(slot.m_iSetupColor)),
        sprite(slot.m_pSetupSprite),
        bone(slot.m_pSetupBone),
        drawIndex(slot.m_iDrawIndex) {}

  // Each byte is widened to unsigned before its shift, since a red of 255 shifted by 24 as a plain
  // int would run into the sign bit.
  uint32_t Color() const { return uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8 | alpha; }

  // Samples the lists; the attachment, bone and draw-order lists only when withRecords.
  void Sample(const Anim2DSlot& set, float time, uint32_t* index, bool withRecords) {
    // The result is not needed for the colour: without a key the setup colour is the one to show.
    // The placement lists below do keep theirs, as Apply leaves the sprite's own placement alone
    // where a list yields nothing.
    SampleKeyFrames2D(set.m_colors, time, index[Slot2D::kColor], red, green, blue, alpha);
    if (withRecords) {
      if (const auto* k = SampleRecord2D(set.m_attachments, time, index[Slot2D::kAttachment])) sprite = k->m_pSprite;
      if (const auto* k = SampleRecord2D(set.m_bones, time, index[Slot2D::kBone])) bone = k->m_pBone;
      if (const auto* k = SampleRecord2D(set.m_drawOrders, time, index[Slot2D::kDrawOrder])) drawIndex = k->m_iZOrder;
    }
    hasAngle = SampleKeyFrames2D(set.m_rotations, time, index[Slot2D::kRotation], angle);
    hasPosition = SampleKeyFrames2D(set.m_positions, time, index[Slot2D::kPosition], x, y);
    hasScale = SampleKeyFrames2D(set.m_scales, time, index[Slot2D::kScale], scaleX, scaleY);
    hasOffset = SampleKeyFrames2D(set.m_offsets, time, index[Slot2D::kOffset], offsetX, offsetY);
  }
};

bool IsSpriter(const Slot2D& slot) { return slot.m_pSkeleton->m_iSourceFormat == Skeleton2D::kSpriter; }

// Blends one placement value of two sets: both present, the way between them; one present, its
// value; neither, the value stored in the slot.
void Blend(float& out, bool& present, float from, bool fromPresent, float to, bool toPresent, float stored, float w) {
  present = fromPresent || toPresent;
  // With both present, from 10 and to 30 at w 0.25 give 10 + 20 * 0.25 = 15. With one set present
  // its value holds for the whole tween, unweighted.
  out = fromPresent && toPresent ? from + (to - from) * w : fromPresent ? from : toPresent ? to : stored;
}

// Stores the pose in the slot and places its sprite on the slot's bone.
void Apply(Slot2D& slot, const SlotPose& pose) {
  slot.m_fX = pose.x;
  slot.m_fY = pose.y;
  slot.m_fAngle = pose.angle;
  slot.m_fScaleX = pose.scaleX;
  slot.m_fScaleY = pose.scaleY;
  slot.m_fOffsetX = pose.offsetX;
  slot.m_fOffsetY = pose.offsetY;
  slot.m_iColor = pose.Color();
  slot.m_pBone = pose.bone;
  slot.m_iDrawIndex = pose.drawIndex;
  slot.m_pSprite = pose.sprite;
  cSprite* sprite = pose.sprite;
  // A slot may show nothing. Its stored values are already up to date by now, so only the sprite's
  // part is skipped.
  if (!sprite) return;
  sprite->SetColor(pose.red, pose.green, pose.blue, pose.alpha);
  sprite->SetVisible(true);
  sprite->SetBone(pose.bone);
  if (pose.hasPosition) sprite->SetPositionByOffset(pose.x, pose.y);
  const bool spriter = IsSpriter(slot);
  float angle = pose.angle;
  // A negative product means the bone is mirrored on one axis, which reverses the sense of
  // rotation. Scales of -1 and 1 negate the angle; -1 and -1 amount to a half turn and leave it.
  if (spriter && pose.bone && pose.bone->m_fWorldScaleX * pose.bone->m_fWorldScaleY < 0) angle = -angle;
  if (pose.hasAngle) sprite->SetAngle(angle);
  float offsetX = pose.offsetX, offsetY = pose.offsetY;
  // Offsets are fractions of the sprite's size, and a flipped sprite needs them measured from the
  // other edge. With a negative scaleX, 0.25 becomes 0.75, which is 30 on a sprite 40 wide.
  if (spriter && pose.scaleX < 0) offsetX = 1 - offsetX;
  if (spriter && pose.scaleY < 0) offsetY = 1 - offsetY;
  if (pose.hasOffset) sprite->SetOffset(offsetX * sprite->GetWidth(), offsetY * sprite->GetHeight());
  if (pose.hasScale) {
    // The sign and the size of the scale go separate ways: a scaleX of -2 is set as a scale of 2
    // with a horizontal flip.
    sprite->SetScaleByOffset(std::fabs(pose.scaleX), std::fabs(pose.scaleY));
    sprite->SetFlip(pose.scaleX < 0, pose.scaleY < 0);
  }
}

}  // namespace

void Slot2D::Update(float time) {
  // A Spriter slot without a set keeps its last pose and sprite. Slots of other formats go on and
  // show their setup pose.
  if (IsSpriter(*this) && !m_pCurrAnim) return;
  SlotPose pose(*this);
  if (m_pCurrAnim && (m_iFlags & kAnimated)) pose.Sample(*m_pCurrAnim, time, m_iCurrFrameIndex, true);
  Apply(*this, pose);
}

void Slot2D::UpdateTween(float previousTime, float currentTime, float blend) {
  if (previousTime < 0) previousTime = 0;
  if (currentTime < 0) currentTime = 0;
  if (IsSpriter(*this) && !m_pPrevAnim && !m_pCurrAnim) return;
  SlotPose from(*this), to(*this);
  if (m_pPrevAnim && (m_iFlags & kAnimated)) from.Sample(*m_pPrevAnim, previousTime, m_iPrevFrameIndex, true);
  // The incoming set is sampled without its records, because sprite, bone and draw index come from
  // the outgoing set until the tween ends.
  if (m_pCurrAnim && (m_iFlags & kAnimated)) to.Sample(*m_pCurrAnim, currentTime, m_iCurrFrameIndex, false);

  SlotPose pose = from;  // its sprite, bone and draw index
  // The difference is taken in float so that it may be negative: 200 to 100 at 0.25 gives 175. A
  // blend from 0 to 1 keeps the result within a byte.
  auto channel = [blend](uint8_t a, uint8_t b) { return uint8_t(Round(float(a) + (float(b) - float(a)) * blend)); };
  pose.red = channel(from.red, to.red);
  pose.green = channel(from.green, to.green);
  pose.blue = channel(from.blue, to.blue);
  pose.alpha = channel(from.alpha, to.alpha);
  // Has to come before the angles are blended, and matters only when both sets have one, as
  // otherwise no way between them is travelled.
  if (from.hasAngle && to.hasAngle) ShorterWay2D(from.angle, to.angle);
  Blend(pose.angle, pose.hasAngle, from.angle, from.hasAngle, to.angle, to.hasAngle, m_fAngle, blend);
  Blend(pose.x, pose.hasPosition, from.x, from.hasPosition, to.x, to.hasPosition, m_fX, blend);
  // Takes the flag for the second value of each pair, which would only repeat the one already
  // stored for the first.
  bool present = false;
  Blend(pose.y, present, from.y, from.hasPosition, to.y, to.hasPosition, m_fY, blend);
  Blend(pose.scaleX, pose.hasScale, from.scaleX, from.hasScale, to.scaleX, to.hasScale, m_fScaleX, blend);
  Blend(pose.scaleY, present, from.scaleY, from.hasScale, to.scaleY, to.hasScale, m_fScaleY, blend);
  Blend(pose.offsetX, pose.hasOffset, from.offsetX, from.hasOffset, to.offsetX, to.hasOffset, m_fOffsetX, blend);
  Blend(pose.offsetY, present, from.offsetY, from.hasOffset, to.offsetY, to.hasOffset, m_fOffsetY, blend);
  Apply(*this, pose);
}

}  // namespace zyr
