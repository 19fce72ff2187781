// Lookups shared by the tween commands.
#pragma once

#include <cstdint>

#include "core/apperrors.h"
#include "core/registries.h"
#include "tweens/tween.h"

namespace zyr {

// The tween under the ID when it is of kind K, else null.
template <class K>
K* FindTween(uint32_t tweenID) {
  Tween* tween = tweenRegistry.GetItem(tweenID);
  return tween && tween->GetType() == K::kKind ? static_cast<K*>(tween) : nullptr;
}

// A report of the tween commands, whose formats come from their message tables.
template <class... Args>
void ReportTweenError(const char* format, Args... args) {
  ReportMessage("Error", __FILE__, __LINE__, format, args...);
}

}  // namespace zyr
