// A tween running on a target: one record of the global running list (newest first, owned by the
// list) or the instance of a tween chain's item (TweenChainItem, owned by the chain, never in the
// list). The running list is one contiguous array of 32-byte records, oldest first in memory and
// walked from its end, so that the per-frame walk streams through memory instead of chasing
// pointers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tweens/tween.h"

namespace zyr {

class TweenInstance;

// A delay as the caller gives it to a play or chain command; one that is not a number is none.
inline float GivenDelay(float delay) { return std::isnan(delay) ? 0 : delay; }

// Where UpdateAll's walk over the running list stands: the instances first..last are still to be
// stepped by delta seconds, and the survivors of those stepped are packed at kept..end.
struct TweenWalk {
  TweenInstance* first;
  TweenInstance* last;
  TweenInstance* kept;
  float delta;
};

class TweenInstance {
 public:
  static constexpr uint32_t kPaused = 0x1;

  Tween* tween = nullptr;  // not owned
  void* target = nullptr;  // not owned; null only for a custom tween or a chain item whose target went
  float time = 0;          // seconds since the start, kept within 0..duration
  float delay = 0;         // seconds still to wait before the time advances
  int32_t subIndex = -1;   // the character index of a char tween
  uint32_t flags = 0;

  // One step of a running instance; a paused one stays as it is, and a step that is not a
  // number is ignored.
  void Update(float delta);
  // Steps the run of instances of one tween that ends where the walk stands, newest first, and
  // packs those that do not finish next to the survivors. apply (instance) applies the tween at
  // the instance's time to its target; each kind's Tween::UpdateRun passes its own, inlined into
  // this loop, with all that holds for the whole run worked out before it. The step and the
  // duration are read where they are used: from memory they cost nothing to keep across the
  // setter calls.
  template <class Apply>
  static void UpdateRun(const Tween& tween, TweenWalk& walk, Apply apply) {
    TweenInstance* const first = walk.first;
    TweenInstance* last = walk.last;
    TweenInstance* kept = walk.kept;
    while (last != first && last[-1].tween == &tween) {
      TweenInstance& instance = *--last;
      if (instance.Advance(walk.delta, tween.GetDuration())) {
        apply(instance);
        // Not paused and not waiting: finished at the end.
        if (instance.time >= tween.GetDuration() && instance.delay <= 0) continue;
      }
      if (--kept != &instance) *kept = instance;
    }
    walk.last = last;
    walk.kept = kept;
  }
  // Applies a chain item at the time since its start time; nothing before its delay is over.
  void UpdateInChain(float timeSinceStart) const;
  // The time has reached the duration: the end values are applied and the instance may go.
  bool IsFinished() const;

  // The running list. A negative sub-index matches every sub-index. Pointers into it hold until
  // the next instance is played or freed.
  static uint32_t GetCount() { return uint32_t(s_running.size()); }
  // The instance at the position from the newest (0), or null.
  static TweenInstance* GetNewest(uint32_t position) {
    return position < s_running.size() ? &s_running[s_running.size() - 1 - position] : nullptr;
  }
  static void Play(Tween* tween, void* target, int32_t subIndex, float delay);
  static TweenInstance* GetInstance(const Tween* tween, const void* target, int32_t subIndex);
  static void DeleteInstance(const Tween* tween, const void* target, int32_t subIndex);
  static void DeleteTween(const Tween* tween);
  // The target is being destroyed: its running instances are freed and the chain items that
  // name it lose their target.
  static void DeleteTarget(const void* target);
  static void ClearAll();
  // Steps every running instance, freeing those that finish; a step that is not a number is
  // ignored.
  static void UpdateAll(float delta);

 private:
  // Moves the time on by delta, kept within 0..duration; false while paused or still waiting out
  // the delay, when there is nothing to apply.
  bool Advance(float delta, float duration) {
    if (flags & kPaused) return false;
    if (delay > 0) [[unlikely]] {
      const float waited = delay;
      delay -= delta;
      if (delay > 0) return false;
      delay = 0;
      delta -= waited;
    }
    time += delta;
    if (time < 0) time = 0;
    // A time that is no number (an infinite delay run out by an infinite step) ends the instance.
    if (!(time <= duration)) time = duration;
    return true;
  }
  // IsFinished with the duration of its tween at hand. One still waiting out its delay has
  // applied nothing yet, whatever the duration.
  bool IsFinished(float duration) const { return !(flags & kPaused) && delay <= 0 && time >= duration; }

  template <class Match>
  static void DeleteWhere(Match match);

  static std::vector<TweenInstance> s_running;
};
static_assert(sizeof(TweenInstance) == 32, "two running instances a cache line");

}  // namespace zyr
