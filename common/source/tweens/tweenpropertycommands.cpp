// Tween property commands: each fills one record (begin, end, interpolation) of a tween of its
// kind, reporting an unknown ID or another kind with its own two messages. And the duration.
#include <cmath>
#include <type_traits>

#include "core/registries.h"
#include "tweens/tweenchain.h"
#include "tweens/tweenlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

template <class K, class V>
void SetRecord(uint32_t tweenID, int record, V begin, V end, int interpolation, const char* unknown,
               const char* wrongKind) {
  Tween* tween = tweenRegistry.GetItem(tweenID);
  if (!tween) return ReportTweenError(unknown, int(tweenID));
  if (tween->GetType() != K::kKind) return ReportTweenError(wrongKind, int(tweenID));
  if constexpr (std::is_same_v<V, float>)
    static_cast<K*>(tween)->SetFloat(record, begin, end, interpolation);
  else
    static_cast<K*>(tween)->SetInt(record, begin, end, interpolation);
}

}  // namespace

void SetTweenDuration(uint32_t tweenID, float duration) {
  Tween* tween = tweenRegistry.GetItem(tweenID);
  if (!tween) return ReportTweenError("Failed to change tween duration, tween %d does not exist", int(tweenID));
  if (std::isnan(duration)) return;  // no length at all: the tween keeps its own
  tween->SetDuration(duration);
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext())
    chain->TweenDurationChanged(tween);
}

