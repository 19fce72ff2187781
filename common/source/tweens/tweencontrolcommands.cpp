// Silent tween commands on running instances: pause, resume, stop, step and the playing query of
// the six kinds, and the custom tween's values. Unknown IDs, other kinds and missing instances
// make them do nothing.
#include "core/registries.h"
#include "tweens/tweenchain.h"
#include "tweens/tweenlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// A tween of the demanded kind on a target that exists; a custom tween has no target.
struct Match {
  Tween* tween = nullptr;
  void* target = nullptr;
  int32_t subIndex = -1;
};

template <class K, class Target>
Match On(uint32_t tweenID, const cIdRegistry<Target>& targets, uint32_t targetID, int32_t subIndex = -1) {
  Match match;
  Target* target = targets.GetItem(targetID);
  if (target) match = {FindTween<K>(tweenID), target, subIndex};
  return match;
}

Match Custom(uint32_t tweenID) { return {FindTween<TweenCustom>(tweenID), nullptr, -1}; }

void Pause(const Match& m) {
  if (!m.tween) return;
  if (TweenInstance* instance = TweenInstance::GetInstance(m.tween, m.target, m.subIndex))
    instance->flags |= TweenInstance::kPaused;
}

void Resume(const Match& m) {
  if (!m.tween) return;
  if (TweenInstance* instance = TweenInstance::GetInstance(m.tween, m.target, m.subIndex))
    instance->flags &= ~TweenInstance::kPaused;
}

void Stop(const Match& m) {
  if (m.tween) TweenInstance::DeleteInstance(m.tween, m.target, m.subIndex);
}

void Step(const Match& m, float delta) {
  if (!m.tween) return;
  TweenInstance* instance = TweenInstance::GetInstance(m.tween, m.target, m.subIndex);
  if (!instance) return;
  instance->Update(delta);
  if (instance->IsFinished()) TweenInstance::DeleteInstance(m.tween, m.target, m.subIndex);
}

int Playing(const Match& m) {
  if (!m.tween) return 0;
  if (TweenInstance::GetInstance(m.tween, m.target, m.subIndex)) return 1;
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext())
    if (chain->IsCurrentItem(m.tween, m.target, m.subIndex)) return 1;
  return 0;
}

Match OnSprite(uint32_t tweenID, uint32_t spriteID) { return On<TweenSprite>(tweenID, spriteRegistry, spriteID); }
Match OnText(uint32_t tweenID, uint32_t textID) { return On<TweenText>(tweenID, textRegistry, textID); }
Match OnChar(uint32_t tweenID, uint32_t textID, int charIndex) {
  return On<TweenChar>(tweenID, textRegistry, textID, charIndex);
}
Match OnObject(uint32_t tweenID, uint32_t objectID) { return On<TweenObject>(tweenID, object3DRegistry, objectID); }
Match OnCamera(uint32_t tweenID, uint32_t cameraID) { return On<TweenCamera>(tweenID, cameraRegistry, cameraID); }

float CustomFloat(uint32_t tweenID, int record) {
  const TweenCustom* tween = FindTween<TweenCustom>(tweenID);
  return tween ? tween->GetFloat(record) : 0;
}

int CustomInt(uint32_t tweenID, int record) {
  const TweenCustom* tween = FindTween<TweenCustom>(tweenID);
  return tween ? tween->GetInt(record) : 0;
}

}  // namespace

void PauseTweenSprite(uint32_t tweenID, uint32_t spriteID) { Pause(OnSprite(tweenID, spriteID)); }
void ResumeTweenSprite(uint32_t tweenID, uint32_t spriteID) { Resume(OnSprite(tweenID, spriteID)); }
void StopTweenSprite(uint32_t tweenID, uint32_t spriteID) { Stop(OnSprite(tweenID, spriteID)); }
void UpdateTweenSprite(uint32_t tweenID, uint32_t spriteID, float delta) { Step(OnSprite(tweenID, spriteID), delta); }
int GetTweenSpritePlaying(uint32_t tweenID, uint32_t spriteID) { return Playing(OnSprite(tweenID, spriteID)); }

