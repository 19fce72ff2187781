// Tween commands: interpolation codes, the per-frame update, creating, deleting and playing
// tweens of the six kinds, and the master reset's share.
#include "core/registries.h"
#include "tweens/tweenchain.h"
#include "tweens/tweenlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

struct KindMessages {
  const char* noFreeID;
  const char* idZero;
  const char* idInUse;
  const char* duration;
  const char* playUnknown;
  const char* playWrongKind;
  const char* playNoTarget;
};

template <class K>
const KindMessages& MessagesOf();

template <>
const KindMessages& MessagesOf<TweenSprite>() {
  static constexpr KindMessages m{"Failed to create sprite tween - No free IDs found",
                                  "Failed to create sprite tween %d, ID must be greater than 0",
                                  "Failed to create sprite tween %u - ID already exists",
                                  "Failed to create sprite tween %d, duration must be greater than 0",
                                  "Failed to play sprite tween %d, tween ID does not exist",
                                  "Failed to play sprite tween %d, tween ID is not a sprite tween",
                                  "Failed to play sprite tween %d on sprite %d, sprite ID does not exist"};
  return m;
}

template <>
const KindMessages& MessagesOf<TweenText>() {
  static constexpr KindMessages m{"Failed to create text tween - No free IDs found",
                                  "Failed to create text tween %d, ID must be greater than 0",
                                  "Failed to create text tween %u - ID already exists",
                                  "Failed to create text tween %d, duration must be greater than 0",
                                  "Failed to play text tween %d, tween ID does not exist",
                                  "Failed to play text tween %d, tween ID is not a text tween",
                                  "Failed to play text tween %d on text %d, text ID does not exist"};
  return m;
}

template <>
const KindMessages& MessagesOf<TweenChar>() {
  static constexpr KindMessages m{"Failed to create text char tween - No free IDs found",
                                  "Failed to create text char tween %d, ID must be greater than 0",
                                  "Failed to create text char tween %u - ID already exists",
                                  "Failed to create text char tween %d, duration must be greater than 0",
                                  "Failed to play char tween %d, tween ID does not exist",
                                  "Failed to play char tween %d, tween ID is not a char tween",
                                  "Failed to play text char tween %d on text %d, text ID does not exist"};
  return m;
}

template <>
const KindMessages& MessagesOf<TweenObject>() {
  static constexpr KindMessages m{"Failed to create object tween - No free IDs found",
                                  "Failed to create object tween %d, ID must be greater than 0",
                                  "Failed to create object tween %u - ID already exists",
                                  "Failed to create object tween %d, duration must be greater than 0",
                                  "Failed to play object tween %d, tween ID does not exist",
                                  "Failed to play object tween %d, tween ID is not an object tween",
                                  "Failed to play object tween %d on object %d, object ID does not exist"};
  return m;
}

template <>
const KindMessages& MessagesOf<TweenCamera>() {
  static constexpr KindMessages m{"Failed to create camera tween - No free IDs found",
                                  "Failed to create camera tween %d, ID must be greater than 0",
                                  "Failed to create camera tween %u - ID already exists",
                                  "Failed to create camera tween %d, duration must be greater than 0",
                                  "Failed to play camera tween %d, tween ID does not exist",
                                  "Failed to play camera tween %d, tween ID is not an camera tween",
                                  "Failed to play camera tween %d on camera %d, camera ID does not exist"};
  return m;
}

template <>
const KindMessages& MessagesOf<TweenCustom>() {
  static constexpr KindMessages m{"Failed to create custom tween - No free IDs found",
                                  "Failed to create custom tween %d, ID must be greater than 0",
                                  "Failed to create custom tween %u - ID already exists",
                                  "Failed to create custom tween %d, duration must be greater than 0",
                                  "Failed to play custom tween %d, tween ID does not exist",
                                  "Failed to play custom tween %d, tween ID is not a custom tween",
                                  nullptr};
  return m;
}

template <class K>
void Create(uint32_t tweenID, float duration) {
  const KindMessages& m = MessagesOf<K>();
  if (!tweenID) return ReportTweenError(m.idZero, 0);
  if (tweenRegistry.GetItem(tweenID)) return ReportTweenError(m.idInUse, tweenID);
  if (!(duration > 0)) return ReportTweenError(m.duration, int(tweenID));
  tweenRegistry.AddItem(new K(duration), tweenID);
}

template <class K>
uint32_t Create(float duration) {
  const uint32_t tweenID = tweenRegistry.GetFreeID(cIdRegistry<Tween>::kMaxID);
  if (!tweenID) {
    Error(MessagesOf<K>().noFreeID);
    return 0;
  }
  Create<K>(tweenID, duration);
  return tweenID;
}

// The tween of kind K under the ID, or null after the play command's report.
template <class K>
K* TweenToPlay(uint32_t tweenID) {
  Tween* tween = tweenRegistry.GetItem(tweenID);
  if (!tween)
    ReportTweenError(MessagesOf<K>().playUnknown, int(tweenID));
  else if (tween->GetType() != K::kKind)
    ReportTweenError(MessagesOf<K>().playWrongKind, int(tweenID));
  else
    return static_cast<K*>(tween);
  return nullptr;
}