void SetTweenSpriteX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kX, begin, end, interpolation,
                         "Failed to set sprite tween X for ID %d, ID does not exist",
                         "Failed to set sprite tween X for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kY, begin, end, interpolation,
                         "Failed to set sprite tween Y for ID %d, ID does not exist",
                         "Failed to set sprite tween Y for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteXByOffset(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kXByOffset, begin, end, interpolation,
                         "Failed to set sprite tween X by offset for ID %d, ID does not exist",
                         "Failed to set sprite tween X by offset for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteYByOffset(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kYByOffset, begin, end, interpolation,
                         "Failed to set sprite tween Y by offset for ID %d, ID does not exist",
                         "Failed to set sprite tween Y by offset for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteAngle(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kAngle, begin, end, interpolation,
                         "Failed to set sprite tween Angle for ID %d, ID does not exist",
                         "Failed to set sprite tween Angle for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteSizeX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kSizeX, begin, end, interpolation,
                         "Failed to set sprite tween SizeX for ID %d, ID does not exist",
                         "Failed to set sprite tween SizeX for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteSizeY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kSizeY, begin, end, interpolation,
                         "Failed to set sprite tween SizeY for ID %d, ID does not exist",
                         "Failed to set sprite tween SizeY for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteRed(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kRed, begin, end, interpolation,
                         "Failed to set sprite tween Red for ID %d, ID does not exist",
                         "Failed to set sprite tween Red for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteGreen(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kGreen, begin, end, interpolation,
                         "Failed to set sprite tween Green for ID %d, ID does not exist",
                         "Failed to set sprite tween Green for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteBlue(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kBlue, begin, end, interpolation,
                         "Failed to set sprite tween Blue for ID %d, ID does not exist",
                         "Failed to set sprite tween Blue for ID %d, tween ID is not a sprite tween");
}
void SetTweenSpriteAlpha(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenSprite>(tweenID, TweenSprite::kAlpha, begin, end, interpolation,
                         "Failed to set sprite tween Alpha for ID %d, ID does not exist",
                         "Failed to set sprite tween Alpha for ID %d, tween ID is not a sprite tween");
}
void SetTweenTextX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kX, begin, end, interpolation,
                       "Failed to set text tween X for ID %d, ID does not exist",
                       "Failed to set text tween X for ID %d, tween ID is not a text tween");
}
void SetTweenTextY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kY, begin, end, interpolation,
                       "Failed to set text tween Y for ID %d, ID does not exist",
                       "Failed to set text tween Y for ID %d, tween ID is not a text tween");
}
void SetTweenTextAngle(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kAngle, begin, end, interpolation,
                       "Failed to set text tween Angle for ID %d, ID does not exist",
                       "Failed to set text tween Angle for ID %d, tween ID is not a text tween");
}
void SetTweenTextSize(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kSize, begin, end, interpolation,
                       "Failed to set text tween Size for ID %d, ID does not exist",
                       "Failed to set text tween Size for ID %d, tween ID is not a text tween");
}
void SetTweenTextSpacing(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kSpacing, begin, end, interpolation,
                       "Failed to set text tween Spacing for ID %d, ID does not exist",
                       "Failed to set text tween Spacing for ID %d, tween ID is not a text tween");
}
void SetTweenTextLineSpacing(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kLineSpacing, begin, end, interpolation,
                       "Failed to set text tween Line Spacing for ID %d, ID does not exist",
                       "Failed to set text tween Line Spacing for ID %d, tween ID is not a text tween");
}
void SetTweenTextRed(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kRed, begin, end, interpolation,
                       "Failed to set text tween Red for ID %d, ID does not exist",
                       "Failed to set text tween Red for ID %d, tween ID is not a text tween");
}
void SetTweenTextGreen(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kGreen, begin, end, interpolation,
                       "Failed to set text tween Green for ID %d, ID does not exist",
                       "Failed to set text tween Green for ID %d, tween ID is not a text tween");
}
void SetTweenTextBlue(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kBlue, begin, end, interpolation,
                       "Failed to set text tween Blue for ID %d, ID does not exist",
                       "Failed to set text tween Blue for ID %d, tween ID is not a text tween");
}
void SetTweenTextAlpha(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenText>(tweenID, TweenText::kAlpha, begin, end, interpolation,
                       "Failed to set text tween Alpha for ID %d, ID does not exist",
                       "Failed to set text tween Alpha for ID %d, tween ID is not a text tween");
}
void SetTweenCharX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kX, begin, end, interpolation,
                       "Failed to set char tween X for ID %d, ID does not exist",
                       "Failed to set char tween X for ID %d, tween ID is not a char tween");
}
void SetTweenCharY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kY, begin, end, interpolation,
                       "Failed to set char tween Y for ID %d, ID does not exist",
                       "Failed to set char tween Y for ID %d, tween ID is not a char tween");
}
void SetTweenCharAngle(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kAngle, begin, end, interpolation,
                       "Failed to set char tween Angle for ID %d, ID does not exist",
                       "Failed to set char tween Angle for ID %d, tween ID is not a char tween");
}
void SetTweenCharRed(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kRed, begin, end, interpolation,
                       "Failed to set char tween Red for ID %d, ID does not exist",
                       "Failed to set char tween Red for ID %d, tween ID is not a char tween");
}
void SetTweenCharGreen(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kGreen, begin, end, interpolation,
                       "Failed to set char tween Green for ID %d, ID does not exist",
                       "Failed to set char tween Green for ID %d, tween ID is not a char tween");
}
void SetTweenCharBlue(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kBlue, begin, end, interpolation,
                       "Failed to set char tween Blue for ID %d, ID does not exist",
                       "Failed to set char tween BLue for ID %d, tween ID is not a char tween");
}
void SetTweenCharAlpha(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenChar>(tweenID, TweenChar::kAlpha, begin, end, interpolation,
                       "Failed to set char tween Alpha for ID %d, ID does not exist",
                       "Failed to set char tween Alpha for ID %d, tween ID is not a char tween");
}
void SetTweenObjectX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kX, begin, end, interpolation,
                         "Failed to set object tween X for ID %d, ID does not exist",
                         "Failed to set object tween X for ID %d, tween ID is not an object tween");
}
void SetTweenObjectY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kY, begin, end, interpolation,
                         "Failed to set object tween Y for ID %d, ID does not exist",
                         "Failed to set object tween Y for ID %d, tween ID is not an object tween");
}
void SetTweenObjectZ(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kZ, begin, end, interpolation,
                         "Failed to set object tween Z for ID %d, ID does not exist",
                         "Failed to set object tween Z for ID %d, tween ID is not an object tween");
}
void SetTweenObjectAngleX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kAngleX, begin, end, interpolation,
                         "Failed to set object tween AngleX for ID %d, ID does not exist",
                         "Failed to set object tween AngleX for ID %d, tween ID is not an object tween");
}
void SetTweenObjectAngleY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kAngleY, begin, end, interpolation,
                         "Failed to set object tween AngleY for ID %d, ID does not exist",
                         "Failed to set object tween AngleY for ID %d, tween ID is not an object tween");
}
void SetTweenObjectAngleZ(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kAngleZ, begin, end, interpolation,
                         "Failed to set object tween AngleZ for ID %d, ID does not exist",
                         "Failed to set object tween AngleZ for ID %d, tween ID is not an object tween");
}
void SetTweenObjectScaleX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kScaleX, begin, end, interpolation,
                         "Failed to set object tween ScaleX for ID %d, ID does not exist",
                         "Failed to set object tween ScaleX for ID %d, tween ID is not an object tween");
}
void SetTweenObjectScaleY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kScaleY, begin, end, interpolation,
                         "Failed to set object tween ScaleY for ID %d, ID does not exist",
                         "Failed to set object tween ScaleY for ID %d, tween ID is not an object tween");
}
void SetTweenObjectScaleZ(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kScaleZ, begin, end, interpolation,
                         "Failed to set object tween ScaleZ for ID %d, ID does not exist",
                         "Failed to set object tween ScaleZ for ID %d, tween ID is not an object tween");
}
void SetTweenObjectRed(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kRed, begin, end, interpolation,
                         "Failed to set object tween Red for ID %d, ID does not exist",
                         "Failed to set object tween Red for ID %d, tween ID is not an object tween");
}
void SetTweenObjectGreen(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kGreen, begin, end, interpolation,
                         "Failed to set object tween Green for ID %d, ID does not exist",
                         "Failed to set object tween Green for ID %d, tween ID is not an object tween");
}
void SetTweenObjectBlue(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kBlue, begin, end, interpolation,
                         "Failed to set object tween Blue for ID %d, ID does not exist",
                         "Failed to set object tween Blue for ID %d, tween ID is not an object tween");
}
void SetTweenObjectAlpha(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenObject>(tweenID, TweenObject::kAlpha, begin, end, interpolation,
                         "Failed to set object tween Alpha for ID %d, ID does not exist",
                         "Failed to set object tween Alpha for ID %d, tween ID is not an object tween");
}
void SetTweenCameraX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kX, begin, end, interpolation,
                         "Failed to set camera tween X for ID %d, ID does not exist",
                         "Failed to set camera tween X for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kY, begin, end, interpolation,
                         "Failed to set camera tween Y for ID %d, ID does not exist",
                         "Failed to set camera tween Y for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraZ(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kZ, begin, end, interpolation,
                         "Failed to set camera tween Z for ID %d, ID does not exist",
                         "Failed to set camera tween Z for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraAngleX(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kAngleX, begin, end, interpolation,
                         "Failed to set camera tween AngleX for ID %d, ID does not exist",
                         "Failed to set camera tween AngleX for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraAngleY(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kAngleY, begin, end, interpolation,
                         "Failed to set camera tween AngleY for ID %d, ID does not exist",
                         "Failed to set camera tween AngleY for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraAngleZ(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kAngleZ, begin, end, interpolation,
                         "Failed to set camera tween AngleZ for ID %d, ID does not exist",
                         "Failed to set camera tween AngleZ for ID %d, tween ID is not a camera tween");
}
void SetTweenCameraFOV(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCamera>(tweenID, TweenCamera::kFOV, begin, end, interpolation,
                         "Failed to set camera tween FOV for ID %d, ID does not exist",
                         "Failed to set camera tween FOV for ID %d, tween ID is not a camera tween");
}
void SetTweenCustomFloat1(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kFloat1, begin, end, interpolation,
                         "Failed to set custom tween float1 for ID %d, ID does not exist",
                         "Failed to set custom tween float1 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomFloat2(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kFloat2, begin, end, interpolation,
                         "Failed to set custom tween float2 for ID %d, ID does not exist",
                         "Failed to set custom tween float2 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomFloat3(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kFloat3, begin, end, interpolation,
                         "Failed to set custom tween float3 for ID %d, ID does not exist",
                         "Failed to set custom tween float3 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomFloat4(uint32_t tweenID, float begin, float end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kFloat4, begin, end, interpolation,
                         "Failed to set custom tween float4 for ID %d, ID does not exist",
                         "Failed to set custom tween float4 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomInteger1(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kInteger1, begin, end, interpolation,
                         "Failed to set custom tween integer1 for ID %d, ID does not exist",
                         "Failed to set custom tween integer1 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomInteger2(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kInteger2, begin, end, interpolation,
                         "Failed to set custom tween integer2 for ID %d, ID does not exist",
                         "Failed to set custom tween integer2 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomInteger3(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kInteger3, begin, end, interpolation,
                         "Failed to set custom tween integer3 for ID %d, ID does not exist",
                         "Failed to set custom tween integer3 for ID %d, tween ID is not a custom tween");
}
void SetTweenCustomInteger4(uint32_t tweenID, int begin, int end, int interpolation) {
  SetRecord<TweenCustom>(tweenID, TweenCustom::kInteger4, begin, end, interpolation,
                         "Failed to set custom tween integer4 for ID %d, ID does not exist",
                         "Failed to set custom tween integer4 for ID %d, tween ID is not a custom tween");
}

}  // namespace zyr
