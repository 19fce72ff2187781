#include "tweens/tweeninstance.h"

#include <cmath>
#include <cstddef>

#include "core/registries.h"
#include "tweens/tween.h"
#include "tweens/tweenchain.h"

namespace zyr {

std::vector<TweenInstance> TweenInstance::s_running;

// The 3D kinds, whose every update writes a whole transform, keep one virtual call per instance.
void Tween::UpdateRun(TweenWalk& walk) {
  TweenInstance::UpdateRun(*this, walk, [this](const TweenInstance& instance) {
    Update(instance.time, instance.target, instance.subIndex);
  });
}

void TweenInstance::Update(float delta) {
  if (std::isnan(delta)) return;
  if (Advance(delta, tween->GetDuration())) tween->Update(time, target, subIndex);
}

void TweenInstance::UpdateInChain(float timeSinceStart) const {
  const float local = timeSinceStart - delay;
  if (local < 0) return;
  const float duration = tween->GetDuration();
  tween->Update(local < duration ? local : duration, target, subIndex);
}

// A paused instance is never finished, so a shortened duration ends it only once resumed.
bool TweenInstance::IsFinished() const { return IsFinished(tween->GetDuration()); }

void TweenInstance::Play(Tween* tween, void* target, int32_t subIndex, float delay) {
  TweenInstance& instance = s_running.emplace_back();
  instance.tween = tween;
  instance.target = target;
  instance.subIndex = subIndex;
  instance.delay = GivenDelay(delay);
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

// Newest first: from the end of the array towards its start, a run of one tween's instances at a
// time. Survivors are packed towards the end as the walk goes, then moved down in one block,
// keeping their order.
void TweenInstance::UpdateAll(float delta) {
  if (std::isnan(delta)) return;
  TweenInstance* const first = s_running.data();
  TweenWalk walk = {first, first + s_running.size(), first + s_running.size(), delta};
  while (walk.last != first) walk.last[-1].tween->UpdateRun(walk);
  s_running.erase(s_running.begin(), s_running.begin() + (walk.kept - first));
}

}  // namespace zyr
