// The update of a skeleton's bones and slots with software prefetching. Each update reads a chain
// of pointers (the bone or slot, its key-frame set, the set's arrays of key-frame pointers, the
// key frames), scattered through memory, so with many skeletons it mostly waits for memory. The
// loop asks for the links of that chain a few items ahead, one link per step, so that each has
// arrived before the next is read. Prefetches change nothing but timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/prefetch.h"
#include "skeleton2d/skeleton2d.h"
#include "sprites/csprite.h"

namespace zyr {

namespace updateprefetch2d {

// Every helper is inlined always: a function that does nothing but prefetch counts as free of
// effects to the compiler, which drops the calls.

// Steps 2 and 3 for one list: the key-frame pointer at the remembered index, then the key frame
// there and the one after it, which a search from there and the interpolation read.
template <class K>
[[gnu::always_inline]] inline void ListStep(const Anim2DKeyFrameList<K>& list, uint32_t index, uint32_t step) {
  const uint32_t n = list.m_iCount;
  if (index >= n) return;
  if (step == 2) {
    __builtin_prefetch(list.m_pFrames + index);
    return;
  }
  __builtin_prefetch(list.m_pFrames[index]);
  if (index + 1 < n) __builtin_prefetch(list.m_pFrames[index + 1]);
}

// Every line of an object.
template <class T>
[[gnu::always_inline]] inline void Object(const T* object) {
  PrefetchBytes(object, sizeof(T));
}

// Steps 2 and 3 for every list of a set.
[[gnu::always_inline]] inline void Lists(const Anim2DBone& set, const uint32_t* index, uint32_t step) {
  ListStep(set.m_rotations, index[Bone2D::kRotation], step);
  ListStep(set.m_positions, index[Bone2D::kPosition], step);
  ListStep(set.m_scales, index[Bone2D::kScale], step);
  ListStep(set.m_parents, index[Bone2D::kParent], step);
}

[[gnu::always_inline]] inline void Lists(const Anim2DSlot& set, const uint32_t* index, uint32_t step) {
  ListStep(set.m_colors, index[Slot2D::kColor], step);
  ListStep(set.m_attachments, index[Slot2D::kAttachment], step);
  ListStep(set.m_bones, index[Slot2D::kBone], step);
  ListStep(set.m_drawOrders, index[Slot2D::kDrawOrder], step);
  ListStep(set.m_rotations, index[Slot2D::kRotation], step);
  ListStep(set.m_positions, index[Slot2D::kPosition], step);
  ListStep(set.m_scales, index[Slot2D::kScale], step);
  ListStep(set.m_offsets, index[Slot2D::kOffset], step);
}

// A slot also places its sprite: the one shown last, which it most likely shows again, all of
// it, as placing it reads fields throughout.
[[gnu::always_inline]] inline void Sprite(const Bone2D&) {}
[[gnu::always_inline]] inline void Sprite(const Slot2D& slot) {
  if (slot.m_pSprite) Object(slot.m_pSprite);
}

// Step 0: the lines of a bone or slot that name its set and hold its remembered indices.
// Step 1: the set (and a slot's sprite). Step 2: the key-frame pointers at the remembered
// indices. Step 3: the key frames.
template <uint32_t kStep, class Item>
[[gnu::always_inline]] inline void Step(const Item& item) {
  if constexpr (kStep == 0) {
    __builtin_prefetch(&item.m_pCurrAnim);
    __builtin_prefetch(std::end(item.m_iCurrFrameIndex) - 1);
  } else if (item.m_pCurrAnim) {
    if constexpr (kStep == 1) {
      Object(item.m_pCurrAnim);
      Sprite(item);
    } else {
      Lists(*item.m_pCurrAnim, item.m_iCurrFrameIndex, kStep);
    }
  }
}

}  // namespace updateprefetch2d

// Updates items 0 .. count - 1 (item(i) gives a Bone2D* or Slot2D*) at the time, in order. Step s
// of the prefetching serves the item (4 - s) * kDistance places ahead of the update.
template <class Item>
void UpdatePrefetched(uint32_t count, Item item, float time) {
  constexpr uint32_t kDistance = 2, kLead = 4 * kDistance;
  // Indices below 0 wrap round to far above count, so each test also keeps the start out.
  for (uint32_t at = 0; at < count + kLead; ++at) {
    if (at < count) updateprefetch2d::Step<0>(*item(at));
    if (at - kDistance < count) updateprefetch2d::Step<1>(*item(at - kDistance));
    if (at - 2 * kDistance < count) updateprefetch2d::Step<2>(*item(at - 2 * kDistance));
    if (at - 3 * kDistance < count) updateprefetch2d::Step<3>(*item(at - 3 * kDistance));
    if (at - kLead < count) item(at - kLead)->Update(time);
  }
}

}  // namespace zyr
