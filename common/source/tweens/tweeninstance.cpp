#include "tweens/tweeninstance.h"

#include "core/registries.h"
#include "tweens/tween.h"
#include "tweens/tweenchain.h"

namespace zyr {

TweenInstance* TweenInstance::s_pFirst = nullptr;

void TweenInstance::Update(float delta) {
  if (flags & kPaused) return;
  if (delay > 0) {
    const float waited = delay;
    delay -= delta;
    if (delay > 0) return;
    delay = 0;
    delta -= waited;
  }
  const float duration = tween->GetDuration();
  time += delta;
  if (time < 0) time = 0;
  if (time > duration) time = duration;
  tween->Update(time, target, subIndex);
}

void TweenInstance::UpdateInChain(float timeSinceStart) const {
  const float local = timeSinceStart - delay;
  if (local < 0) return;
  const float duration = tween->GetDuration();
  tween->Update(local < duration ? local : duration, target, subIndex);
}

// A paused instance is never finished, so a shortened duration ends it only once resumed.
bool TweenInstance::IsFinished() const { return !(flags & kPaused) && time >= tween->GetDuration(); }

TweenInstance* TweenInstance::Play(Tween* tween, void* target, int32_t subIndex, float delay) {
  TweenInstance* instance = new TweenInstance;
  instance->tween = tween;
  instance->target = target;
  instance->subIndex = subIndex;
  instance->delay = delay;
  instance->next = s_pFirst;
  s_pFirst = instance;
  return instance;
}

TweenInstance* TweenInstance::GetInstance(const Tween* tween, const void* target, int32_t subIndex) {
  for (TweenInstance* instance = s_pFirst; instance; instance = instance->next)
    if (instance->tween == tween && instance->target == target && (subIndex < 0 || instance->subIndex == subIndex))
      return instance;
  return nullptr;
}

template <class Match>
void TweenInstance::DeleteWhere(Match match) {
  for (TweenInstance** link = &s_pFirst; *link;) {
    TweenInstance* instance = *link;
    if (match(*instance)) {
      *link = instance->next;
      delete instance;
    } else {
      link = &instance->next;
    }
  }
}

void TweenInstance::DeleteInstance(const Tween* tween, const void* target, int32_t subIndex) {
  DeleteWhere([=](const TweenInstance& instance) {
    return instance.tween == tween && instance.target == target && (subIndex < 0 || instance.subIndex == subIndex);
  });
}

void TweenInstance::DeleteTween(const Tween* tween) {
  DeleteWhere([tween](const TweenInstance& instance) { return instance.tween == tween; });
}

void TweenInstance::DeleteTarget(const void* target) {
  if (!target) return;
  DeleteWhere([target](const TweenInstance& instance) { return instance.target == target; });
  for (TweenChain* chain = tweenChainRegistry.GetFirst(); chain; chain = tweenChainRegistry.GetNext())
    chain->ClearTarget(target);
}

void TweenInstance::ClearAll() {
  DeleteWhere([](const TweenInstance&) { return true; });
}

void TweenInstance::UpdateAll(float delta) {
  for (TweenInstance** link = &s_pFirst; *link;) {
    TweenInstance* instance = *link;
    instance->Update(delta);
    if (instance->IsFinished()) {
      *link = instance->next;
      delete instance;
    } else {
      link = &instance->next;
    }
  }
}

}  // namespace zyr
