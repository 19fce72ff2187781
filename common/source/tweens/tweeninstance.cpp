#include "tweens/tweeninstance.h"

#include <algorithm>
#include <cstddef>

#include "core/registries.h"
#include "tweens/tween.h"
#include "tweens/tweenchain.h"

namespace zyr {

std::vector<TweenInstance> TweenInstance::s_running;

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

void TweenInstance::Play(Tween* tween, void* target, int32_t subIndex, float delay) {
  TweenInstance& instance = s_running.emplace_back();
  instance.tween = tween;
  instance.target = target;
  instance.subIndex = subIndex;
  instance.delay = delay;
}

TweenInstance* TweenInstance::GetInstance(const Tween* tween, const void* target, int32_t subIndex) {
  for (size_t i = s_running.size(); i-- > 0;) {
    TweenInstance& instance = s_running[i];
    if (instance.tween == tween && instance.target == target && (subIndex < 0 || instance.subIndex == subIndex))
      return &instance;
  }
  return nullptr;
}

// Frees the instances the match accepts; the others keep their order.
template <class Match>
void TweenInstance::DeleteWhere(Match match) {
  size_t kept = 0;
  for (TweenInstance& instance : s_running)
    if (!match(instance)) s_running[kept++] = instance;
  s_running.resize(kept);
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

void TweenInstance::ClearAll() { std::vector<TweenInstance>().swap(s_running); }

// Newest first: from the end of the array towards its start. Survivors are packed towards the
// end as the walk goes, then moved down in one block, keeping their order.
void TweenInstance::UpdateAll(float delta) {
  const size_t size = s_running.size();
  size_t kept = size;  // survivors occupy kept..size
  for (size_t i = size; i-- > 0;) {
    TweenInstance& instance = s_running[i];
    instance.Update(delta);
    if (instance.IsFinished()) continue;
    if (--kept != i) s_running[kept] = instance;
  }
  if (kept) std::copy(s_running.begin() + std::ptrdiff_t(kept), s_running.end(), s_running.begin());
  s_running.resize(size - kept);
}

}  // namespace zyr
