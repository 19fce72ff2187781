// Tween chain commands. Only creating, adding and playing report; every other command is silent
// on an unknown chain.
#include "core/registries.h"
#include "tweens/tweenchain.h"
#include "tweens/tweenlookup.h"
#include "zyr.h"

namespace zyr {
namespace {

// Format strings for the failures of one add command. The arguments are fixed by the callers
// below: noChain takes the tween ID and then the chain ID, unknown and wrongKind the tween ID
// alone, noTarget the tween ID and then the target ID.
struct AddMessages {
  const char* noChain;
  const char* unknown;
  const char* wrongKind;
  const char* noTarget;
};

// Declared without a general body, so a tween kind used in an add command needs its own
// specialisation or the program does not link.
template <class K>
const AddMessages& AddMessagesOf();

template <>
const AddMessages& AddMessagesOf<TweenSprite>() {
  // Static, because the function returns a reference that has to outlive the call.
  static constexpr AddMessages m{"Failed to add sprite tween %d to chain %d, chain ID does not exist",
                                 "Failed to add sprite tween %d to chain, tween ID does not exist",
                                 "Failed to add sprite tween %d to chain, tween ID is not a sprite tween",
                                 "Failed to add sprite tween %d to chain with sprite %d, sprite ID does not exist"};
  return m;
}

template <>
const AddMessages& AddMessagesOf<TweenText>() {
  static constexpr AddMessages m{"Failed to add text tween %d to chain %d, chain ID does not exist",
                                 "Failed to add text tween %d to chain, tween ID does not exist",
                                 "Failed to add text tween %d to chain, tween ID is not a text tween",
                                 "Failed to add text tween %d to chain with text %d, text ID does not exist"};
  return m;
}

template <>
const AddMessages& AddMessagesOf<TweenChar>() {
  // The target of a char tween is the whole text, so the second number of the last message is a
  // text ID and not the character index.
  static constexpr AddMessages m{"Failed to add char tween %d to chain %d, chain ID does not exist",
                                 "Failed to add char tween %d to chain, tween ID does not exist",
                                 "Failed to add char tween %d to chain, tween ID is not a char tween",
                                 "Failed to add char tween %d to chain with text %d, text ID does not exist"};
  return m;
}

template <>
const AddMessages& AddMessagesOf<TweenObject>() {
  static constexpr AddMessages m{"Failed to add object tween %d to chain %d, chain ID does not exist",
                                 "Failed to add object tween %d to chain, tween ID does not exist",
                                 "Failed to add object tween %d to chain, tween ID is not an object tween",
                                 "Failed to add object tween %d to chain with object %d, object ID does not exist"};
  return m;
}

template <>
const AddMessages& AddMessagesOf<TweenCamera>() {
  static constexpr AddMessages m{"Failed to add camera tween %d to chain %d, chain ID does not exist",
                                 "Failed to add camera tween %d to chain, tween ID does not exist",
                                 "Failed to add camera tween %d to chain, tween ID is not a camera tween",
                                 "Failed to add camera tween %d to chain with camera %d, camera ID does not exist"};
  return m;
}

template <>
const AddMessages& AddMessagesOf<TweenCustom>() {
  // A custom tween has no target, hence the null last message; AddTweenChainCustom does not go
  // through ChainTarget, the one reader of that field.
  static constexpr AddMessages m{"Failed to add custom tween %d to chain %d, chain ID does not exist",
                                 "Failed to add custom tween %d to chain, tween ID does not exist",
                                 "Failed to add custom tween %d to chain, tween ID is not a custom tween", nullptr};
  return m;
}

// The chain and the tween of kind K of an add command, checked in that order; false after the
// report of the first failure.
template <class K>
bool ChainAndTween(uint32_t chainID, uint32_t tweenID, TweenChain*& chain, K*& tween) {
  // K is deduced from the tween pointer the caller passes in, which selects both the wording and
  // the kind to check for.
  const AddMessages& m = AddMessagesOf<K>();
  chain = tweenChainRegistry.GetItem(chainID);
  if (!chain) {
    // The tween ID goes first, as in the message, although the function takes the chain ID first.
    ReportTweenError(m.noChain, int(tweenID), int(chainID));
    return false;
  }
  Tween* any = tweenRegistry.GetItem(tweenID);
  if (!any) {
    ReportTweenError(m.unknown, int(tweenID));
    return false;
  }
  // This check is what makes the static_cast below valid, since the registry holds tweens of all
  // kinds as plain Tween pointers. On failure the caller's tween pointer stays unset, so callers
  // must return without reading it.
  if (any->GetType() != K::kKind) {
    ReportTweenError(m.wrongKind, int(tweenID));
    return false;
  }
  tween = static_cast<K*>(any);
  return true;
}

// The target of an add command, or null after its report.
template <class K, class Target>
Target* ChainTarget(uint32_t tweenID, const cIdRegistry<Target>& targets, uint32_t targetID) {
  // Target is deduced from the registry, but K appears in no parameter and has to be named in the
  // call: text and char tweens share the text registry and differ only in their message.
  Target* target = targets.GetItem(targetID);
  if (!target) ReportTweenError(AddMessagesOf<K>().noTarget, int(tweenID), int(targetID));
  return target;
}

}  // namespace

uint32_t CreateTweenChain() {
  const uint32_t chainID = tweenChainRegistry.GetFreeID(cIdRegistry<TweenChain>::kMaxID);
  // An ID of 0 stands for failure here and is also what the caller gets back, which is why the
  // overload below refuses to create a chain with it.
  if (!chainID) {
    Error("Failed to create tween chain - No free IDs found");
    return 0;
  }
  CreateTweenChain(chainID);
  return chainID;
}

void CreateTweenChain(uint32_t chainID) {
  if (!chainID) return ReportTweenError("Failed to create tween chain %d, ID must be greater than 0", 0);
  // An existing chain is left as it is, with its items and its play state, instead of being
  // replaced.
  if (tweenChainRegistry.GetItem(chainID))
    return ReportTweenError("Failed to create tween chain %u - ID already exists", chainID);
  tweenChainRegistry.AddItem(new TweenChain, chainID);
}

// The chain leaves the registry before it is destroyed, and its destructor deletes the items
// through Clear.
void DeleteTweenChain(uint32_t chainID) { delete tweenChainRegistry.RemoveItem(chainID); }

// The chain keeps its ID and can be filled again; the next tween added opens its slot at 0.
void ClearTweenChain(uint32_t chainID) {
  if (TweenChain* chain = tweenChainRegistry.GetItem(chainID)) chain->Clear();
}

// Nothing is appended unless chain, tween, kind and sprite all pass, so a failed add leaves the
// timeline as it was. The same tween can be added repeatedly, and each add makes an item of its
// own with its own target and delay.
void AddTweenChainSprite(uint32_t chainID, uint32_t tweenID, uint32_t spriteID, float delay) {
  TweenChain* chain;
  TweenSprite* tween;
  if (!ChainAndTween(chainID, tweenID, chain, tween)) return;
  if (cSprite* sprite = ChainTarget<TweenSprite>(tweenID, spriteRegistry, spriteID))
    chain->AddTweenSprite(tween, sprite, delay);
}

void AddTweenChainText(uint32_t chainID, uint32_t tweenID, uint32_t textID, float delay) {
  TweenChain* chain;
  TweenText* tween;
  if (!ChainAndTween(chainID, tweenID, chain, tween)) return;
  if (cText* text = ChainTarget<TweenText>(tweenID, textRegistry, textID)) chain->AddTweenText(tween, text, delay);
}

// The character index is passed on unchecked; a negative one is ignored by the text when the tween
// is applied.
void AddTweenChainChar(uint32_t chainID, uint32_t tweenID, uint32_t textID, int charIndex, float delay) {
  TweenChain* chain;
  TweenChar* tween;
  if (!ChainAndTween(chainID, tweenID, chain, tween)) return;
  if (cText* text = ChainTarget<TweenChar>(tweenID, textRegistry, textID))
    chain->AddTweenChar(tween, text, charIndex, delay);
}

void AddTweenChainObject(uint32_t chainID, uint32_t tweenID, uint32_t objectID, float delay) {
  TweenChain* chain;
  TweenObject* tween;
  if (!ChainAndTween(chainID, tweenID, chain, tween)) return;
  if (cObject3D* object = ChainTarget<TweenObject>(tweenID, object3DRegistry, objectID))
    chain->AddTweenObject(tween, object, delay);
}

void AddTweenChainCamera(uint32_t chainID, uint32_t tweenID, uint32_t cameraID, float delay) {
  TweenChain* chain;
  TweenCamera* tween;
  if (!ChainAndTween(chainID, tweenID, chain, tween)) return;
  if (cCamera* camera = ChainTarget<TweenCamera>(tweenID, cameraRegistry, cameraID))
    chain->AddTweenCamera(tween, camera, delay);
}

// Without a target to look up, the two checks in ChainAndTween are enough. The values are read
// back from the tween itself.
void AddTweenChainCustom(uint32_t chainID, uint32_t tweenID, float delay) {
  TweenChain* chain;
  TweenCustom* tween;
  if (ChainAndTween(chainID, tweenID, chain, tween)) chain->AddTweenCustom(tween, delay);
}

// An empty chain can be played too: it counts as playing and its time stands still until an item
// is added, because Update returns early without items.
void PlayTweenChain(uint32_t chainID) {
  TweenChain* chain = tweenChainRegistry.GetItem(chainID);
  if (!chain) return ReportTweenError("Failed to play tween chain %d, chain ID does not exist", int(chainID));
  chain->Play();
}

void PauseTweenChain(uint32_t chainID) {
  if (TweenChain* chain = tweenChainRegistry.GetItem(chainID)) chain->Pause();
}

// Rewinds the time without applying anything, so the targets keep the values they were last given.
void StopTweenChain(uint32_t chainID) {
  if (TweenChain* chain = tweenChainRegistry.GetItem(chainID)) chain->Stop();
}

// On a paused or stopped chain this only stores the time. Play resets a stopped chain to 0, so to
// begin partway, play first and then set the time.
void SetTweenChainTime(uint32_t chainID, float time) {
  if (TweenChain* chain = tweenChainRegistry.GetItem(chainID)) chain->SetTime(time);
}

// A negative step runs the chain backwards, and passing 0 that way halts it just as passing the
// end does going forward.
void UpdateTweenChain(uint32_t chainID, float delta) {
  if (TweenChain* chain = tweenChainRegistry.GetItem(chainID)) chain->Update(delta);
}

// A paused chain still gives 1, since pausing adds a flag and leaves the playing one set.
int GetTweenChainPlaying(uint32_t chainID) {
  const TweenChain* chain = tweenChainRegistry.GetItem(chainID);
  return chain && chain->GetPlaying() ? 1 : 0;
}

// The sum of all delays and spans; 0 can mean an unknown chain as well as an empty one.
float GetTweenChainEndTime(uint32_t chainID) {
  const TweenChain* chain = tweenChainRegistry.GetItem(chainID);
  return chain ? chain->GetEndTime() : 0;
}

}  // namespace zyr