void PauseTweenText(uint32_t tweenID, uint32_t textID) { Pause(OnText(tweenID, textID)); }
void ResumeTweenText(uint32_t tweenID, uint32_t textID) { Resume(OnText(tweenID, textID)); }
void StopTweenText(uint32_t tweenID, uint32_t textID) { Stop(OnText(tweenID, textID)); }
void UpdateTweenText(uint32_t tweenID, uint32_t textID, float delta) { Step(OnText(tweenID, textID), delta); }
int GetTweenTextPlaying(uint32_t tweenID, uint32_t textID) { return Playing(OnText(tweenID, textID)); }

void PauseTweenChar(uint32_t tweenID, uint32_t textID, int charIndex) { Pause(OnChar(tweenID, textID, charIndex)); }
void ResumeTweenChar(uint32_t tweenID, uint32_t textID) { Resume(OnChar(tweenID, textID, -1)); }
void StopTweenChar(uint32_t tweenID, uint32_t textID, int charIndex) { Stop(OnChar(tweenID, textID, charIndex)); }
void UpdateTweenChar(uint32_t tweenID, uint32_t textID, int charIndex, float delta) {
  Step(OnChar(tweenID, textID, charIndex), delta);
}
int GetTweenCharPlaying(uint32_t tweenID, uint32_t textID, int charIndex) {
  return Playing(OnChar(tweenID, textID, charIndex));
}

void PauseTweenObject(uint32_t tweenID, uint32_t objectID) { Pause(OnObject(tweenID, objectID)); }
void ResumeTweenObject(uint32_t tweenID, uint32_t objectID) { Resume(OnObject(tweenID, objectID)); }
void StopTweenObject(uint32_t tweenID, uint32_t objectID) { Stop(OnObject(tweenID, objectID)); }
void UpdateTweenObject(uint32_t tweenID, uint32_t objectID, float delta) { Step(OnObject(tweenID, objectID), delta); }
int GetTweenObjectPlaying(uint32_t tweenID, uint32_t objectID) { return Playing(OnObject(tweenID, objectID)); }

void PauseTweenCamera(uint32_t tweenID, uint32_t cameraID) { Pause(OnCamera(tweenID, cameraID)); }
void ResumeTweenCamera(uint32_t tweenID, uint32_t cameraID) { Resume(OnCamera(tweenID, cameraID)); }
void StopTweenCamera(uint32_t tweenID, uint32_t cameraID) { Stop(OnCamera(tweenID, cameraID)); }
void UpdateTweenCamera(uint32_t tweenID, uint32_t cameraID, float delta) { Step(OnCamera(tweenID, cameraID), delta); }
int GetTweenCameraPlaying(uint32_t tweenID, uint32_t cameraID) { return Playing(OnCamera(tweenID, cameraID)); }

void PauseTweenCustom(uint32_t tweenID) { Pause(Custom(tweenID)); }
void ResumeTweenCustom(uint32_t tweenID) { Resume(Custom(tweenID)); }
void StopTweenCustom(uint32_t tweenID) { Stop(Custom(tweenID)); }
void UpdateTweenCustom(uint32_t tweenID, float delta) { Step(Custom(tweenID), delta); }
int GetTweenCustomPlaying(uint32_t tweenID) { return Playing(Custom(tweenID)); }

float GetTweenCustomFloat1(uint32_t tweenID) { return CustomFloat(tweenID, TweenCustom::kFloat1); }
float GetTweenCustomFloat2(uint32_t tweenID) { return CustomFloat(tweenID, TweenCustom::kFloat2); }
float GetTweenCustomFloat3(uint32_t tweenID) { return CustomFloat(tweenID, TweenCustom::kFloat3); }
float GetTweenCustomFloat4(uint32_t tweenID) { return CustomFloat(tweenID, TweenCustom::kFloat4); }
int GetTweenCustomInteger1(uint32_t tweenID) { return CustomInt(tweenID, TweenCustom::kInteger1); }
int GetTweenCustomInteger2(uint32_t tweenID) { return CustomInt(tweenID, TweenCustom::kInteger2); }
int GetTweenCustomInteger3(uint32_t tweenID) { return CustomInt(tweenID, TweenCustom::kInteger3); }
int GetTweenCustomInteger4(uint32_t tweenID) { return CustomInt(tweenID, TweenCustom::kInteger4); }

}  // namespace zyr