template <class K, class Target>
void Play(uint32_t tweenID, const cIdRegistry<Target>& targets, uint32_t targetID, int32_t subIndex, float delay) {
  K* tween = TweenToPlay<K>(tweenID);
  if (!tween) return;
  Target* target = targets.GetItem(targetID);
  if (!target) return ReportTweenError(MessagesOf<K>().playNoTarget, int(tweenID), int(targetID));
  TweenInstance::Play(tween, target, subIndex, delay);
}

}  // namespace

int TweenLinear() { return kTweenLinear; }
int TweenSmooth1() { return kTweenSmooth1; }
int TweenSmooth2() { return kTweenSmooth2; }
int TweenEaseIn1() { return kTweenEaseIn1; }
int TweenEaseIn2() { return kTweenEaseIn2; }
int TweenEaseOut1() { return kTweenEaseOut1; }
int TweenEaseOut2() { return kTweenEaseOut2; }
int TweenBounce() { return kTweenBounce; }
int TweenOvershoot() { return kTweenOvershoot; }

void UpdateAllTweens(float delta) {
  TweenInstance::UpdateAll(delta);
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext())
    chain->Update(delta);
}

void DeleteAllTweens() {
  TweenInstance::ClearAll();
  for (Tween* tween = tweenRegistry.GetFirst(); tween; tween = tweenRegistry.GetNext()) delete tween;
  tweenRegistry.ClearAll();
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext()) delete chain;
  tweenChainRegistry.ClearAll();
}

uint32_t CreateTweenSprite(float duration) { return Create<TweenSprite>(duration); }
void CreateTweenSprite(uint32_t tweenID, float duration) { Create<TweenSprite>(tweenID, duration); }
uint32_t CreateTweenText(float duration) { return Create<TweenText>(duration); }
void CreateTweenText(uint32_t tweenID, float duration) { Create<TweenText>(tweenID, duration); }
uint32_t CreateTweenChar(float duration) { return Create<TweenChar>(duration); }
void CreateTweenChar(uint32_t tweenID, float duration) { Create<TweenChar>(tweenID, duration); }
uint32_t CreateTweenObject(float duration) { return Create<TweenObject>(duration); }
void CreateTweenObject(uint32_t tweenID, float duration) { Create<TweenObject>(tweenID, duration); }
uint32_t CreateTweenCamera(float duration) { return Create<TweenCamera>(duration); }
void CreateTweenCamera(uint32_t tweenID, float duration) { Create<TweenCamera>(tweenID, duration); }
uint32_t CreateTweenCustom(float duration) { return Create<TweenCustom>(duration); }
void CreateTweenCustom(uint32_t tweenID, float duration) { Create<TweenCustom>(tweenID, duration); }

void DeleteTween(uint32_t tweenID) {
  Tween* tween = tweenRegistry.RemoveItem(tweenID);
  if (!tween) return;
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext())
    chain->RemoveTween(tween);
  TweenInstance::DeleteTween(tween);
  delete tween;
}

int GetTweenExists(uint32_t tweenID) { return tweenRegistry.GetItem(tweenID) ? 1 : 0; }
int GetTweenSpriteExists(uint32_t tweenID) { return FindTween<TweenSprite>(tweenID) ? 1 : 0; }
int GetTweenTextExists(uint32_t tweenID) { return FindTween<TweenText>(tweenID) ? 1 : 0; }
int GetTweenCharExists(uint32_t tweenID) { return FindTween<TweenChar>(tweenID) ? 1 : 0; }
int GetTweenObjectExists(uint32_t tweenID) { return FindTween<TweenObject>(tweenID) ? 1 : 0; }
int GetTweenCameraExists(uint32_t tweenID) { return FindTween<TweenCamera>(tweenID) ? 1 : 0; }
int GetTweenCustomExists(uint32_t tweenID) { return FindTween<TweenCustom>(tweenID) ? 1 : 0; }

void PlayTweenSprite(uint32_t tweenID, uint32_t spriteID, float delay) {
  Play<TweenSprite>(tweenID, spriteRegistry, spriteID, -1, delay);
}
void PlayTweenText(uint32_t tweenID, uint32_t textID, float delay) {
  Play<TweenText>(tweenID, textRegistry, textID, -1, delay);
}
void PlayTweenChar(uint32_t tweenID, uint32_t textID, int charIndex, float delay) {
  Play<TweenChar>(tweenID, textRegistry, textID, charIndex, delay);
}
void PlayTweenObject(uint32_t tweenID, uint32_t objectID, float delay) {
  Play<TweenObject>(tweenID, object3DRegistry, objectID, -1, delay);
}
void PlayTweenCamera(uint32_t tweenID, uint32_t cameraID, float delay) {
  Play<TweenCamera>(tweenID, cameraRegistry, cameraID, -1, delay);
}
void PlayTweenCustom(uint32_t tweenID, float delay) {
  if (TweenCustom* tween = TweenToPlay<TweenCustom>(tweenID)) TweenInstance::Play(tween, nullptr, -1, delay);
}

}  // namespace zyr
